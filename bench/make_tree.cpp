// make_tree PERSONS FOLDER [GEDCOM]: writes a synthetic family tree of up to
// 65,535 persons as a family database into FOLDER, and as a GEDCOM file when
// a third argument names one.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "synthetic_tree.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_tree PERSONS FOLDER [GEDCOM]\n");
    return 2;
  }
  const int persons = std::atoi(argv[1]);
  if (persons < 2 || persons > 65535) {
    std::fprintf(stderr, "make_tree: PERSONS must be 2 to 65535\n");
    return 2;
  }
  try {
    const kindrex::bench::Tree tree = kindrex::bench::MakeTree(persons);
    kindrex::bench::WriteDatabase(tree, argv[2]);
    if (argc == 4) kindrex::bench::WriteGedcom(tree, argv[3]);
    std::printf("%zu persons, %zu families\n", tree.persons.size(), tree.families.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_tree: %s\n", error.what());
    return 1;
  }
  return 0;
}
