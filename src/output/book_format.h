// The formats of the book and the document that writes each: the character
// book (report file or printer), the typeset PDF and the web page.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/run_status.h"
#include "document/book_document.h"
#include "output/byte_sink.h"
#include "settings/settings.h"

namespace kindrex {

// The working files of the renderers, in the folder of the run.
inline constexpr std::string_view kPrintTmpName = "Print.Tmp";
inline constexpr std::string_view kIndexScratchName = "Index.Tmp";

enum class BookFormat { kText, kPdf, kHtml };

// The format a report file's name gives: ".pdf" PDF, ".html" or ".htm" the
// web page (any letter case), every other name the text book.
BookFormat FormatOfFile(const std::filesystem::path& file);

// The format called `name` ("text", "pdf" or "html"); none for another name.
std::optional<BookFormat> FormatNamed(std::string_view name);

// How the format is called to the user: "text", "PDF", "web page (HTML)".
std::string_view FormatTitle(BookFormat format);

// A short line telling what a book sent to a printer, or written to a report
// file of this name, is made as (at most 30 characters, for the dialogs).
std::string FormatLine(bool printer, const std::filesystem::path& file);

// Where the document goes and what it may ask.
struct BookTarget {
  ByteSink* output = nullptr;
  bool printer = false;           // a printer port: the character book with its codes
  std::filesystem::path workDir;  // the folder for the renderer's working files
  std::function<bool()> confirmBackPages = [] { return true; };
  std::optional<long> firstPageNumber;  // the number of the first page, when the settings choose it
  std::string paper;                    // the PDF's paper; empty: the system's paper
};

// Refuses settings with which the document of `format` cannot be laid out,
// and a PDF without its fonts or with an unknown `paper`; throws KindrexError
// naming the keys, the package to install or the paper.
void ValidateDocumentSettings(BookFormat format, const Settings& settings,
                              std::string_view paper = {});

// The document that writes the book in `format` to `target.output`.
std::unique_ptr<BookDocument> MakeBookDocument(BookFormat format, const Settings& settings,
                                               RunStatus& status, const BookTarget& target);

}  // namespace kindrex
