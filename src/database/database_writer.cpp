// Building a family database in memory and writing its four files.
#include "database/database_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

#include "common/error.h"
#include "database/family_database.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// References are 16-bit and 0 means none, so a file holds at most this many
// records after its zero record.
constexpr std::size_t kMaxRecords = std::numeric_limits<std::uint16_t>::max();

// `used` is the count before the addition. With 65534 records stored the next one is allowed and
// takes reference 65535; with 65535 stored it throws.
void CheckRoom(std::size_t used, const char* what) {
  if (used >= kMaxRecords) {
    throw KindrexError(std::string("The family database cannot hold more than 65535 ") + what +
                       ".");
  }
}

// Element i goes to offset (i + 1) * length, so reference r, which is index r - 1 plus one, lies
// at r * length. An empty vector gives a file of one zero record.
template <typename Record, typename Encode>
std::string FileBytes(const std::vector<Record>& records, std::size_t length, Encode encode) {
  // Record 1 (reference 0) stays all zeros.
  std::string bytes((records.size() + 1) * length, '\0');
  for (std::size_t i = 0; i < records.size(); ++i)
    encode(records[i], bytes.data() + (i + 1) * length);
  return bytes;
}

// Failing to open, write or close all end in the same error. The file is written in place,
// truncated first.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) throw KindrexError("Cannot write the family database file " + path.string() + ".");
}

}  // namespace

// A reference is the word's index plus one, matching the layout of FileBytes. Empty words store
// nothing and give 0.
NameRef DatabaseWriter::AddName(const std::string& word) {
  if (word.empty()) return 0;
  // A record holds 17 bytes, so words are shared by what is actually stored.
  const std::string stored = word.substr(0, kNameTextLength);
  // The lookup uses the cut word, so two words that differ only past the limit share one
  // reference.
  if (auto found = nameRefs_.find(stored); found != nameRefs_.end()) return found->second;
  CheckRoom(names_.size(), "names");
  names_.push_back(stored);
  const auto ref = static_cast<NameRef>(names_.size());
  nameRefs_.emplace(stored, ref);
  return ref;
}

PlaceRefs DatabaseWriter::AddPlace(const PlaceParts& parts) {
  PlaceRefs place;
  for (std::size_t i = 0; i < parts.size(); ++i) place.parts[i] = AddName(parts[i]);
  return place;
}

// The first two given names get their own slots and the rest are joined into the third: {"Anna",
// "Maria", "Louise", "Rose"} gives "Anna", "Maria", "Louise Rose".
std::array<std::string, 5> DatabaseWriter::NameWords(const PersonSpec& person) {
  std::array<std::string, 5> words;
  for (std::size_t i = 0; i < person.givenNames.size(); ++i) {
    std::string& slot = words[std::min<std::size_t>(i, 2)];
    // No blank goes before a later name while the third slot is still empty, so an empty third
    // name never leaves a leading blank.
    if (i > 2 && !slot.empty()) slot += ' ';
    slot += person.givenNames[i];
  }
  words[3] = person.surname;
  words[4] = person.title;
  return words;
}

bool DatabaseWriter::HasName(const std::string& word) const {
  return nameRefs_.count(word.substr(0, kNameTextLength)) != 0;
}

// The word is cut to the stored length before it is checked, so the list shows what AddName would
// store. Empty words and repeats are left out.
void DatabaseWriter::CollectNewName(const std::string& word,
                                    std::vector<std::string>& words) const {
  const std::string stored = word.substr(0, kNameTextLength);
  if (!stored.empty() && !HasName(stored) &&
      std::find(words.begin(), words.end(), stored) == words.end()) {
    words.push_back(stored);
  }
}

std::vector<std::string> DatabaseWriter::NewNames(const PlaceParts& place) const {
  std::vector<std::string> words;
  for (const std::string& part : place) CollectNewName(part, words);
  return words;
}

// The same words AddPerson would add, without changing the writer: name words first, then birth,
// christening, death and burial places.
std::vector<std::string> DatabaseWriter::NewNames(const PersonSpec& person) const {
  std::vector<std::string> words;
  for (const std::string& word : NameWords(person)) CollectNewName(word, words);
  for (const PlaceParts* place :
       {&person.birthPlace, &person.christeningPlace, &person.deathPlace, &person.burialPlace}) {
    for (const std::string& part : *place) CollectNewName(part, words);
  }
  return words;
}

