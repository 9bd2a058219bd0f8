// The formats of the book and the document that writes each.
#include "output/book_format.h"

#include "output/text_document.h"

namespace kindrex {

void ValidateDocumentSettings(BookFormat format, const Settings& settings) {
  switch (format) {
    case BookFormat::kText:
      break;
  }
  ValidatePageSettings(settings);
}

std::unique_ptr<BookDocument> MakeBookDocument(BookFormat format, const Settings& settings,
                                               RunStatus& status, const BookTarget& target) {
  switch (format) {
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
