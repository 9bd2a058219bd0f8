// Line composition and pages.
#include "output/book_writer.h"

#include <algorithm>

#include "common/clock.h"
#include "common/error.h"

namespace kindrex {
namespace {

// Only the flag's value counts: any value other than 0 turns the footer on.
bool FooterOn(const Settings& settings) { return settings.Flag("Footer=") != 0; }

// The footer takes BottomBlankLines= plus its two lines off the page. PageSize=66 with
// BottomBlankLines=3 and the footer on gives 61; with the footer off it gives 66.
long LastBodyLineOf(const Settings& settings) {
  const long pageSize = settings.Number("PageSize=");
  return FooterOn(settings) ? pageSize - settings.Number("BottomBlankLines=") - 2 : pageSize;
}

// Writes `text` over `line` from position `position` (counting from 1),
// dropping whatever falls outside the line.
void Overwrite(std::string& line, long position, std::string_view text) {
  // With a 1-based position of 0, the text's first character falls at -1 and is dropped.
  // Characters past the line's end are dropped the same way, so the line never grows.
  for (size_t i = 0; i < text.size(); ++i) {
    const long at = position - 1 + static_cast<long>(i);
    if (at >= 0 && at < static_cast<long>(line.size())) line[at] = text[i];
  }
}

bool IsBreakPunctuation(char c) { return c == '.' || c == ',' || c == ';'; }

}  // namespace

void ValidatePageSettings(const Settings& settings) {
  constexpr OutOfRange kRefuse = OutOfRange::kRefuse;
  // Each key is range-checked before any sum of them is computed, so the combined checks below
  // only see values in range.
  const long left = settings.BoundedNumber("LeftMargin=", 0, kPageWidth - 1, kRefuse);
  const long right = settings.BoundedNumber("RightMargin=", 0, kPageWidth - 1, kRefuse);
  if (left + right >= kPageWidth) {
    throw KindrexError("The margins leave no room for text: LeftMargin=" + std::to_string(left) +
                       " and RightMargin=" + std::to_string(right) + " together must stay below " +
                       std::to_string(kPageWidth) + " columns.");
  }
  settings.BoundedNumber("PageSize=", 1, kMaxPageLines, kRefuse);
  settings.BoundedNumber("TopBlankLines=", 0, kMaxPageLines, kRefuse);
  settings.BoundedNumber("BottomBlankLines=", 0, kMaxPageLines, kRefuse);

  // EndLine ends the page when the count reaches this line. If that could happen while NewPage
  // writes its top lines or header, or while EndPage writes the footer, a new page would be
  // started from inside another. PageSize=10 with TopBlankLines=8 and no footer passes, since 10 >
  // 9.
  const long last = LastBodyLineOf(settings);
  const long top = settings.Number("TopBlankLines=");
  if (last > top + 1 && last > 2) return;
  std::string keys = "PageSize=, TopBlankLines=";
  if (FooterOn(settings)) keys += ", BottomBlankLines= and Footer=";
  throw KindrexError("The page settings leave no room for the text of a page: a page of " +
                     std::to_string(settings.Number("PageSize=")) + " lines with " +
                     std::to_string(top) + " top blank lines" +
                     (FooterOn(settings) ? std::string(" and a footer") : std::string()) +
                     " has its last text line at " + std::to_string(last) + ". Change " + keys +
                     " in the page format.");
}

BookWriter::BookWriter(const Settings& settings, const PrinterCodes& codes, RunStatus& status)
    : settings_(settings), codes_(codes), status_(status) {}

int BookWriter::LastBodyLine() const { return static_cast<int>(LastBodyLineOf(settings_)); }

void BookWriter::Emit(std::string_view bytes) {
  if (channel_ != nullptr) channel_->Write(bytes);
}

void BookWriter::WriteRaw(std::string_view bytes) { Emit(bytes); }

// Every completed line is counted here. Reaching the last body line closes the page and opens the
// next one through EndPage(width, 0), which also leaves currentColumn_ at LeftMargin=.
void BookWriter::EndLine(int width) {
  Emit(kLineEnd);
  currentColumn_ = 0;
  ++pageLineCount_;
  if (pageLineCount_ == LastBodyLine()) EndPage(width, 0);
}

void BookWriter::AppendText(std::string_view prefix, std::string_view text, std::string_view suffix,
                            int blankCount, std::string_view altText, std::string_view onCode,
                            std::string_view offCode, int indent) {
  // With prefix "b. ", an empty text and blankCount 4, the fragment is "b. ____". The altText is
  // used alone, without prefix or suffix.
  std::string composed;
  if (!text.empty()) {
    composed.append(prefix).append(text).append(suffix);
  } else if (blankCount > 0) {
    composed.append(prefix).append(static_cast<size_t>(blankCount), '_').append(suffix);
  } else if (!altText.empty()) {
    composed.assign(altText);
  } else {
    return;
  }
  // The fragment is written at the current position without a line end before or after, so
  // successive fragments continue the same line until wrapping ends it.
  PrintBookLine(composed, onCode, offCode, false, false, 80, false, indent);
}

void BookWriter::PrintBookLine(std::string_view textIn, std::string_view onCode,
                               std::string_view offCode, bool lineBefore, bool lineAfter, int width,
                               bool centre, int indent) {
  // The indent adds to the left margin only. The right limit counts from `width`, so width 80 with
  // RightMargin=5 lets text run up to column 75.
  const int leftMargin = static_cast<int>(settings_.Number("LeftMargin=")) + indent;
  const int rightLimit = width - static_cast<int>(settings_.Number("RightMargin="));
  std::string_view text = textIn;

  if (lineBefore) EndLine(width);

  // Centred text ignores the margins and the current column. Text of 20 characters in width 80
  // gets 30 blanks, and the line is ended at once. Text wider than `width` writes nothing.
  if (centre) {
    if (static_cast<int>(text.size()) <= width) {
      std::string line(onCode);
      line.append(static_cast<size_t>(std::max(0, width / 2 - static_cast<int>(text.size()) / 2)),
                  ' ');
      line.append(text).append(offCode);
      Emit(line);
      EndLine(width);
    }
  } else {
    auto writeSegment = [&](std::string_view segment) {
      std::string bytes(onCode);
      bytes.append(segment).append(offCode);
      Emit(bytes);
    };
    auto stripLeadingSpaces = [&] {
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    };
    for (;;) {
      // At the start of a line the margin is written first. This also applies to the line EndPage
      // began, where the column is already set, so no second margin is written there.
      if (currentColumn_ == 0 && leftMargin > 0) {
        Emit(std::string(static_cast<size_t>(leftMargin), ' '));
        currentColumn_ = leftMargin;
      }
      const int room = rightLimit - currentColumn_;
      // Text that fits in the room left ends the loop, and the rest is written as the last
      // segment, without a line end.
      if (static_cast<int>(text.size()) <= room) break;
      // Margins that leave no room: a fresh line still takes one character.
      if (text.size() <= 1 && currentColumn_ <= leftMargin) break;

      // The last space that still fits on this line.
      size_t breakAt = std::string_view::npos;
      // The search allows a space up to position `room`. With room 10 and "one two three", it
      // finds the space at index 7, writes "one two", and keeps "three" for the next line.
      for (int i = std::min(room, static_cast<int>(text.size())); i >= 1; --i) {
        if (text[static_cast<size_t>(i - 1)] == ' ') {
          breakAt = static_cast<size_t>(i - 1);
          break;
        }
      }
      // When no space fits and the line already holds text, nothing is written here. The line is
      // ended, and the same word is tried again on a fresh line.
      if (breakAt != std::string_view::npos) {
        writeSegment(text.substr(0, breakAt));
        text.remove_prefix(breakAt + 1);
      } else if (currentColumn_ <= leftMargin) {
        // A word longer than the whole line: break it at the right limit, and
        // place at least one character on each line where the margins leave
        // no room, so that every call comes to an end.
        const size_t take = std::min(text.size(), static_cast<size_t>(std::max(1, room)));
        writeSegment(text.substr(0, take));
        text.remove_prefix(take);
      }
      stripLeadingSpaces();
      // A punctuation mark never starts a continuation line.
      if (!text.empty() && IsBreakPunctuation(text.front())) {
        writeSegment(text.substr(0, 1));
        text.remove_prefix(1);
        stripLeadingSpaces();
      }
      EndLine(width);
      // After EndLine the column is 0, or LeftMargin= when a page was begun. The pad brings it up
      // to the margin including the indent.
      if (currentColumn_ < leftMargin) {
        Emit(std::string(static_cast<size_t>(leftMargin - currentColumn_), ' '));
      }
      currentColumn_ = leftMargin;
    }
    writeSegment(text);
    // A segment ending in a carriage return has brought the printer back to column 0, so the
    // column is not advanced.
    if (!text.empty() && text.back() == '\r') {
      currentColumn_ = 0;
    } else {
      currentColumn_ += static_cast<int>(text.size());
    }
    // Callers read this through EndedWithPeriod to know whether the last text written closed a
    // sentence.
    endedWithPeriod_ = !text.empty() && text.back() == '.';
  }

  if (lineAfter) EndLine(width);
}

void BookWriter::NewPage(int indexMode) {
  ++pageNumber_;
  ++physicalPageCount_;
  status_.Show("LABEL4", std::to_string(pageNumber_));

  // Physical pages 2, 4, 6 go to the back-page output when two-sided printing has one; every other
  // page goes to the book.
  channel_ =
      (twoSided_ && backPages_ != nullptr && physicalPageCount_ % 2 == 0) ? backPages_ : book_;
  // The top lines belong to the new page, whatever the last page left in the
  // count; counting them on from the old page could end this page again
  // before its header is written.
  pageLineCount_ = 0;
  const long topLines = settings_.Number("TopBlankLines=");
  // Each top blank line is a centred blank that EndLine counts, so the page must be longer than
  // TopBlankLines= or this loop would end the page.
  for (long i = 0; i < topLines; ++i) PrintBookLine(" ", "", "", false, false, 80, true);
  currentColumn_ = 0;
  // Counting restarts after the top lines: the header line is the page's first counted line.
  pageLineCount_ = 0;

  std::string headerText;
  const std::string header = settings_.Get("Header=");
  // Only a Header= value starting with "1" gives a header text; in index mode IndexHeader=
  // replaces it, and the date and time are appended to either.
  if (!header.empty() && header[0] == '1') headerText = settings_.FlagText("Header=") + "     ";
  if (indexMode == 1) headerText = settings_.Get("IndexHeader=") + "     ";
  const std::time_t now = CurrentTime();
  if (settings_.Number("DateinHeader=") != 0) headerText += DateText(now) + "     ";
  if (settings_.Number("TimeinHeader=") != 0) headerText += TimeText(now) + "     ";

  const long headerWidth =
      std::max(0L, 80 - settings_.Number("LeftMargin=") - settings_.Number("RightMargin="));
  std::string line(static_cast<size_t>(headerWidth), ' ');
  // A header text too long to be centred is shortened so that it starts at
  // the first position of the line.
  const long longest = 2 * (headerWidth / 2 - 1) + 1;
  // With a header width of 80 the longest text is 79 characters. Such a text is placed from
  // position 40 - 39 = 1, so the first position of the line is the leftmost one it can start at.
  if (static_cast<long>(headerText.size()) > longest) {
    headerText.resize(static_cast<size_t>(std::max(0L, longest)));
  }
  // The text is centred within the header width. That width is itself centred in 80 columns below,
  // so with margins of 5 and 5 the 70-column header line gets 5 leading blanks.
  Overwrite(line, headerWidth / 2 - static_cast<long>(headerText.size()) / 2, headerText);

  const std::string pageText = "Page: " + std::to_string(pageNumber_);
  // Even physical pages carry the number at the left. On odd pages, "Page: 12" in width 80 starts
  // at 80 - 3 - 6 = 71 and ends at column 78.
  if (physicalPageCount_ % 2 == 0) {
    Overwrite(line, 1, pageText);
  } else {
    const long digits = static_cast<long>(pageText.size()) - 6;
    Overwrite(line, headerWidth - (digits + 1) - 6, pageText);
  }
  // Being centred, the header line ends its own line, and lineAfter ends a second one, so an empty
  // line follows it. The off codes restore the type set by SetCurrentTypeCode.
  PrintBookLine(line, codes_.NormalPitch + codes_.SixLinesPerInch + codes_.BoldOn,
                codes_.BoldOff + currentTypeCode_, false, true, 80, true);
}

void BookWriter::EndPage(int width, int final) {
  (void)width;
  // The width argument plays no part. With the footer on, empty lines fill the page up to the last
  // body line, and the footer is written as a centred line counted from 0.
  if (FooterOn(settings_)) {
    const int last = LastBodyLine();
    while (pageLineCount_ < last) {
      Emit(kLineEnd);
      ++pageLineCount_;
    }
    pageLineCount_ = 0;
    PrintBookLine(settings_.FlagText("Footer="), codes_.BoldOn, codes_.BoldOff, false, false, 80,
                  true);
  }
  // The form feed ends the page on the current channel, before NewPage may switch to the other
  // output.
  Emit(std::string(1, kFormFeed));
  // Only final 0 or 1 opens a new page; 2 leaves the book after its last form feed.
  if (final == 0 || final == 1) {
    NewPage(final);
    // The margin written here is LeftMargin= alone, without any indent of the text that caused the
    // page break.
    const long leftMargin = settings_.Number("LeftMargin=");
    if (leftMargin > 0) {
      Emit(std::string(static_cast<size_t>(leftMargin), ' '));
      currentColumn_ = static_cast<int>(leftMargin);
    }
  }
}

void BookWriter::WriteTitlePage(std::string_view title, std::string_view note) {
  // The title page is written outside the page count: no header, no page number change, and the
  // line count is zeroed before and after.
  pageLineCount_ = 0;
  const long rows = settings_.Number("PageSize=") - settings_.Number("TopBlankLines=") -
                    settings_.Number("BottomBlankLines=");
  // PageSize=66 with TopBlankLines=3 and BottomBlankLines=3 gives 60 rows, so 30 empty lines come
  // before the title.
  for (long i = 0; i < rows / 2; ++i) PrintBookLine("", "", "", false, true, 80, false);
  PrintBookLine(title, codes_.BoldOn, codes_.BoldOff, true, false, 80, true);
  if (!note.empty()) PrintBookLine(note, "", "", true, false, 80, true);
  Emit(std::string(1, kFormFeed));
  pageLineCount_ = 0;
}

}  // namespace kindrex