Rin DatabaseWriter::AddPerson(const PersonSpec& person) {
  CheckRoom(individuals_.size(), "individuals");
  IndividualRecord r;

  const std::array<std::string, 5> name = NameWords(person);
  r.GivenNameRef1 = AddName(name[0]);
  r.GivenNameRef2 = AddName(name[1]);
  r.GivenNameRef3 = AddName(name[2]);
  r.SurnameRef = AddName(name[3]);
  r.TitleRef = AddName(name[4]);
  r.Sex = person.sex;
  r.BirthDate = person.birthDate;
  r.BirthPlace = AddPlace(person.birthPlace);
  r.ChristeningDate = person.christeningDate;
  r.ChristeningPlace = AddPlace(person.christeningPlace);
  r.DeathDate = person.deathDate;
  r.DeathPlace = AddPlace(person.deathPlace);
  r.BurialDate = person.burialDate;
  r.BurialPlace = AddPlace(person.burialPlace);
  std::memcpy(r.IdNumber.data(), person.idNumber.data(),
              std::min(person.idNumber.size(), kIdNumberLength));

  // The notes go into a chain of blocks; the last block is filled with blanks.
  NoteRef previous = 0;
  // Each block takes up to kNoteTextLength bytes. A note two and a half blocks long makes three
  // linked blocks; an empty note makes none and leaves FirstNoteRef as it was.
  for (std::size_t at = 0; at < person.notes.size(); at += kNoteTextLength) {
    CheckRoom(notes_.size(), "note blocks");
    NoteRecord block;
    block.Text.fill(' ');
    const std::size_t length = std::min(kNoteTextLength, person.notes.size() - at);
    std::memcpy(block.Text.data(), person.notes.data() + at, length);
    notes_.push_back(block);
    const auto ref = static_cast<NoteRef>(notes_.size());
    if (previous != 0) {
      // References are one above indexes, so the previous block sits at previous - 1.
      notes_[previous - 1u].NextNoteRef = ref;
    } else {
      r.FirstNoteRef = ref;
    }
    previous = ref;
  }

  individuals_.push_back(r);
  // These two vectors stay parallel to individuals_, indexed by RIN - 1, and hold the end of each
  // person's marriage chain for LinkMarriage.
  lastMarriage_.push_back(0);
  lastMarriageAsHusband_.push_back(false);
  return static_cast<Rin>(individuals_.size());
}

// Appends `mrin` to the person's chain. The chain runs through marriage records, and which next
// field to set depends on the role the person had in the last linked marriage. `rin` must be from
// 1 to the count of individuals.
void DatabaseWriter::LinkMarriage(Rin rin, Mrin mrin, bool asHusband) {
  const std::size_t person = rin - 1u;
  if (const Mrin last = lastMarriage_[person]; last == 0) {
    individuals_[person].FirstMarriageMrin = mrin;
  } else if (lastMarriageAsHusband_[person]) {
    marriages_[last - 1u].HusbandNextMrin = mrin;
  } else {
    marriages_[last - 1u].WifeNextMrin = mrin;
  }
  lastMarriage_[person] = mrin;
  lastMarriageAsHusband_[person] = asHusband;
}

