// Facts of a family kept in the notes of its partners. The database has no
// note of a marriage: the GEDCOM import copies a family's note, and the
// marriage date as the file gives it, into the notes of both partners. Each
// family's run of such items is marked with its marriage, so that the book
// can tell which marriage a run belongs to and leave it out where that
// marriage is private:
//
//   STX "M" mrin ETX  items  STX "/" ETX
//
// STX and ETX are the control bytes 2 and 3, mrin the marriage's MRIN in
// decimal. The book never prints a mark; notes without marks (those of the
// genealogy program, those of databases imported before the marks) read as
// they always did.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

namespace kindrex {

// `items` marked as facts of marriage `mrin`.
std::string MarkFamilyItems(Mrin mrin, std::string_view items);

// A range [first, last) of bytes of a person's note text.
struct NoteCut {
  std::size_t first = 0;
  std::size_t last = 0;
  bool operator==(const NoteCut&) const = default;
};

// What the book takes out of a person's note text (the text of the note
// blocks one after the other), in order and without overlaps: every mark,
// and the whole run of each marriage for which `leaveOut` holds, with the
// blanks that part it from the text before it (from the text after it, when
// nothing comes before). A run whose end mark is missing runs to the end of
// the text.
std::vector<NoteCut> FamilyItemCuts(std::string_view notes,
                                    const std::function<bool(Mrin)>& leaveOut);

}  // namespace kindrex
