// Finding persons of a family database by name, for choosing the person a
// book starts from: `kindrex persons`, `kindrex book --person` and the
// search of the person selection dialog.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "database/family_database.h"
#include "database/records.h"

namespace kindrex {

// The list of each person's GEDCOM cross-reference and record number that
// the import writes beside the four database files ("@I1@", a tab, "1").
inline constexpr std::string_view kXrefFile = "XrefRin.Txt";

// The cross-references of an imported database, by RIN (index 0 = RIN 1);
// empty when the folder has no list.
std::vector<std::string> ReadXrefs(const std::filesystem::path& folder);

struct PersonListing {
  Rin rin = 0;
  std::string givenNames, surname;  // code page 437
  int birthYear = 0, deathYear = 0;
  std::string xref;     // empty when unknown
  std::string privacy;  // "living" or "private" for a person the book keeps private
  bool operator==(const PersonListing&) const = default;
};

// Code page 437 text folded for matching names: small letters without
// accents ("Müller" and "MULLER" both give "muller").
std::string FoldName(std::string_view text);

// The persons whose given names and surname hold every word of `query`
// (code page 437), ignoring case and accents, in RIN order; all persons for
// an empty query.
std::vector<PersonListing> FindPersons(const FamilyDatabase& database,
                                       const std::vector<std::string>& xrefs,
                                       std::string_view query);

// The person a book starts from, named by RIN, cross-reference or name (code
// page 437). A name picks the person whose whole name it is, or else the only
// person it matches. Throws KindrexError when it names nobody, or several
// persons (the message lists them).
Rin ChoosePerson(const FamilyDatabase& database, const std::vector<std::string>& xrefs,
                 std::string_view choice);

// One line of a list of persons: RIN, name, years, cross-reference, and the
// mark of a person the book keeps private (code page 437).
std::string ListingLine(const PersonListing& person);

}  // namespace kindrex
