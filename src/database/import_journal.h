// An import replaces the files of a family database all at once: the new
// files are written, complete and flushed to disk, into a staging folder
// inside the database folder; then a journal naming them is written and
// flushed; then each is renamed over its old file; then the journal and the
// staging folder are removed. A run stopped at any point leaves the old
// database (no journal yet: the staging folder is thrown away) or the new
// one (a journal: the renames are finished), never a mix, whenever the
// folder is next opened or imported into. Other files of the folder (the
// user's GEDCOM file, photographs) are never touched.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/family_database.h"
#include "database/imported_from.h"
#include "database/person_finder.h"
#include "database/private_list.h"

namespace kindrex {

// The files an import writes: the four database files and the lists beside them.
inline constexpr std::array<std::string_view, 7> kImportedFiles = {
    kIndividualFile, kMarriageFile,    kNameFile,        kNoteFile,
    kXrefFile,       kPrivateListFile, kImportedFromFile};

// The staging folder inside the database folder, and the journal in it.
inline constexpr std::string_view kImportStagingFolder = "Import.Tmp";
inline constexpr std::string_view kImportJournalFile = "Journal.Txt";

// Called after each step that changes the folder, with what was done
// ("staged Indiv2.Dat", "journal written", "installed Indiv2.Dat" ...):
// tests end an import there to see what a killed run leaves.
using ImportStepHook = std::function<void(std::string_view step)>;

struct JournalEntry {
  std::string name;         // one of kImportedFiles
  std::uint64_t bytes = 0;  // the size of the staged file
  bool operator==(const JournalEntry&) const = default;
};

// The text of a journal, and the entries of one. ParseImportJournal throws
// KindrexError, naming `where`, for a journal that is not whole or names
// anything but the files of kImportedFiles.
std::string ImportJournalText(const std::vector<JournalEntry>& entries);
std::vector<JournalEntry> ParseImportJournal(std::string_view text, std::string_view where);

// Finishes an import into `folder` that was stopped after its journal was
// written, or throws away one stopped before; nothing to do (one look at the
// folder) when there was none. An import under way in another process is
// left alone (or, while it renames, waited for). Throws KindrexError when a
// journal cannot be read or its import cannot be finished: the database is
// not whole then.
void FinishInterruptedImport(const std::filesystem::path& folder);

// The files of one import, staged and then installed together.
class StagedImport {
 public:
  // Creates `folder` when missing, finishes an earlier import stopped there
  // and makes the staging folder. Throws KindrexError when another import
  // into the folder is under way or the folder cannot be written.
  StagedImport(const std::filesystem::path& folder, ImportStepHook afterStep = {});
  // Without Install, the staging folder is removed (and `folder`, when it
  // was made for the import and is still empty): the old database stays.
  ~StagedImport();
  StagedImport(const StagedImport&) = delete;
  StagedImport& operator=(const StagedImport&) = delete;

  // Writes one of kImportedFiles into the staging folder, flushed to disk.
  void Stage(std::string_view name, std::string_view bytes);
  // Writes the journal and puts every staged file in place. Every file of
  // kImportedFiles must have been staged.
  void Install();

 private:
  void Abandon();

  std::filesystem::path folder_, staging_;
  ImportStepHook afterStep_;
  std::vector<JournalEntry> staged_;
  int lock_ = -1;  // the staging folder, locked while this import runs
  bool createdFolder_ = false;
  bool installed_ = false;
};

}  // namespace kindrex
