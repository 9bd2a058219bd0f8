// Tests of the set paths dialog's model: the list entries with the count in
// column 48, loading and saving [SetPaths], and the breadth-first search for
// folders that hold a family database.
#include "ui/model/set_paths_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  WriteBytes(folder / name, std::string(records * 92, '\0'));
}

TEST(SetPathsListEntryTest, CountEndsInColumn48AndTheFolderIsEverythingBeforeIt) {
  struct Row {
    std::string folder, count, entry;
  };
  const std::string longFolder = "/home/ann/genealogy/old computer/family data/x/";  // 47
  const std::vector<Row> rows = {
      {"/home/ann/family/", "1234", "/home/ann/family/" + Spaces(27) + "1234" + Spaces(4)},
      {"/home/ann/my family/", "9", "/home/ann/my family/" + Spaces(27) + "9" + Spaces(4)},
      {"/data/2019/", "12", "/data/2019/" + Spaces(35) + "12" + Spaces(4)},
      {"/", "", "/" + Spaces(51)},
      // No room before the count: it follows the folder after one blank.
      {longFolder, "65535", longFolder + " 65535"},
      // Columns are characters, not bytes.
      {"/home/Jos\u00E9/", "7", "/home/Jos\u00E9/" + Spaces(36) + "7" + Spaces(4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder);
    const std::string entry = MakeListEntry(row.folder, row.count);
    EXPECT_EQ(entry, row.entry);
    EXPECT_GE(DecodeUtf8(entry).size(), kListEntryWidth);
    const ListEntryParts parts = SplitListEntry(entry);
    EXPECT_EQ(parts.folder, row.folder);
    EXPECT_EQ(parts.count, row.count.empty() ? 0 : std::stol(row.count));
  }
  EXPECT_EQ(SplitListEntry(Spaces(52)).folder, "");
}

TEST(SetPathsProgressTest, FolderAndDotsCutOrPaddedTo47Characters) {
  EXPECT_EQ(ProgressText("/home/"), "/home/ ..." + Spaces(37));
  const std::string deep = "/" + std::string(60, 'a') + "/";
  EXPECT_EQ(ProgressText(deep), "/" + std::string(46, 'a'));
  EXPECT_EQ(DecodeUtf8(ProgressText("/\u00E9t\u00E9/")).size(), kProgressWidth);
}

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
  WriteSection({"OutPutFileLocation=/home/ann/Books/", "DataFileLocation=/data/a/,10",
                "DataFileLocation=/data/my family/*,1234", "DataFileLocation=/data/c/*,5", ""});
  model.Load(dir());
  EXPECT_EQ(model.outputFolder, "/home/ann/Books/");
  EXPECT_EQ(model.entries(),
            (std::vector<std::string>{MakeListEntry("/data/a/", "10"),
                                      MakeListEntry("/data/my family/", "1234"),
                                      MakeListEntry("/data/c/", "5"), Spaces(52)}));
  EXPECT_EQ(model.selected(), 1u);  // the first marked line

  WriteSection(
      {"OutPutFileLocation=", "DataFileLocation=/data/a/,10", "DataFileLocation=/data/b/,20"});
  model.Load(dir());
  EXPECT_EQ(model.selected(), 0u);  // none marked: the first entry

  WriteSection({"OutPutFileLocation="});
  model.Load(dir());
  EXPECT_TRUE(model.entries().empty());
  EXPECT_FALSE(model.selected().has_value());

  WriteBytes(dir() / "KINDREX.INI", "[PersonSelection]\r\nRecordNumber=1\r\n");
  EXPECT_THROW(model.Load(dir()), KindrexError);
}

