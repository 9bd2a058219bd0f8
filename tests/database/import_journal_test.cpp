// Tests of an import replacing a family database all at once: an import
// killed after any of its steps, a staging folder left without a journal,
// a damaged journal, and an import under way in another process.
#include "database/import_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "common/error.h"
#include "database/database_writer.h"
#include "database/family_database.h"
#include "gedcom/gedcom_import.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::Person;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Every file and folder under `folder` with its bytes ("/" for a folder).
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const fs::path& folder) {
  Snapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    snapshot[name] = entry.is_directory() ? "/" : ReadBytes(entry.path());
  }
  return snapshot;
}

void Restore(const fs::path& folder, const Snapshot& snapshot) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, bytes] : snapshot) {
    if (bytes == "/") {
      fs::create_directories(folder / name);
    } else {
      WriteBytes(folder / name, bytes);
    }
  }
}

// A folder with a database of two persons (Indiv2.Dat written INDIV2.DAT,
// as an old system may have left it), its lists, and the user's own files:
// the GEDCOM file and a photograph.
fs::path OldDatabase(const fs::path& dir) {
  const fs::path folder = dir / "family";
  DatabaseWriter writer;
  writer.AddPerson(Person("Old", "Smith"));
  writer.AddPerson(Person("Older", "Smith"));
  writer.Write(folder);
  fs::rename(folder / "Indiv2.Dat", folder / "INDIV2.DAT");
  WriteBytes(folder / "XrefRin.Txt", "@P1@\t1\n@P2@\t2\n");
  WriteBytes(folder / "Private.Ini", "1 private\r\n");
  WriteBytes(folder / "ImportedFrom.Txt", "/elsewhere/old.ged\n");
  WriteBytes(folder / "tree.ged",
             "0 HEAD\n1 CHAR UTF-8\n"
             "0 @I1@ INDI\n1 NAME New /Jones/\n1 RESN privacy\n1 NOTE A note.\n1 FAMS @F1@\n"
             "0 @I2@ INDI\n1 NAME Newer /Jones/\n1 FAMS @F1@\n"
             "0 @I3@ INDI\n1 NAME Newest /Jones/\n1 FAMC @F1@\n"
             "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n");
  WriteBytes(folder / "photo.jpg", "\xFF\xD8\xFF\xE0 a photograph");
  return folder;
}

