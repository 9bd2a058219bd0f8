// The demo family: the descendants of Captain Josiah Ashworth of Marblehead,
// an invented family of six generations with second marriages, a divorce,
// notes, titles, double-dated years and persons whose parents are unknown.
// It is kept as a GEDCOM file (data/ashworth.ged) that ships in the program.
#pragma once
#include <filesystem>
#include <string_view>

namespace kindrex {

// The GEDCOM text of the demo family.
std::string_view DemoFamilyGedcom();

// Imports the demo family into the four database files of `folder`. The
// family's first ancestor is RIN 1. Returns the number of persons.
unsigned WriteDemoFamily(const std::filesystem::path& folder);

}  // namespace kindrex
