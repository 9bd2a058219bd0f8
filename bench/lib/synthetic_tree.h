// Synthetic family trees of any size up to 65,535 persons, for benchmarks:
// deep and wide lines of descent, second marriages, notes, and cousins who
// marry. The same tree can be written as a family database or as GEDCOM.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kindrex::bench {

struct TreePerson {
  std::string given, surname, title;
  char sex = 'M';
  int birthYear = 0, birthMonth = 0, birthDay = 0;
  int deathYear = 0;
  std::string birthPlace;  // "Town, County, State, Country"
  std::string notes;
  std::vector<int> families;  // indexes of TreeFamily where spouse, in order
  int parentFamily = -1;
};

struct TreeFamily {
  int husband = -1, wife = -1;
  int year = 0;
  std::string place;
  bool divorced = false;
  std::vector<int> children;  // in order
};

struct Tree {
  std::vector<TreePerson> persons;  // person i has RIN i + 1
  std::vector<TreeFamily> families;
};

// A deterministic tree of `persons` persons (at most 65,535) descending from
// person 1.
Tree MakeTree(int persons, std::uint32_t seed = 1);

// Writes the tree as the four database files into `folder`.
void WriteDatabase(const Tree& tree, const std::filesystem::path& folder);
// Writes the tree as a GEDCOM 5.5.1 file in UTF-8.
void WriteGedcom(const Tree& tree, const std::filesystem::path& file);

}  // namespace kindrex::bench
