// Writing a family database: the four files built from persons, marriages,
// names, places, dates and notes. The tests build their fixtures with it, the
// demo family is made with it, and the GEDCOM import uses it.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

namespace kindrex {

// Place parts 1 to 4; an empty text is an empty part.
using PlaceParts = std::array<std::string, 4>;

struct PersonSpec {
  std::vector<std::string> givenNames;  // up to three words
  std::string surname;
  std::string title;
  char sex = 'M';
  PackedDate birthDate;
  PlaceParts birthPlace;
  PackedDate christeningDate;
  PlaceParts christeningPlace;
  PackedDate deathDate;
  PlaceParts deathPlace;
  PackedDate burialDate;
  PlaceParts burialPlace;
  std::string idNumber;  // up to 10 bytes, NUL-padded
  std::string notes;     // note bytes, split into 254-byte blocks (last padded with blanks)
};

struct MarriageSpec {
  Rin husband = 0;
  Rin wife = 0;
  PackedDate date;
  PlaceParts place;
  bool divorced = false;
  std::vector<Rin> children;  // in sibling-chain order
};

class DatabaseWriter {
 public:
  // Adds a person; RINs are given out from 1 in call order.
  Rin AddPerson(const PersonSpec& person);
  // Adds a marriage; MRINs from 1. The marriage is appended to the chain of
  // next marriages of the husband and of the wife (in call order), its
  // children are chained as siblings and get it as their parents' marriage.
  Mrin AddMarriage(const MarriageSpec& marriage);
  // The reference of a word in Name2.Dat; equal words share one record.
  NameRef AddName(const std::string& word);
  // Whether Name2.Dat holds `word` (as stored: its first 17 bytes).
  bool HasName(const std::string& word) const;
  // The words, as stored and each once, that adding `person` (or a place)
  // would add to Name2.Dat: what must fit before AddPerson is called.
  std::vector<std::string> NewNames(const PersonSpec& person) const;
  std::vector<std::string> NewNames(const PlaceParts& place) const;

  // Direct access to the records, for fixtures that need odd or damaged data.
  IndividualRecord& Individual(Rin rin);
  MarriageRecord& Marriage(Mrin mrin);
  NoteRecord& Note(NoteRef ref);
  unsigned PersonCount() const { return static_cast<unsigned>(individuals_.size()); }
  std::size_t MarriageCount() const { return marriages_.size(); }
  std::size_t NameCount() const { return names_.size(); }
  std::size_t NoteBlockCount() const { return notes_.size(); }

  // Chains the marriages of `person` in the order given (each a marriage in
  // which the person is husband or wife), replacing the order of AddMarriage.
  void SetMarriageOrder(Rin person, const std::vector<Mrin>& marriages);

  // Writes Indiv2.Dat, Marr2.Dat, Name2.Dat and Notes2.Dat into `folder`
  // (created when missing); record 1 of each file is a zero record.
  // Throws KindrexError when a file cannot be written.
  void Write(const std::filesystem::path& folder) const;
  // The name and the bytes of each of the four files, one file at a time.
  void EachFile(
      const std::function<void(std::string_view name, std::string_view bytes)>& take) const;

 private:
  PlaceRefs AddPlace(const PlaceParts& parts);
  // The words of the name of `person`, in the order of the record's fields:
  // three given-name slots (further words share the third), surname, title.
  static std::array<std::string, 5> NameWords(const PersonSpec& person);
  // Appends `word` as stored to `words` unless Name2.Dat or `words` holds it.
  void CollectNewName(const std::string& word, std::vector<std::string>& words) const;
  // Appends marriage `mrin` to the chain of next marriages of person `rin`.
  void LinkMarriage(Rin rin, Mrin mrin, bool asHusband);

  std::vector<IndividualRecord> individuals_;  // index 0 = RIN 1
  std::vector<MarriageRecord> marriages_;      // index 0 = MRIN 1
  std::vector<std::string> names_;             // index 0 = reference 1
  std::map<std::string, NameRef> nameRefs_;
  std::vector<NoteRecord> notes_;            // index 0 = reference 1
  std::vector<Mrin> lastMarriage_;           // per person, the marriage to link from
  std::vector<bool> lastMarriageAsHusband_;  // per person, the side taken in it
};

}  // namespace kindrex
