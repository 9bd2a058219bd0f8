// Line composition and pages: text fragments become lines wrapped at the
// margins, lines become pages with top blank lines, a header line with the
// page number, an optional footer and a form feed.
#pragma once
#include <string>
#include <string_view>

#include "common/run_status.h"
#include "output/byte_sink.h"
#include "output/printer_codes.h"
#include "settings/settings.h"

namespace kindrex {

inline constexpr char kFormFeed = '\x0c';
inline constexpr std::string_view kLineEnd = "\r\n";

// The width of a page in columns, and the most lines a page may have.
inline constexpr long kPageWidth = 80;
inline constexpr long kMaxPageLines = 500;

// Refuses page settings outside their ranges (margins from 0 to 79 that
// leave at least one column between them; page size, top and bottom blank
// lines up to kMaxPageLines) and settings that would end pages without end:
// the last body line of a page (PageSize=, less BottomBlankLines= and the
// footer's two lines when the footer is on) must lie beyond TopBlankLines= + 1
// and beyond 2. Throws KindrexError naming the keys.
void ValidatePageSettings(const Settings& settings);

class BookWriter {
 public:
  BookWriter(const Settings& settings, const PrinterCodes& codes, RunStatus& status);

  // The destination of the book, and (two-sided printing on a printer) the
  // file that holds the even pages. Neither is owned.
  void SetBookOutput(ByteSink* book) {
    book_ = book;
    channel_ = book;
  }
  // Also sends the following text to the book output, as the title page and
  // the introduction of a section always go there.
  void SetBackPages(ByteSink* backPages, bool twoSided) {
    backPages_ = backPages;
    twoSided_ = twoSided;
    channel_ = book_;
  }
  // Sends the following bytes to the book output, whatever the current page.
  void UseBookOutput() { channel_ = book_; }

  // Adds one fragment to the line being composed: prefix + text + suffix; an
  // empty text gives blankCount underscores between prefix and suffix, or
  // else altText alone, or else nothing.
  void AppendText(std::string_view prefix, std::string_view text, std::string_view suffix,
                  int blankCount, std::string_view altText, std::string_view onCode,
                  std::string_view offCode, int indent = 0);
  // Writes text at the current position, wrapped at spaces between the margins,
  // with onCode/offCode around every segment written.
  void PrintBookLine(std::string_view text, std::string_view onCode, std::string_view offCode,
                     bool lineBefore, bool lineAfter, int width, bool centre, int indent = 0);

  // Starts a page: indexMode 1 puts IndexHeader= in the header line.
  void NewPage(int indexMode);
  // Ends the page (footer, form feed); final 0 or 1 starts the next page with
  // NewPage(final), 2 ends the book's last page.
  void EndPage(int width, int final);
  void WriteTitlePage(std::string_view title, std::string_view note = {});
  // Bytes with no line end and no counting (form feeds, printer strings).
  void WriteRaw(std::string_view bytes);

  int CurrentColumn() const { return currentColumn_; }
  int PageLineCount() const { return pageLineCount_; }
  bool EndedWithPeriod() const { return endedWithPeriod_; }
  void ClearEndedWithPeriod() { endedWithPeriod_ = false; }
  int PageNumber() const { return pageNumber_; }
  void SetPageNumber(int number) { pageNumber_ = number; }
  int PhysicalPageCount() const { return physicalPageCount_; }
  void SetCurrentTypeCode(std::string code) { currentTypeCode_ = std::move(code); }
  const PrinterCodes& Codes() const { return codes_; }

 private:
  void EndLine(int width);
  void Emit(std::string_view bytes);
  int LastBodyLine() const;

  const Settings& settings_;
  const PrinterCodes& codes_;
  RunStatus& status_;
  ByteSink* book_ = nullptr;
  ByteSink* backPages_ = nullptr;
  ByteSink* channel_ = nullptr;  // OutputChannel: the book or the back pages
  bool twoSided_ = false;

  int currentColumn_ = 0;
  int pageLineCount_ = 0;
  bool endedWithPeriod_ = false;
  int pageNumber_ = 0;
  int physicalPageCount_ = 0;
  std::string currentTypeCode_;
};

}  // namespace kindrex
