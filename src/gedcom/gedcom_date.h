// GEDCOM dates as packed dates of the family database.
#pragma once
#include <optional>
#include <string_view>

#include "database/records.h"

namespace kindrex {

// "12 JAN 1850", "JAN 1850", "1850", "ABT 1850" (also CAL and EST), "BEF ...",
// "AFT ...", "BET 1850 AND 1860" (about the first year), "FROM 1850 TO 1860"
// (the first date), "TO 1860" (before it), "INT 1850 (text)", double-dated
// years "1750/51", calendar escapes such as "@#DJULIAN@". Empty when the text
// is no date this format can hold.
std::optional<PackedDate> ParseGedcomDate(std::string_view text);

}  // namespace kindrex
