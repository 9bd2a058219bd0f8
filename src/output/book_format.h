// The formats of the book and the document that writes each: the character
// book (report file or printer), and the renderers that other formats add.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "common/run_status.h"
#include "document/book_document.h"
#include "output/byte_sink.h"
#include "settings/settings.h"

namespace kindrex {

// The working files of the renderers, in the folder of the run.
inline constexpr std::string_view kPrintTmpName = "Print.Tmp";
inline constexpr std::string_view kIndexScratchName = "Index.Tmp";

enum class BookFormat { kText };

// Where the document goes and what it may ask.
struct BookTarget {
  ByteSink* output = nullptr;
  bool printer = false;           // a printer port: the character book with its codes
  std::filesystem::path workDir;  // the folder for the renderer's working files
  std::function<bool()> confirmBackPages = [] { return true; };
  std::optional<long> firstPageNumber;  // the number of the first page, when the settings choose it
};

// Refuses settings with which the document of `format` cannot be laid out;
// throws KindrexError naming the keys.
void ValidateDocumentSettings(BookFormat format, const Settings& settings);

// The document that writes the book in `format` to `target.output`.
std::unique_ptr<BookDocument> MakeBookDocument(BookFormat format, const Settings& settings,
                                               RunStatus& status, const BookTarget& target);

}  // namespace kindrex
