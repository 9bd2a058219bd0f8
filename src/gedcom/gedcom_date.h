// GEDCOM dates as packed dates of the family database.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "database/records.h"

namespace kindrex {

// A GEDCOM date as the database can hold it. The database knows before,
// about, plain and after dates of one day, month or year; a date that says
// more is stored in the nearest form that is still true, and `phrase` then
// tells what the file said.
struct GedcomDate {
  std::optional<PackedDate> date;  // empty when the text is no date this format can hold
  bool exact = false;              // true when `date` says all that the text says
  std::string phrase;              // the text, with a calendar named in words
};

// "12 JAN 1850", "JAN 1850", "1850", "ABT 1850" (also CAL and EST), "BEF ...",
// "AFT ...", "TO 1860" (before it), double-dated years "1750/51" are exact.
// "BET 1850 AND 1860", "FROM 1850 TO 1860" and "FROM 1850" become after 1850;
// "INT 1850 (text)" becomes 1850 without its text; a date of the Julian
// calendar keeps its day, month and year: these are not exact.
GedcomDate ParseGedcomDate(std::string_view text);

}  // namespace kindrex
