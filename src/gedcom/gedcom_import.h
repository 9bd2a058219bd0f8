// `kindrex import-gedcom`: a GEDCOM file made into a family database.
#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/import_journal.h"

namespace kindrex {

// What the database could not hold as the file said it, by kind.
enum class ImportChange {
  kDateSimplified,      // dates stored in a simpler form that is still true
  kDateUnreadable,      // dates this format cannot hold, left out of the date fields
  kFactInNotes,         // facts without a field of their own, kept in the person's notes
  kFactDropped,         // the same facts, left out (`lossy`)
  kTransliterated,      // names, places or notes in other scripts, written in Latin letters
  kPlainForm,           // names, places or notes with letters or signs in a plainer form
  kQuestionMark,        // characters without any Latin form, written as "?"
  kWordCut,             // names and place parts cut to 17 characters
  kGivenNamesJoined,    // persons with more than three given names
  kPlaceShortened,      // places of more than four parts
  kIdCut,               // ID numbers cut to 10 characters
  kPersonDropped,       // persons beyond 65,535 (`truncate`)
  kFamilyDropped,       // families beyond 65,535 (`truncate`)
  kLinkToLeftOut,       // references to persons or families left out
  kChildInTwoFamilies,  // children kept in their first family only
  kMissingLink,         // references to records the file does not hold
  kNotesDropped,        // persons whose notes did not fit (`truncate`)
  kNamesDropped,        // persons and families whose words did not fit (`truncate`)
  kXrefTwice,           // cross-references defined twice
  kNulRemoved,          // NUL bytes, removed
  kControlRemoved,      // other control characters, removed
  kCount
};

struct ImportSummary {
  std::size_t persons = 0, marriages = 0, personsWithNotes = 0, noteBlocks = 0, words = 0;
  std::filesystem::path xrefFile;     // the list of cross-references and record numbers
  std::filesystem::path privateFile;  // the list of persons marked private
  std::size_t privatePersons = 0;     // restricted to privacy in the file (RESN)
  bool endsWithoutTrailer = false;    // no TRLR record at the end: the file may be cut short

  struct Change {
    std::size_t count = 0;
    std::vector<std::string> examples;  // the first few records affected (UTF-8)
  };
  std::array<Change, static_cast<std::size_t>(ImportChange::kCount)> changes;

  std::size_t Count(ImportChange kind) const { return changes[static_cast<size_t>(kind)].count; }
  // Counts `n` changes of `kind` in the record `example` (named once).
  void Add(ImportChange kind, const std::string& example, std::size_t n = 1);

  // The summary as lines for the user (UTF-8).
  std::string Report() const;
};

struct ImportOptions {
  // Leave out what has no field of its own (family notes, other names, a
  // name prefix beside a suffix, the exact text of a simplified date)
  // instead of keeping it in the persons' notes.
  bool lossy = false;
  // Import what fits when the file holds more persons, families, words or
  // note blocks than the database can, leaving the rest out; without it
  // such a file is refused.
  bool truncate = false;
  // Called after each step that changes the database folder (tests end the
  // import there).
  ImportStepHook afterStep;
};

// Reads `file` and writes the four database files, the list of
// cross-references, the list of private persons and the record of the file
// into `into` (created when missing), all at once (see StagedImport): a run
// stopped at any point leaves the old database or the new one. The file is
// read record by record, twice. `progress` gets the share of the work done
// (0 to 1). Throws KindrexError (with the line number for a malformed
// file); nothing is written then. A file that does not begin with "0 HEAD",
// holds no person, or holds more than the database can (unless `truncate`)
// is refused.
ImportSummary ImportGedcom(const std::filesystem::path& file, const std::filesystem::path& into,
                           const std::function<void(double)>& progress = {},
                           const ImportOptions& options = {});
// The same for the bytes of a GEDCOM file; `name` names it in messages.
// The database records no file it came from.
ImportSummary ImportGedcomText(std::string_view bytes, std::string_view name,
                               const std::filesystem::path& into,
                               const std::function<void(double)>& progress = {},
                               const ImportOptions& options = {});

// Makes `folder` the marked data folder of the settings file in `settingsDir`
// (other data folders stay listed, unmarked), through the safe rewrite.
void SelectDataFolder(const std::filesystem::path& settingsDir,
                      const std::filesystem::path& folder);
// Throws KindrexError, before anything is imported, when SelectDataFolder
// could not work on the settings file of `settingsDir` (no [SetPaths]
// section, an empty or binary file). A missing file is no error.
void CheckSettingsForSelect(const std::filesystem::path& settingsDir);

}  // namespace kindrex
