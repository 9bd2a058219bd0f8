// Tests of the set paths dialog's model: the list entries with the count in
// column 48 and long folders shortened, loading and saving [SetPaths], a
// folder typed by the user, and the breadth-first search for folders that
// hold a family database.
#include "ui/model/set_paths_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/error.h"
#include "settings/settings.h"
#include "settings_fixture.h"
#include "test_support.h"

namespace kindrex::ui {
namespace {
namespace fs = std::filesystem;

using kindrex::testing::DefaultSettingsText;
using kindrex::testing::ReadBytes;
using kindrex::testing::SectionOf;
using kindrex::testing::Spaces;
using kindrex::testing::TempDir;
using kindrex::testing::WithSectionLines;
using kindrex::testing::WriteBytes;

// An Indiv2.Dat (under `name`) of `records` records of 92 bytes in `folder`.
void WriteIndividuals(const fs::path& folder, size_t records,
                      const std::string& name = "Indiv2.Dat") {
  fs::create_directories(folder);
  // Each record is 92 zero bytes, so the file's size alone fixes the record count the search and
  // the check read.
  WriteBytes(folder / name, std::string(records * 92, '\0'));
}

TEST(SetPathsListEntryTest, CountEndsInColumn48AndALongFolderIsShortenedInTheMiddle) {
  struct Row {
    std::string folder, count, entry;
  };
  // At 47 columns this folder leaves no room before a count ending in column 48. The first
  // shortening that fits drops ann/ and genealogy/, giving 35 columns, which leaves 8 blanks
  // before the 5-digit count.
  const std::string longFolder = "/home/ann/genealogy/old computer/family data/x/";  // 47
  // Each entry is 52 columns wide. For example, 17 folder columns plus 27 blanks plus "1234" ends
  // the count at column 48, and 4 blanks follow. An empty count fills the rest with blanks.
  const std::vector<Row> rows = {
      {"/home/ann/family/", "1234", "/home/ann/family/" + Spaces(27) + "1234" + Spaces(4)},
      {"/home/ann/my family/", "9", "/home/ann/my family/" + Spaces(27) + "9" + Spaces(4)},
      {"/data/2019/", "12", "/data/2019/" + Spaces(35) + "12" + Spaces(4)},
      {"/", "", "/" + Spaces(51)},
      // No room before the count: the folder keeps its start and its end.
      {longFolder, "65535",
       "/home/\u2026/old computer/family data/x/" + Spaces(8) + "65535" + Spaces(4)},
      // Columns are characters, not bytes.
      {"/home/Jos\u00E9/", "7", "/home/Jos\u00E9/" + Spaces(36) + "7" + Spaces(4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder);
    const std::string entry = MakeListEntry(row.folder, row.count);
    EXPECT_EQ(entry, row.entry);
    // DecodeUtf8 counts code points, so é (two bytes) and … (three bytes) each take one column.
    EXPECT_EQ(DecodeUtf8(entry).size(), kListEntryWidth);
  }
}

TEST(ShortenPathTest, KeepsTheFirstFolderAndTheEnd) {
  struct Row {
    std::string path;
    std::size_t columns;
    std::string shortened;
  };
  const std::string deep = "/home/ann/genealogy/old computer/family data/";  // 45 columns
  // Whole inner folders go first, replaced by one …, for example 44 columns drops ann/ to leave
  // 43. Below 20 columns even /home/ goes, giving "…/family data/" in 14. When the last name alone
  // is too long, as at 6 columns, only its trailing characters are kept.
  const std::vector<Row> rows = {
      {deep, 45, deep},
      {deep, 44, "/home/\u2026/genealogy/old computer/family data/"},
      {deep, 33, "/home/\u2026/old computer/family data/"},
      {deep, 32, "/home/\u2026/family data/"},
      {deep, 20, "/home/\u2026/family data/"},
      {deep, 15, "\u2026/family data/"},
      {deep, 6, "\u2026data/"},
      {"/home/ann/Book.txt", 16, "/home/\u2026/Book.txt"},
      {"/home/ann/Book.txt", 15, "\u2026/Book.txt"},
      {"/home/\u00E9t\u00E9/x/y/", 14, "/home/\u00E9t\u00E9/x/y/"},
      {"/home/\u00E9t\u00E9/x/y/", 13, "/home/\u2026/x/y/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + " in " + std::to_string(row.columns));
    const std::string shortened = ShortenPath(row.path, row.columns);
    EXPECT_EQ(shortened, row.shortened);
    // A shortened path never takes more columns than it is given.
    EXPECT_LE(DecodeUtf8(shortened).size(), row.columns);
  }
}

// The settings file lives in its own folder, apart from the folder the search walks, so the search
// never meets KINDREX.INI.
class SetPathsModelTest : public ::testing::Test {
 protected:
  void WriteSection(const std::vector<std::string>& lines) {
    WriteBytes(dir() / "KINDREX.INI",
               WithSectionLines(DefaultSettingsText(), kSetPathsSection, lines));
  }
  const fs::path& dir() const { return settings.path(); }

  TempDir settings;
  TempDir drive;
  SetPathsModel model;
};

TEST_F(SetPathsModelTest, LoadSelectsTheMarkedEntry) {
  // A * after a folder marks it, and the number after the comma is its count. The trailing empty
  // line shows as an all-blank entry of the full 52 columns.
  WriteSection({"OutPutFileLocation=/home/ann/Books/", "DataFileLocation=/data/a/,10",
                "DataFileLocation=/data/my family/*,1234", "DataFileLocation=/data/c/*,5", ""});
  model.Load(dir());
  EXPECT_EQ(model.outputFolder, "/home/ann/Books/");
  EXPECT_EQ(model.entries(),
            (std::vector<std::string>{MakeListEntry("/data/a/", "10"),
                                      MakeListEntry("/data/my family/", "1234"),
                                      MakeListEntry("/data/c/", "5"), Spaces(52)}));
  // Two lines carry a mark, and the first of them is the one selected.
  EXPECT_EQ(model.selected(), 1u);  // the first marked line

  WriteSection(
      {"OutPutFileLocation=", "DataFileLocation=/data/a/,10", "DataFileLocation=/data/b/,20"});
  model.Load(dir());
  EXPECT_EQ(model.selected(), 0u);  // none marked: the first entry

  WriteSection({"OutPutFileLocation="});
  model.Load(dir());
  // A section with no DataFileLocation lines gives an empty list and no selection at all.
  EXPECT_TRUE(model.entries().empty());
  EXPECT_FALSE(model.selected().has_value());

  WriteBytes(dir() / "KINDREX.INI", "[PersonSelection]\r\nRecordNumber=1\r\n");
  // A file without [SetPaths] is refused with an error rather than read as defaults.
  EXPECT_THROW(model.Load(dir()), KindrexError);
}

TEST_F(SetPathsModelTest, OkSavesTheOutputFolderAsTypedAndMarksTheSelectedEntry) {
  WriteSection({"OutPutFileLocation=/old/", "DataFileLocation=/data/a/*,10",
                "DataFileLocation=/data/my family/,1234", ""});
  model.Load(dir());
  model.outputFolder = "/home/ann/My Books/";
  // Selecting index 1 moves the mark, so Save takes the * off /data/a/ and puts it on /data/my
  // family/.
  model.Select(1);
  model.Save(dir());
  EXPECT_EQ(SectionOf(dir(), kSetPathsSection),
            (std::vector<std::string>{"OutPutFileLocation=/home/ann/My Books/",
                                      "DataFileLocation=/data/a/,10",
                                      "DataFileLocation=/data/my family/*,1234"}));
  // [SetPaths] is the last section: the file ends with its last line.
  const std::string text = ReadBytes(dir() / "KINDREX.INI");
  // Because [SetPaths] is the last section, no blank line follows its last line when it is written
  // back.
  EXPECT_TRUE(text.ends_with("\r\nDataFileLocation=/data/my family/*,1234\r\n"));

  SetPathsModel reopened;
  reopened.Load(dir());
  EXPECT_EQ(reopened.selected(), 1u);
  EXPECT_EQ(reopened.outputFolder, "/home/ann/My Books/");
}

TEST_F(SetPathsModelTest, SearchWalksBreadthFirstAndListsFoldersWithTwoRecordsOrMore) {
  const fs::path root = drive.path();
  // Each listed count is the record count minus one: 3 records show as 2, 10 as 9, 11 as 10 and 2
  // as 1. A folder with 1 record counts 0 and is left out.
  WriteIndividuals(root, 3);                          // the root itself: 2 individuals
  WriteIndividuals(root / "b" / "deep", 11);          // level 2
  WriteIndividuals(root / "a", 10);                   // level 1: 9 individuals
  WriteIndividuals(root / "c", 1);                    // one record: not listed
  WriteIndividuals(root / "d d", 5, "INDIV2.DAT");    // any letter case, blanks in the name
  WriteIndividuals(root / ".hidden", 5);              // hidden folders are not searched
  WriteIndividuals(root / "a" / "x" / "y" / "z", 2);  // level 4
  fs::create_directories(root / "b" / "empty");
  fs::create_directory_symlink(root / "a", root / "link");  // links are not followed

  std::vector<std::string> searched;
  const std::vector<FoundDataFolder> found =
      FindDataFolders(root, [&searched](const std::string& folder) {
        searched.push_back(folder);
        return true;
      });

  const std::string r = root.string() + "/";
  // Results come level by level, and by name within a level. The hidden folder and the folder that
  // the symlink points to through link never appear.
  EXPECT_EQ(found,
            (std::vector<FoundDataFolder>{
                {r, 2}, {r + "a/", 9}, {r + "d d/", 4}, {r + "b/deep/", 10}, {r + "a/x/y/z/", 1}}));
  // Every visited folder is reported, including ones without a database such as b/ and b/empty/.
  // Neither .hidden nor link is visited.
  EXPECT_EQ(searched, (std::vector<std::string>{r, r + "a/", r + "b/", r + "c/", r + "d d/",
                                                r + "a/x/", r + "b/deep/", r + "b/empty/",
                                                r + "a/x/y/", r + "a/x/y/z/"}));
}

TEST_F(SetPathsModelTest, SearchAddsTheNewFoldersAndKeepsTheListAndTheMark) {
  WriteIndividuals(drive.path() / "family", 10);
  WriteIndividuals(drive.path() / "other", 4);
  const std::string r = drive.path().string() + "/";
  WriteSection({"OutPutFileLocation=/home/ann/Books/", "DataFileLocation=/gone/,77",
                "DataFileLocation=" + r + "family/*,9"});
  const std::string before = ReadBytes(dir() / "KINDREX.INI");
  model.Load(dir());
  // Search returns the number of folders newly added. family/ is already listed, so only other/
  // counts, and the missing /gone/ entry stays.
  EXPECT_EQ(model.Search(drive.path(), nullptr), 1u);

  EXPECT_EQ(model.entries(), (std::vector<std::string>{MakeListEntry("/gone/", "77"),
                                                       MakeListEntry(r + "family/", "9"),
                                                       MakeListEntry(r + "other/", "3")}));
  // The marked entry keeps both its mark and its count of 9.
  EXPECT_EQ(model.selected(), 1u);
  // Nothing is saved until Ok.
  EXPECT_EQ(ReadBytes(dir() / "KINDREX.INI"), before);
  model.Save(dir());
  EXPECT_EQ(SectionOf(dir(), kSetPathsSection),
            (std::vector<std::string>{
                "OutPutFileLocation=/home/ann/Books/", "DataFileLocation=/gone/,77",
                "DataFileLocation=" + r + "family/*,9", "DataFileLocation=" + r + "other/,3"}));

  // A search of an empty list selects the first folder found; one stopped
  // after its first folder keeps what it found there.
  WriteSection({"OutPutFileLocation="});
  model.Load(dir());
  WriteIndividuals(drive.path(), 3);
  int calls = 0;
  // The first call returns true and the second returns false, so the search stops after the root.
  // The root's 3 records are kept as one entry with count 2, and family/ and other/ are never
  // reached.
  EXPECT_EQ(model.Search(drive.path(), [&calls](const std::string&) { return ++calls < 2; }), 1u);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(model.entries(), std::vector<std::string>{MakeListEntry(r, "2")});
  // With an empty list before the search, the first folder found becomes the selection.
  EXPECT_EQ(model.selected(), 0u);
}

TEST_F(SetPathsModelTest, ATypedFolderIsCheckedForTheFourDatabaseFiles) {
  const fs::path family = drive.path() / "family";
  WriteIndividuals(family, 10, "INDIV2.DAT");
  // File names are matched in any letter case, as with INDIV2.DAT and notes2.dat.
  for (const char* name : {"Marr2.Dat", "Name2.Dat", "notes2.dat"}) WriteBytes(family / name, "");
  const std::string shown = family.string() + "/";

  // Absolute, relative to the settings folder, with or without its slash.
  EXPECT_EQ(CheckDataFolder(dir(), family.string()), (FoundDataFolder{shown, 9}));
  EXPECT_EQ(CheckDataFolder(drive.path(), "family/ "), (FoundDataFolder{shown, 9}));
  EXPECT_EQ(CheckDataFolder(drive.path() / "family", "../family/./"), (FoundDataFolder{shown, 9}));

  struct Row {
    std::string what;
    std::function<void()> change;
    std::string message;
  };
  // Each change builds on the state left by the row before, so the rows must run in this order.
  const std::vector<Row> rows = {
      {"two files missing",
       [&] {
         fs::remove(family / "Name2.Dat");
         fs::remove(family / "notes2.dat");
       },
       shown + " holds no whole family database: Name2.Dat and Notes2.Dat are missing. A "
               "family database is the four files Indiv2.Dat, Marr2.Dat, Name2.Dat and "
               "Notes2.Dat."},
      {"no persons",
       [&] {
         WriteBytes(family / "Name2.Dat", "");
         WriteBytes(family / "Notes2.Dat", "");
         // A single record counts as zero persons, so the four files are all present and the
         // database still has no persons.
         WriteBytes(family / "INDIV2.DAT", std::string(92, '\0'));
       },
       shown + " holds a family database without persons."},
      {"none of the files",
       [&] {
         for (const auto& file : fs::directory_iterator(family)) fs::remove(file.path());
       },
       shown + " holds no family database: none of its four files Indiv2.Dat, Marr2.Dat, "
               "Name2.Dat and Notes2.Dat is there."},
      {"no folder", [&] { fs::remove_all(family); }, "There is no folder " + shown + "."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.change();
    try {
      CheckDataFolder(dir(), family.string());
      ADD_FAILURE() << "no error";
    } catch (const KindrexError& error) {
      EXPECT_EQ(std::string(error.what()), row.message);
    }
  }
  // Input that is only blanks is refused as well.
  EXPECT_THROW(CheckDataFolder(dir(), "  "), KindrexError);
}

TEST_F(SetPathsModelTest, AFolderAddedTwiceIsListedOnce) {
  WriteSection({"OutPutFileLocation=", "DataFileLocation=/data/a/*,10"});
  model.Load(dir());
  // AddFolder returns the index of the entry. A folder already listed is not added again and gets
  // its existing index back.
  EXPECT_EQ(model.AddFolder({"/data/b/", 5}), 1u);
  EXPECT_EQ(model.AddFolder({"/data/a/", 10}), 0u);
  EXPECT_EQ(model.entries().size(), 2u);
  // Adding a folder leaves the selection where it was.
  EXPECT_EQ(model.selected(), 0u);
}

}  // namespace
}  // namespace kindrex::ui