TEST_F(SetPathsModelTest, OkSavesTheOutputFolderAsTypedAndMarksTheSelectedEntry) {
  WriteSection({"OutPutFileLocation=/old/", "DataFileLocation=/data/a/*,10",
                "DataFileLocation=/data/my family/,1234", ""});
  model.Load(dir());
  model.outputFolder = "/home/ann/My Books/";
  model.Select(1);
  model.Save(dir());
  EXPECT_EQ(SectionOf(dir(), kSetPathsSection),
            (std::vector<std::string>{"OutPutFileLocation=/home/ann/My Books/",
                                      "DataFileLocation=/data/a/,10",
                                      "DataFileLocation=/data/my family/*,1234"}));
  // [SetPaths] is the last section: the file ends with its last line.
  const std::string text = ReadBytes(dir() / "KINDREX.INI");
  EXPECT_TRUE(text.ends_with("\r\nDataFileLocation=/data/my family/*,1234\r\n"));

  SetPathsModel reopened;
  reopened.Load(dir());
  EXPECT_EQ(reopened.selected(), 1u);
  EXPECT_EQ(reopened.outputFolder, "/home/ann/My Books/");
}

TEST_F(SetPathsModelTest, SearchWalksBreadthFirstAndListsFoldersWithTwoRecordsOrMore) {
  const fs::path root = drive.path();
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
      FindDataFolders(root, [&searched](const std::string& folder) { searched.push_back(folder); });

  const std::string r = root.string() + "/";
  EXPECT_EQ(found,
            (std::vector<FoundDataFolder>{
                {r, 2}, {r + "a/", 9}, {r + "d d/", 4}, {r + "b/deep/", 10}, {r + "a/x/y/z/", 1}}));
  EXPECT_EQ(searched, (std::vector<std::string>{r, r + "a/", r + "b/", r + "c/", r + "d d/",
                                                r + "a/x/", r + "b/deep/", r + "b/empty/",
                                                r + "a/x/y/", r + "a/x/y/z/"}));
}

TEST_F(SetPathsModelTest, SearchRewritesTheSectionAndKeepsTheOutputLine) {
  WriteIndividuals(drive.path() / "family", 10);
  WriteIndividuals(drive.path() / "other", 4);
  WriteSection({"OutPutFileLocation=/home/ann/Books/", "DataFileLocation=/gone/*,77"});
  model.Load(dir());
  model.outputFolder = "/typed/but/not/saved/";
  model.Search(dir(), drive.path(), nullptr);

  const std::string r = drive.path().string() + "/";
  EXPECT_EQ(SectionOf(dir(), kSetPathsSection),
            (std::vector<std::string>{"OutPutFileLocation=/home/ann/Books/",
                                      "DataFileLocation=" + r + "family/,9",
                                      "DataFileLocation=" + r + "other/,3"}));
  EXPECT_EQ(model.entries(), (std::vector<std::string>{MakeListEntry(r + "family/", "9"),
                                                       MakeListEntry(r + "other/", "3")}));
  EXPECT_EQ(model.selected(), 0u);
  EXPECT_EQ(model.outputFolder, "/typed/but/not/saved/");

  // Nothing found: an empty list, and the section keeps only its output line.
  fs::remove_all(drive.path() / "family");
  fs::remove_all(drive.path() / "other");
  model.Search(dir(), drive.path(), nullptr);
  EXPECT_TRUE(model.entries().empty());
  EXPECT_FALSE(model.selected().has_value());
  EXPECT_EQ(SectionOf(dir(), kSetPathsSection),
            std::vector<std::string>{"OutPutFileLocation=/home/ann/Books/"});
}

TEST(MountPointTest, IsTheHighestAncestorOnTheSameDevice) {
  TempDir temp;
  const fs::path mount = MountPointOf(temp.path());
  struct stat own {
  }, top{}, above{};
  ASSERT_EQ(::stat(temp.path().c_str(), &own), 0);
  ASSERT_EQ(::stat(mount.c_str(), &top), 0);
  EXPECT_EQ(own.st_dev, top.st_dev);
  const fs::path canonical = fs::canonical(temp.path());
  EXPECT_EQ(canonical.string().rfind(mount.string(), 0), 0u);
  if (mount.has_relative_path()) {
    ASSERT_EQ(::stat(mount.parent_path().c_str(), &above), 0);
    EXPECT_NE(above.st_dev, top.st_dev);
  }
}

}  // namespace
}  // namespace kindrex::ui
