// The demo family: an invented family of six generations, with second
// marriages, a divorce, notes, titles, double-dated years and persons whose
// parents are unknown. `make run` and the tests build books from it.
#pragma once
#include <filesystem>

namespace kindrex {

// Writes the four database files of the demo family into `folder`. The
// family's first ancestor is RIN 1. Returns the number of persons.
unsigned WriteDemoFamily(const std::filesystem::path& folder);

}  // namespace kindrex
