// The marks of a family's items in the notes of its partners: what the book
// takes out of a person's notes, marks always, runs of private marriages too.
#include "database/family_items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kindrex {
namespace {

// The notes as the book reads them when the marriages of `leftOut` are private.
std::string Shown(const std::string& notes, std::set<Mrin> leftOut) {
  std::string shown;
  std::size_t at = 0;
  // FamilyItemCuts gives the spans to drop: every mark, and each whole run whose MRIN the
  // predicate reports private. Shown keeps only the text between them.
  for (const NoteCut& cut : FamilyItemCuts(notes, [&](Mrin m) { return leftOut.count(m) != 0; })) {
    // Cuts must come in order without overlapping, each starting at or after the end of the
    // previous one and never empty.
    EXPECT_LE(at, cut.first);
    EXPECT_LT(cut.first, cut.last);
    // Keep the text between the previous cut's end and this cut's start, then jump past the cut.
    shown += notes.substr(at, cut.first - at);
    at = cut.last;
  }
  // Text after the last cut is kept, so notes with no cuts come back whole.
  return shown + notes.substr(at);
}

TEST(FamilyItemsTest, MarksAreNeverShownAndPrivateRunsAreLeftOut) {
  const std::string first = MarkFamilyItems(12, "Family note: Wed in York.");
  const std::string second = MarkFamilyItems(7, "Marriage date as given: spring 1975");
  EXPECT_EQ(first,
            "\x02M12\x03"
            "Family note: Wed in York.\x02/\x03");
  struct Row {
    const char* name;
    std::string notes;
    std::set<Mrin> leftOut;
    std::string shown;
  };
  // For example, "Farmer." + 3 blanks + run 12 + 3 blanks + run 7 + 4 blanks with {7} left out
  // drops run 7 and the 3 blanks before it. That gives "Farmer.   Family note: Wed in York."
  // followed by the 4 trailing blanks.
  const std::vector<Row> rows = {
      {"no marks", "Farmer.   A miller.  ", {12}, "Farmer.   A miller.  "},
      {"runs shown",
       "Farmer.   " + first + "   " + second + "    ",
       {},
       "Farmer.   Family note: Wed in York.   Marriage date as given: spring 1975    "},
      {"the second run left out with the blanks before it",
       "Farmer.   " + first + "   " + second + "    ",
       {7},
       "Farmer.   Family note: Wed in York.    "},
      {"the first run left out",
       "Farmer.   " + first + "   " + second,
       {12},
       "Farmer.   Marriage date as given: spring 1975"},
      {"both left out", "Farmer.   " + first + "   " + second + "  ", {7, 12}, "Farmer.  "},
      {"a run at the start left out with the blanks after it",
       first + "   " + second,
       {12},
       "Marriage date as given: spring 1975"},
      {"nothing but runs, all left out", first + "   " + second + "   ", {7, 12}, ""},
      {"a run without its end runs to the end",
       "A.   \x02M7\x03"
       "B.   C.",
       {7},
       "A."},
      {"a run without its end, shown",
       "A.   \x02M7\x03"
       "B.",
       {},
       "A.   B."},
      {"an end without a run is taken out", "A.\x02/\x03 B.", {}, "A. B."},
      {"no number, no mark", "A \x02M\x03 B \x02Mx\x03 C", {0}, "A \x02M\x03 B \x02Mx\x03 C"},
      {"past the last MRIN, no mark", "A \x02M65536\x03 B", {0}, "A \x02M65536\x03 B"},
      {"a mark cut off at the end", "A \x02M12", {12}, "A \x02M12"},
  };
  for (const Row& row : rows) {
    // The row's name is attached to any failure, including the checks inside Shown.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Shown(row.notes, row.leftOut), row.shown);
  }
}

}  // namespace
}  // namespace kindrex