TEST(ImportJournalTest, AnImportKilledAfterAnyStepLeavesAWholeDatabase) {
  TempDir dir;
  const fs::path folder = OldDatabase(dir.path());
  const Snapshot before = Take(folder);

  // A whole import, for its steps and the folder it leaves.
  std::vector<std::string> steps;
  ImportOptions options;
  options.afterStep = [&](std::string_view step) { steps.emplace_back(step); };
  ImportGedcom(folder / "tree.ged", folder, {}, options);
  const Snapshot after = Take(folder);
  ASSERT_NE(after, before);
  EXPECT_EQ(after.count("INDIV2.DAT"), 0u);
  EXPECT_EQ(after.at("ImportedFrom.Txt"), fs::absolute(folder / "tree.ged").string() + "\n");
  const auto journal = std::find(steps.begin(), steps.end(), "journal written");
  ASSERT_NE(journal, steps.end());
  EXPECT_NE(std::find(steps.begin(), steps.end(), "removed INDIV2.DAT"), steps.end());

  constexpr int kStopped = 77;
  for (size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("killed after \"" + steps[k] + "\"");
    Restore(folder, before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      size_t step = 0;
      ImportOptions stop;
      stop.afterStep = [&](std::string_view) {
        if (step++ == k) ::_exit(kStopped);
      };
      try {
        ImportGedcom(folder / "tree.ged", folder, {}, stop);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kStopped);

    // Whoever opens the folder next finds one whole database.
    FamilyDatabase database;
    database.Open(folder);
    database.Close();
    const bool committed = k >= static_cast<size_t>(journal - steps.begin());
    EXPECT_EQ(Take(folder), committed ? after : before);
  }

  // The next import does the same for a run stopped before it.
  Restore(folder, before);
  fs::create_directories(folder / "Import.Tmp");
  WriteBytes(folder / "Import.Tmp" / "Indiv2.Dat", "half");
  ImportGedcom(folder / "tree.ged", folder);
  EXPECT_EQ(Take(folder), after);
}

TEST(ImportJournalTest, WhatAStoppedImportLeftIsFinishedOrThrownAway) {
  TempDir dir;
  const fs::path folder = OldDatabase(dir.path());
  const Snapshot before = Take(folder);
  const fs::path staging = folder / "Import.Tmp";

  // Files staged, no journal yet: thrown away, the old database stays.
  fs::create_directories(staging);
  WriteBytes(staging / "Indiv2.Dat", std::string(92 * 5, '\0'));
  FinishInterruptedImport(folder);
  EXPECT_EQ(Take(folder), before);

  // A journal whose files are all staged: each takes its place.
  fs::create_directories(staging);
  WriteBytes(staging / "Private.Ini", "2 private\r\n");
  WriteBytes(staging / "XrefRin.Txt", "@N1@\t1\n");
  WriteBytes(staging / "Journal.Txt", ImportJournalText({{"Private.Ini", 11}, {"XrefRin.Txt", 7}}));
  FamilyDatabase database;
  database.Open(folder);
  EXPECT_EQ(ReadBytes(folder / "Private.Ini"), "2 private\r\n");
  EXPECT_EQ(ReadBytes(folder / "XrefRin.Txt"), "@N1@\t1\n");
  EXPECT_FALSE(fs::exists(staging));

  // A journal that cannot be read, or whose files are not whole: the folder
  // is not opened as it is.
  for (const std::string& journal : {std::string("KINDREX IMPORT JOURNAL\nPrivate.Ini\t11\n"),
                                     ImportJournalText({{"Private.Ini", 99}})}) {
    const std::string kept = ReadBytes(folder / "Private.Ini");
    fs::create_directories(staging);
    WriteBytes(staging / "Private.Ini", "3 private\r\n");
    WriteBytes(staging / "Journal.Txt", journal);
    try {
      database.Open(folder);
      ADD_FAILURE() << "opened";
    } catch (const KindrexError& error) {
      EXPECT_NE(std::string(error.what()).find("that was stopped part-way cannot be finished"),
                std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find("Import the GEDCOM file again."), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(ReadBytes(folder / "Private.Ini"), kept);
    // Importing again replaces every file.
    ImportGedcom(folder / "tree.ged", folder);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(ReadBytes(folder / "Private.Ini").find("3 private"), std::string::npos);
  }
}

TEST(ImportJournalTest, AnImportUnderWayInAnotherProcessIsLeftAlone) {
  TempDir dir;
  const fs::path folder = OldDatabase(dir.path());
  const fs::path staging = folder / "Import.Tmp";
  fs::create_directories(staging);
  WriteBytes(staging / "Indiv2.Dat", "being written");
  // The lock of an import, held through a descriptor of its own.
  const int lock = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

  FamilyDatabase database;
  database.Open(folder);  // the old database is whole while the other stages
  EXPECT_EQ(ReadBytes(staging / "Indiv2.Dat"), "being written");
  try {
    ImportGedcom(folder / "tree.ged", folder);
    ADD_FAILURE() << "imported beside another import";
  } catch (const KindrexError& error) {
    EXPECT_NE(std::string(error.what()).find("Another import into"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(ReadBytes(staging / "Indiv2.Dat"), "being written");
  EXPECT_TRUE(fs::exists(folder / "INDIV2.DAT"));

  ::close(lock);  // the other import ended without its journal
  ImportGedcom(folder / "tree.ged", folder);
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_FALSE(fs::exists(folder / "INDIV2.DAT"));
}

TEST(ImportJournalTest, AJournalNamesOnlyTheFilesOfADatabase) {
  const std::vector<JournalEntry> entries = {{"Indiv2.Dat", 184}, {"ImportedFrom.Txt", 0}};
  EXPECT_EQ(ImportJournalText(entries),
            "KINDREX IMPORT JOURNAL\nIndiv2.Dat\t184\nImportedFrom.Txt\t0\nEND\n");
  EXPECT_EQ(ParseImportJournal(ImportJournalText(entries), "J"), entries);
  EXPECT_EQ(ParseImportJournal("KINDREX IMPORT JOURNAL\r\nName2.Dat\t5\r\nEND", "J"),
            (std::vector<JournalEntry>{{"Name2.Dat", 5}}));
  struct Row {
    std::string text, says;
  };
  const std::vector<Row> rows = {
      {"", "it has no heading"},
      {"KINDREX IMPORT JOURNAL\nIndiv2.Dat\t184\n", "it is not whole"},
      {"KINDREX IMPORT JOURNAL\nEND\n", "it is not whole"},
      {"KINDREX IMPORT JOURNAL\n../../etc/passwd\t1\nEND\n", "line 2 names no file"},
      {"KINDREX IMPORT JOURNAL\nKINDREX.INI\t1\nEND\n", "line 2 names no file"},
      {"KINDREX IMPORT JOURNAL\nIndiv2.Dat 184\nEND\n", "line 2 names no file"},
      {"KINDREX IMPORT JOURNAL\nIndiv2.Dat\t-1\nEND\n", "line 2 has no size"},
      {"KINDREX IMPORT JOURNAL\nIndiv2.Dat\t99999999999999999999\nEND\n", "line 2 has no size"},
      {"KINDREX IMPORT JOURNAL\nIndiv2.Dat\t1\nIndiv2.Dat\t1\nEND\n", "Indiv2.Dat is named twice"},
  };
  for (const Row& row : rows) {
    try {
      ParseImportJournal(row.text, "family/Import.Tmp/Journal.Txt");
      ADD_FAILURE() << row.text << " was taken";
    } catch (const KindrexError& error) {
      EXPECT_NE(std::string(error.what())
                    .find("The import journal family/Import.Tmp/Journal.Txt "
                          "is damaged: " +
                          row.says),
                std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace kindrex
