// Tests of the data folder lines of [SetPaths]: reading a line from its
// right end, writing it back, the line in use, and selecting a folder.
#include "settings/data_folder.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/error.h"
#include "settings/settings.h"
#include "ui/settings_fixture.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::DefaultSettingsText;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Parse works from the right end: first a trailing count after a comma, then an optional *, and
// the rest is the folder. So a comma, * or = inside the folder stays in its name: /data/x,12/,5
// gives the folder /data/x,12/ with a count of 5.
TEST(DataFileLocationTest, ReadsTheLineFromItsRightEnd) {
  // A count too large for long is clamped to this maximum, while one that is not a number gives no
  // count at all.
  constexpr long kMax = std::numeric_limits<long>::max();
  struct Case {
    std::string value;
    DataFileLocation expected;
  };
  const std::vector<Case> cases = {
      {"/home/ann/family/*,12", {"/home/ann/family/", true, 12}},
      {"/home/ann/family/,12", {"/home/ann/family/", false, 12}},
      // A "*", "," or "=" inside the folder name is part of the name.
      {"/data/a*b/*,3", {"/data/a*b/", true, 3}},
      {"/data/a*b/,3", {"/data/a*b/", false, 3}},
      {"/data/star*/*,4", {"/data/star*/", true, 4}},
      {"/data/star*/,4", {"/data/star*/", false, 4}},
      {"/data/Smith, John/*,7", {"/data/Smith, John/", true, 7}},
      {"/data/x,12/,5", {"/data/x,12/", false, 5}},
      {"/data/k=v/*,1", {"/data/k=v/", true, 1}},
      {"/data/my family/*,1234", {"/data/my family/", true, 1234}},
      {"/data/Müller/Familie/*,2", {"/data/Müller/Familie/", true, 2}},
      // Lines of old files: folders ending in "\", lines without a count.
      {"C:\\FAMILY\\*,1234", {"C:\\FAMILY\\", true, 1234}},
      {"C:\\FAMILY\\*", {"C:\\FAMILY\\", true, std::nullopt}},
      {"C:\\FAMILY\\", {"C:\\FAMILY\\", false, std::nullopt}},
      {"C:\\A,B\\*", {"C:\\A,B\\", true, std::nullopt}},
      {"/a,b/", {"/a,b/", false, std::nullopt}},
      // Counts with blanks, a sign, none at all, not a number, too long.
      {"/a/*, 12 ", {"/a/", true, 12}},
      {"/a/,-3", {"/a/", false, -3}},
      {"/a/*,", {"/a/", true, std::nullopt}},
      {"/a/*,abc", {"/a/", true, std::nullopt}},
      {"/a/,99999999999999999999999", {"/a/", false, kMax}},
      {"*,5", {"", true, 5}},
      {"", {"", false, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const DataFileLocation parsed = DataFileLocation::Parse(c.value);
    EXPECT_EQ(parsed.folder, c.expected.folder);
    EXPECT_EQ(parsed.marked, c.expected.marked);
    EXPECT_EQ(parsed.individuals, c.expected.individuals);
    // Written back, the line reads the same.
    EXPECT_EQ(DataFileLocation::Parse(parsed.Text()), parsed) << parsed.Text();
  }
}

// Folder names as the programs write them (absolute, ending in "/") go
// through a settings file and come back whole, marked or not.
TEST(DataFileLocationTest, EveryFolderNameComesBackFromTheSettingsFile) {
  // The names are absolute folders ending in /, containing *, commas, =, blanks and non-ASCII
  // letters, plus one that holds an old-style path with *,12 inside.
  const std::vector<std::string> folders = {
      "/data/a*b/",
      "/data/star*/",
      "/data/*/",
      "/data/a*,2/",
      "/data/x,1/",
      "/data/,/",
      "/data/k=v/",
      "/data/=/",
      "/data/my family/",
      "/data/trailing blank /",
      "/data/Müller/Familie/",
      "/data/日本/",
      "/data/C:\\old\\*,12/",
  };
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    for (const bool marked : {false, true}) {
      // Each name is checked three ways. Text must read back through Parse; the full Line must
      // read back from a settings file after another DataFileLocation line; and MarkedDataFolder
      // must give the folder only when the line is marked.
      const DataFileLocation location{folder, marked, 42};
      EXPECT_EQ(DataFileLocation::Parse(location.Text()), location);
      const std::string text =
          DefaultSettingsText() + "DataFileLocation=/other/,3\r\n" + location.Line() + "\r\n";
      const DataFolderLines lines = DataFolderLines::Read(text);
      ASSERT_EQ(lines.locations.size(), 2u);
      EXPECT_EQ(lines.locations[1], location);
      EXPECT_EQ(MarkedDataFolder(text), marked ? std::optional<std::string>(folder) : std::nullopt);
    }
  }
  // A name with a line end cannot stand on a line: refused, not written.
  for (const char* name : {"/data/two\nlines/", "/data/cr\r/"}) {
    EXPECT_THROW(DataFileLocation({name, true, 1}).Text(), KindrexError);
  }
}

// A DataFileLocation= inside the Title value and the indented line are not counted, while lines
// ending in LF and in CRLF both are.
TEST(DataFolderLinesTest, TheLineInUseIsTheFirstMarkedLineOfTheFile) {
  const std::string text =
      "[PageFormat]\r\nTitle=DataFileLocation=/in/a/value/*,9\r\n\r\n"
      "[SetPaths]\r\nOutPutFileLocation=\r\n"
      "DataFileLocation=/one/,5\nDataFileLocation=/two*/*,7\r\nDataFileLocation=/three/*,8\r\n"
      " DataFileLocation=/indented/*,1\r\n";
  const DataFolderLines lines = DataFolderLines::Read(text);
  ASSERT_EQ(lines.locations.size(), 3u);
  EXPECT_EQ(lines.locations[0], (DataFileLocation{"/one/", false, 5}));
  EXPECT_EQ(lines.selected, 1u);
  EXPECT_EQ(lines.Selected()->folder, "/two*/");
  // A relative folder is resolved against the given directory, and a text whose only line is
  // unmarked gives no folder.
  EXPECT_EQ(SelectedDataFolder("/work", text), fs::path("/two*/"));
  EXPECT_EQ(SelectedDataFolder("/work", "DataFileLocation=family/*,2\r\n"),
            fs::path("/work/family/"));
  EXPECT_EQ(SelectedDataFolder("/work", "DataFileLocation=/a/,2\r\n"), std::nullopt);
}

TEST(SelectDataFolderTest, TheChosenFolderIsMarkedAndTheOthersStayListed) {
  // Takes the default settings up to [SetPaths], so each case differs only within that section.
  const std::string head =
      DefaultSettingsText().substr(0, DefaultSettingsText().find("[SetPaths]"));
  struct Case {
    const char* name;
    std::string setPaths;  // the lines after "[SetPaths]"
    std::string expected;
  };
  // In each case the chosen folder is appended last and marked, even when passed unmarked. Other
  // lines lose their *, an old line without a count keeps a bare trailing comma, a line for the
  // same folder is dropped, and a missing OutPutFileLocation line is added.
  const std::vector<Case> cases = {
      {"no folder yet", "OutPutFileLocation=/books/\r\n",
       "OutPutFileLocation=/books/\r\nDataFileLocation=/new,*/*,2\r\n"},
      {"others lose their mark",
       "OutPutFileLocation=\r\nDataFileLocation=/a*b/*,3\r\nDataFileLocation=C:\\OLD\\*\r\n",
       "OutPutFileLocation=\r\nDataFileLocation=/a*b/,3\r\nDataFileLocation=C:\\OLD\\,\r\n"
       "DataFileLocation=/new,*/*,2\r\n"},
      {"the same folder's old line goes",
       "OutPutFileLocation=\r\nDataFileLocation=/new,*/,1\r\nDataFileLocation=/b/*,4\r\n",
       "OutPutFileLocation=\r\nDataFileLocation=/b/,4\r\nDataFileLocation=/new,*/*,2\r\n"},
      {"no output line", "DataFileLocation=/b/*,4\r\n",
       "OutPutFileLocation=\r\nDataFileLocation=/b/,4\r\nDataFileLocation=/new,*/*,2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = head + "[SetPaths]\r\n" + c.setPaths;
    const std::string selected = WithSelectedDataFolder(text, {"/new,*/", false, 2});
    EXPECT_EQ(selected, head + "[SetPaths]\r\n" + c.expected);
    EXPECT_EQ(MarkedDataFolder(selected), "/new,*/");
  }
  // Text with no [SetPaths] section is refused.
  EXPECT_THROW(WithSelectedDataFolder(head, {"/new/", true, 2}), KindrexError);

  // In the settings file, through its rewrite.
  TempDir dir;
  WriteBytes(dir.path() / "KINDREX.INI", head + "[SetPaths]\r\n" + cases[1].setPaths);
  // Through the file, the same rewrite is written to disk; when the rewrite is refused, the file
  // keeps its old bytes.
  SelectDataFolderInSettings(dir.path(), {"/new,*/", true, 2});
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), head + "[SetPaths]\r\n" + cases[1].expected);
  WriteBytes(dir.path() / "KINDREX.INI", head);
  EXPECT_THROW(SelectDataFolderInSettings(dir.path(), {"/new/", true, 2}), KindrexError);
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), head);
}

}  // namespace
}  // namespace kindrex
