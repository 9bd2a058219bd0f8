// The person selection dialog without its widgets: the record number with
// its live display of the person (names, birth, parents, spouses) from the
// family database of the marked data folder, the two person options of
// [PersonSelection], and the saving of that section before a book run.
#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/family_database.h"
#include "database/living.h"
#include "database/person_finder.h"
#include "database/private_list.h"
#include "database/records.h"

namespace kindrex::ui {

// The record number as the dialog takes it from the text of its box.
struct RecordNumber {
  Rin rin = 0;  // 0: no person
  // Set when the box's text must be replaced (a number above 65536 becomes 1).
  std::optional<std::string> replacementText;
};
// The numeric value of the text (0 for empty or non-numeric text, and for a
// negative number); above 65536 it becomes 1 and the text "1"; 32768 to
// 65535 are RINs of the upper half, 65536 itself is 0.
RecordNumber RecordNumberOf(std::string_view text);

// Given names split over the dialog's three boxes: first word, second word,
// and the third word with one blank and everything after it.
struct GivenNameBoxes {
  std::string first, middle1, middle2;
  bool operator==(const GivenNameBoxes&) const = default;
};
GivenNameBoxes SplitGivenNames(std::string_view givenNames);

// What the dialog shows of a person, as code page text.
struct PersonDisplay {
  std::string surname;
  GivenNameBoxes givenNames;
  std::string birthDate;  // a plain date keeps its leading blank
  std::string birthPlace;
  std::string father, mother;  // "given surname-RIN", " " for a nameless parent
  std::array<std::string, 3> spouses;
  std::string privacy;  // "living" or "private" for a person the book keeps private
};

class PersonSelectionModel {
 public:
  // The three lines of the "NO DATA FILES." message for a data folder.
  static std::vector<std::string> NoDataFilesLines(std::string_view dataFolder);
  static constexpr std::string_view kNoDataFilesTitle = "NO DATA FILES.";

  // Reads [PersonSelection] and finds the data folder in use as the book
  // finds it (MarkedDataFolder: the first marked "DataFileLocation=" line,
  // read from its right end). Returns true when the folder's Indiv2.Dat (any case)
  // exists; the database is then open and recordNumberText() holds the saved
  // record number. Returns false (nothing open) when no line is marked or
  // the folder has no Indiv2.Dat. Throws KindrexError when the settings file
  // or its section is missing, or when another file of the database cannot
  // be opened.
  bool Load(const std::filesystem::path& dir);
  // The data folder as the settings file names it (empty when none is marked).
  const std::string& dataFolder() const { return dataFolder_; }
  // The number of persons of the open database (0 when none is open).
  unsigned IndividualCount() const { return database_.IsOpen() ? database_.IndividualCount() : 0; }
  // Given names and surname of person `rin` of the open database, joined by
  // a blank (empty for a person without a name).
  std::string FullName(Rin rin) const;

  // The text of the record number box changed to `text`: keeps it (or its
  // replacement "1", which the box must then show) and returns the display
  // of the person it designates (all empty for no person).
  struct Change {
    PersonDisplay display;
    std::optional<std::string> replacementText;
  };
  Change ChangeRecordNumber(std::string_view text);
  // The display of person `rin` (all empty for 0 or without a database).
  PersonDisplay DisplayOf(Rin rin) const;

  // The search by name: the persons whose given names and surname hold
  // every word of `query` (code page text), ignoring case and accents;
  // nothing without a database.
  std::vector<PersonListing> SearchByName(std::string_view query) const;
  // The damage met in the database so far, as FamilyDatabase::TakeWarnings.
  std::vector<std::string> TakeDatabaseWarnings() { return database_.TakeWarnings(); }
  // The person `choice` names: a RIN, a GEDCOM cross-reference, or a name
  // that is one person's whole name or matches only one person. Throws
  // KindrexError naming the persons when it names none or several.
  Rin ChoosePerson(std::string_view choice) const;

  // "&Generate Book": rewrites [PersonSelection] with the current values and
  // returns true when the record number designates a person, that is, when
  // the book run is to start.
  bool GenerateBook(const std::filesystem::path& dir) const;
  // Closes the database files.
  void Close() { database_.Close(); }

  const std::string& recordNumberText() const { return recordNumberText_; }
  int startingSystemNumber = 0;  // check box: 0, 1 or 2
  std::string startingNumberText;
  int includeIntroductory = 0;
  // The starting number box is enabled only while its check box is checked.
  bool StartingNumberEnabled() const { return startingSystemNumber == 1; }

 private:
  std::string NameWithRin(Rin rin, bool blankWhenNameless) const;

  std::string recordNumberText_;
  std::string dataFolder_;
  FamilyDatabase database_;
  // Who the book keeps private, by the rule of the settings and Private.Ini.
  std::unique_ptr<LivingRule> livingRule_;
  std::unique_ptr<PersonPrivacy> privacy_;
  std::vector<std::string> xrefs_;  // of an imported database, by RIN
};

}  // namespace kindrex::ui
