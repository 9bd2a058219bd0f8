// The number of individuals of a family database, as the data folder lines
// of the settings record it.
#pragma once
#include <filesystem>

namespace kindrex {

// The number of individuals of the database in `folder`: the records of its
// Indiv2.Dat (found whatever its case) less the unused first one; 0 when
// there is no such file.
long IndividualCountOf(const std::filesystem::path& folder);

}  // namespace kindrex
