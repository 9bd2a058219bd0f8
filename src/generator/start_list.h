// The starting persons of a run (EOLRel.Dat): the selected person alone, or,
// in end-of-line mode, the ancestors of the selected person in whom the
// recorded lines end. Each starting person heads one book section.
#pragma once
#include <filesystem>
#include <vector>

#include "database/family_database.h"

namespace kindrex {

inline constexpr std::string_view kEndOfLineFileName = "EOLRel.Dat";
inline constexpr std::string_view kStartListScratchName = "Temp.Cpy";

struct EndOfLineRecord {
  Rin rin = 0;
  Mrin parents = 0;  // the person's ParentsMrin; 0 in the finished list
};

// Builds the list, writes it to EOLRel.Dat in `dir` (assembled in Temp.Cpy)
// and returns it. In end-of-line mode a selected person without recorded
// parents is the single entry. Climbing stops at a person who already stands
// on the same line further down (a pedigree that loops back on itself in a
// damaged database), and the list is refused beyond a million entries.
std::vector<EndOfLineRecord> BuildStartList(const FamilyDatabase& database,
                                            const std::filesystem::path& dir, Rin selectedRin,
                                            bool endOfLineMode);

}  // namespace kindrex
