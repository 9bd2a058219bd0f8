// The marks of a family's items in the notes of its partners: see family_items.h.
#include "database/family_items.h"

namespace kindrex {
namespace {

// The start and stop of a mark are the control bytes 2 and 3, which ordinary note text does not
// hold.
constexpr char kStart = '\x02';
constexpr char kStop = '\x03';
constexpr std::string_view kEndMark = "\x02/\x03";

// The length of the opening mark at `at`, with its MRIN; 0 when none starts there.
std::size_t OpeningMark(std::string_view text, std::size_t at, Mrin& mrin) {
  // A mark needs at least its STX and "M". An STX in the last byte of the text can begin none.
  if (at + 1 >= text.size() || text[at] != kStart || text[at + 1] != 'M') return 0;
  std::size_t i = at + 2;
  unsigned long value = 0;
  // At most five digits are read. For "\x02M12\x03Wed" at 0 the loop stops at the ETX, giving
  // length 5 and MRIN 12.
  while (i < text.size() && i < at + 7 && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    ++i;
  }
  // There must be at least one digit, then the ETX right after the digits, and a value from 1 to
  // 65535. A sixth digit ends the loop on a digit, not the ETX, so it fails.
  if (i == at + 2 || i >= text.size() || text[i] != kStop || value == 0 || value > 0xFFFF) return 0;
  mrin = static_cast<Mrin>(value);
  return i + 1 - at;
}

}  // namespace

std::string MarkFamilyItems(Mrin mrin, std::string_view items) {
  return std::string{kStart, 'M'} + std::to_string(mrin) + kStop + std::string(items) +
         std::string(kEndMark);
}

std::vector<NoteCut> FamilyItemCuts(std::string_view notes,
                                    const std::function<bool(Mrin)>& leaveOut) {
  // The runs of items: where each starts and ends, marks included.
  struct Run {
    std::size_t first, opened, closing, last;
    Mrin mrin;
  };
  std::vector<Run> runs;
  std::vector<NoteCut> strayEnds;
  bool inRun = false;
  for (std::size_t at = notes.find(kStart); at != std::string_view::npos;
       at = notes.find(kStart, at)) {
    Mrin mrin = 0;
    if (const std::size_t length = OpeningMark(notes, at, mrin); length != 0) {
      // A new opening mark inside an open run ends that run here, with no end mark of its own to
      // cut.
      if (inRun) runs.back().closing = runs.back().last = at;
      // Closing and last default to the end of the text, for a run whose end mark never comes.
      runs.push_back({at, at + length, notes.size(), notes.size(), mrin});
      inRun = true;
      at += length;
    } else if (notes.substr(at, kEndMark.size()) == kEndMark) {
      if (inRun) {
        runs.back().closing = at;
        runs.back().last = at + kEndMark.size();
        inRun = false;
      } else {
        // An end mark outside any run is still never printed.
        strayEnds.push_back({at, at + kEndMark.size()});
      }
      at += kEndMark.size();
    } else {
      // An STX that begins no mark is left in the text.
      ++at;
    }
  }
  if (runs.empty() && strayEnds.empty()) return {};

  // One flag per byte lets overlapping ranges merge without sorting. For "Born.
  // \x02M5\x03Wed.\x02/\x03" with MRIN 5 left out, bytes 6 to 16 are cut, then the blank at 5,
  // giving the single cut {5, 17}.
  std::vector<bool> cut(notes.size(), false);
  auto cutRange = [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) cut[i] = true;
  };
  for (const NoteCut& end : strayEnds) cutRange(end.first, end.last);
  std::vector<const Run*> leftOut;
  for (const Run& run : runs) {
    if (leaveOut(run.mrin)) {
      cutRange(run.first, run.last);
      leftOut.push_back(&run);
    } else {
      cutRange(run.first, run.opened);
      cutRange(run.closing, run.last);
    }
  }
  // The blanks that joined a run left out to the text.
  auto isGap = [&](std::size_t i) { return cut[i] || notes[i] == ' '; };
  for (const Run* run : leftOut) {
    std::size_t before = run->first;
    while (before > 0 && isGap(before - 1)) --before;
    if (before > 0) {
      cutRange(before, run->first);
    } else {
      std::size_t after = run->last;
      while (after < notes.size() && isGap(after)) ++after;
      cutRange(0, after);
    }
  }

  std::vector<NoteCut> cuts;
  // The flagged bytes become ascending ranges that do not overlap, each adjacent byte extending
  // the last range.
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (!cut[i]) continue;
    if (!cuts.empty() && cuts.back().last == i) {
      ++cuts.back().last;
    } else {
      cuts.push_back({i, i + 1});
    }
  }
  return cuts;
}

}  // namespace kindrex
