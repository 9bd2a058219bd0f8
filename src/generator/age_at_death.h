// The age at death that the book may add after a death date.
#pragma once
#include <string>

#include "database/records.h"

namespace kindrex {

// "74" from the years alone; "74 years, 3 months and 12 days" (the parts
// that are not 0) when both dates are full; "about 74" when either date is
// qualified (before, about, after) or a double date. Empty when either year
// is unknown or the death comes before the birth.
std::string AgeAtDeath(const PackedDate& birth, const PackedDate& death);

}  // namespace kindrex
