// The formats of the book and the document that writes each.
#include "output/book_format.h"

#include "output/book_writer.h"
#include "output/html_document.h"
#include "output/pdf_document.h"
#include "output/text_document.h"

namespace kindrex {

namespace {

// Only ASCII A–Z are changed, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

// For example, "BOOK.PDF" and "book.Htm" are recognized; any other extension, or none, gives the
// text format.
BookFormat FormatOfFile(const std::filesystem::path& file) {
  const std::string extension = Lower(file.extension().string());
  if (extension == ".pdf") return BookFormat::kPdf;
  if (extension == ".html" || extension == ".htm") return BookFormat::kHtml;
  return BookFormat::kText;
}

// An unknown name gives no format, leaving it to the caller to report it.
std::optional<BookFormat> FormatNamed(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "text") return BookFormat::kText;
  if (lower == "pdf") return BookFormat::kPdf;
  if (lower == "html") return BookFormat::kHtml;
  return std::nullopt;
}

// kText breaks out of the switch to the final return, which also answers for any value outside the
// enumeration.
std::string_view FormatTitle(BookFormat format) {
  switch (format) {
    case BookFormat::kPdf:
      return "PDF";
    case BookFormat::kHtml:
      return "web page (HTML)";
    case BookFormat::kText:
      break;
  }
  return "text";
}

// Printing always makes the text book, whatever the file name.
std::string FormatLine(bool printer, const std::filesystem::path& file) {
  if (printer) return "Prints the text book";
  switch (FormatOfFile(file)) {
    case BookFormat::kPdf:
      return "Makes a PDF book";
    case BookFormat::kHtml:
      return "Makes a web page (HTML)";
    case BookFormat::kText:
      break;
  }
  return "Text book; name .pdf or .html";
}

// For PDF, both font families are required and the paper is looked up before writing begins; the
// paper's value is discarded, so only the lookup itself matters here.
void ValidateDocumentSettings(BookFormat format, const Settings& settings, std::string_view paper) {
  ValidatePageSettings(settings);
  if (format == BookFormat::kPdf) {
    RequireFontFamily(kBookFace, kBookFacePackage);
    RequireFontFamily(kFallbackFace, kFallbackFacePackage);
    static_cast<void>(LookUpPaper(paper));
  }
}

// target.output is dereferenced for every format; only the text document also takes the printer
// flag, the back-page confirmation and two scratch files in workDir.
std::unique_ptr<BookDocument> MakeBookDocument(BookFormat format, const Settings& settings,
                                               RunStatus& status, const BookTarget& target) {
  switch (format) {
    case BookFormat::kPdf:
      return std::make_unique<PdfDocument>(settings, *target.output, status,
                                           PdfOptions{target.paper, target.firstPageNumber});
    case BookFormat::kHtml:
      return std::make_unique<HtmlDocument>(settings, *target.output, status);
    case BookFormat::kText:
      break;
  }
  return std::make_unique<TextDocument>(
      settings, *target.output, status, target.printer,
      TextDocumentFiles{target.workDir / std::string(kPrintTmpName),
                        target.workDir / std::string(kIndexScratchName)},
      target.confirmBackPages, target.firstPageNumber);
}

}  // namespace kindrex