Mrin DatabaseWriter::AddMarriage(const MarriageSpec& marriage) {
  CheckRoom(marriages_.size(), "marriages");
  auto check = [this](Rin rin, const char* role) {
    // Only the upper bound is checked, so husband or wife 0 passes and means none.
    if (rin > individuals_.size()) {
      throw KindrexError(std::string("The ") + role + " of a marriage, RIN " + std::to_string(rin) +
                         ", is not a person of the database.");
    }
  };
  check(marriage.husband, "husband");
  check(marriage.wife, "wife");
  for (Rin child : marriage.children) {
    if (child == 0) throw KindrexError("A child of a marriage has RIN 0.");
    check(child, "child");
  }

  MarriageRecord r;
  r.HusbandRin = marriage.husband;
  r.WifeRin = marriage.wife;
  r.MarriageDate = marriage.date;
  r.MarriagePlace = AddPlace(marriage.place);
  r.Divorced = marriage.divorced ? 'Y' : 0;
  marriages_.push_back(r);
  const auto mrin = static_cast<Mrin>(marriages_.size());

  // Children are chained in the given order. With {4, 7}, FirstChildRin is 4, 4's next sibling is
  // 7 and 7's is 0. A child already in an earlier marriage gets its parents and sibling link
  // overwritten.
  if (!marriage.children.empty()) marriages_.back().FirstChildRin = marriage.children.front();
  for (std::size_t i = 0; i < marriage.children.size(); ++i) {
    IndividualRecord& child = individuals_[marriage.children[i] - 1u];
    child.ParentsMrin = mrin;
    child.NextSiblingRin = i + 1 < marriage.children.size() ? marriage.children[i + 1] : 0;
  }

  if (marriage.husband != 0) LinkMarriage(marriage.husband, mrin, true);
  // One person in both roles is linked once, or the chain would point at itself.
  if (marriage.wife != 0 && marriage.wife != marriage.husband) {
    LinkMarriage(marriage.wife, mrin, false);
  }
  return mrin;
}

// RINs are 1-based; 0 and any RIN past the last one throw. The MRIN and note reference lookups
// below keep the same rule.
IndividualRecord& DatabaseWriter::Individual(Rin rin) {
  if (rin == 0 || rin > individuals_.size()) {
    throw KindrexError("No individual with RIN " + std::to_string(rin) + ".");
  }
  return individuals_[rin - 1u];
}

MarriageRecord& DatabaseWriter::Marriage(Mrin mrin) {
  if (mrin == 0 || mrin > marriages_.size()) {
    throw KindrexError("No marriage with MRIN " + std::to_string(mrin) + ".");
  }
  return marriages_[mrin - 1u];
}

NoteRecord& DatabaseWriter::Note(NoteRef ref) {
  if (ref == 0 || ref > notes_.size()) {
    throw KindrexError("No note block with reference " + std::to_string(ref) + ".");
  }
  return notes_[ref - 1u];
}

// Order: individuals, marriages, names, notes. Each byte view points into a temporary string that
// lives only while `take` runs, so `take` must copy what it keeps.
void DatabaseWriter::EachFile(
    const std::function<void(std::string_view name, std::string_view bytes)>& take) const {
  take(kIndividualFile,
       FileBytes(individuals_, kIndividualLength,
                 [](const IndividualRecord& r, char* out) { EncodeIndividual(r, out); }));
  take(kMarriageFile,
       FileBytes(marriages_, kMarriageLength,
                 [](const MarriageRecord& r, char* out) { EncodeMarriage(r, out); }));
  take(kNameFile, FileBytes(names_, kNameLength,
                            [](const std::string& word, char* out) { EncodeName(word, out); }));
  take(kNoteFile,
       FileBytes(notes_, kNoteLength, [](const NoteRecord& r, char* out) { EncodeNote(r, out); }));
}

// Files are written one after another, so a failure partway leaves the earlier files already
// written.
void DatabaseWriter::Write(const fs::path& folder) const {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    throw KindrexError("Cannot create the folder " + folder.string() + ": " + ec.message() + ".");
  }
  EachFile([&](std::string_view name, std::string_view bytes) {
    WriteBytes(folder / std::string(name), bytes);
  });
}

// Rewrites the person's chain in the given order. A marriage where the person is both husband and
// wife gets both next fields. Moving lastMarriage_ to the new last keeps later AddMarriage calls
// appending after it.
void DatabaseWriter::SetMarriageOrder(Rin person, const std::vector<Mrin>& marriages) {
  IndividualRecord& individual = Individual(person);
  individual.FirstMarriageMrin = marriages.empty() ? 0 : marriages.front();
  for (std::size_t i = 0; i < marriages.size(); ++i) {
    MarriageRecord& marriage = Marriage(marriages[i]);
    const Mrin next = i + 1 < marriages.size() ? marriages[i + 1] : 0;
    if (marriage.HusbandRin == person) marriage.HusbandNextMrin = next;
    if (marriage.WifeRin == person) marriage.WifeNextMrin = next;
  }
  if (!marriages.empty()) {
    lastMarriage_[person - 1u] = marriages.back();
    lastMarriageAsHusband_[person - 1u] = Marriage(marriages.back()).HusbandRin == person;
  }
}

}  // namespace kindrex
