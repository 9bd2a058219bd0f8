// Tests of the main window's summary of the next book: every line from a
// complete set of settings, and what each line says when its choice is
// missing or points nowhere.
#include "ui/model/next_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database_writer.h"
#include "settings/settings.h"
#include "settings_fixture.h"
#include "test_support.h"

namespace kindrex::ui {
namespace {
namespace fs = std::filesystem;
using kindrex::testing::DefaultSettingsText;
using kindrex::testing::Person;
using kindrex::testing::TempDir;
using kindrex::testing::WithSectionLines;
using kindrex::testing::WriteBytes;

// A family of three (the second with a name of the code page) and the
// settings beside it.
class NextBookTest : public ::testing::Test {
 protected:
  // The persons get RINs 1, 2 and 3 in the order they are added; the third has empty names, which
  // the "(no name), RIN 3" row depends on.
  void SetUp() override {
    DatabaseWriter writer;
    writer.AddPerson(Person("John", "Smith"));
    writer.AddPerson(Person("Anna Maria", "M\x81ller", 'F'));
    writer.AddPerson(Person("", ""));
    writer.Write(family());
  }
  // Both the expected "Family database" text and the DataFileLocation lines are built from this
  // path, so the tests do not depend on where the temporary folder lands.
  fs::path family() const { return data.path() / "family"; }
  std::string Marked() const { return "DataFileLocation=" + family().string() + "/*,3"; }

  // The bundled settings with the record number, the two given lines of
  // [SetPaths], and `changes` (key, value) made to other lines.
  void WriteSettings(const std::string& recordNumber, const std::vector<std::string>& paths,
                     const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    // Each call starts again from the bundled text, so a change made for one row never carries
    // into the next; only the record number varies in [PersonSelection].
    std::string text = WithSectionLines(
        DefaultSettingsText(), kPersonSection,
        {"RecordNumber=" + recordNumber, "StartingSystemNumber=0,1", "IncludeIntroductory=0"});
    // [SetPaths] is replaced whole by `paths`, so the order and marks of its DataFileLocation
    // lines are exactly those given.
    text = WithSectionLines(text, kSetPathsSection, paths);
    // The changes are applied after both sections are replaced, to whichever line starts with the
    // key (keys include their "=").
    for (const auto& [key, value] : changes) SetSettingValue(text, key, value);
    // DescribeNextBook is handed the settings folder and reads KINDREX.INI from it; without this
    // file it gives the single "Settings" line.
    WriteBytes(settings.path() / "KINDREX.INI", text);
  }
  // A label that is missing gives a text no expected value equals, so the EXPECT fails and names
  // the absent label instead of reading past the end of the vector.
  std::string ValueOf(const std::string& label) const {
    for (const NextBookLine& line : DescribeNextBook(settings.path())) {
      if (line.label == label) return line.value;
    }
    return "(no line " + label + ")";
  }

  // Settings and database live in separate folders, so the relative output folder "out" can only
  // resolve against the settings folder.
  TempDir settings;
  TempDir data;
};

TEST_F(NextBookTest, EveryLineOfACompleteChoice) {
  WriteSettings("2", {"OutPutFileLocation=out", "DataFileLocation=/elsewhere/,9", Marked()},
                {{"Location=", "1,Book.txt,LPT1"}, {"Numbering=", "Henry, Modified"}});
  // The count comes from the three persons written in SetUp, and "Goes to" is the relative output
  // folder made absolute under the settings folder, normalised, and joined with the report file
  // name from Location=.
  const std::vector<NextBookLine> expected = {
      {"Family database", family().string() + "/  (3 persons)"},
      {"Starting person", "Anna Maria M\u00fcller, RIN 2"},
      {"Numbering", "Henry, Modified"},
      {"Goes to", (fs::absolute(settings.path()) / "out" / "Book.txt").lexically_normal().string()},
  };
  // Comparing the whole vector also checks the order of the four lines and that no other line
  // appears.
  EXPECT_EQ(DescribeNextBook(settings.path()), expected);
}

TEST_F(NextBookTest, MissingChoicesSayWhereTheyAreMade) {
  struct Row {
    std::string what;
    std::string recordNumber;
    std::vector<std::string> paths;
    std::vector<std::pair<std::string, std::string>> changes;
    std::string label;
    std::string value;
  };
  const std::string unmarked = "DataFileLocation=" + family().string() + "/,3";
  // Each row checks one label only; rows whose choice is missing expect the menu path where that
  // choice is made, and the first two rows share settings to check two labels of one state.
  const std::vector<Row> rows = {
      {"no folder marked",
       "1",
       {"OutPutFileLocation=", unmarked},
       {},
       "Family database",
       "none chosen: Option \u25b8 Set Paths..."},
      {"no folder marked",
       "1",
       {"OutPutFileLocation=", unmarked},
       {},
       "Starting person",
       "chosen after the family database"},
      {"a folder without a database",
       "1",
       {"OutPutFileLocation=", "DataFileLocation=/nowhere/*,4"},
       {},
       "Family database",
       "none in /nowhere/: Option \u25b8 Set Paths..."},
      {"record number 0",
       "0",
       {"OutPutFileLocation=", Marked()},
       {},
       "Starting person",
       "none chosen: File \u25b8 Print..., Select RIN"},
      {"no record number",
       "",
       {"OutPutFileLocation=", Marked()},
       {},
       "Starting person",
       "none chosen: File \u25b8 Print..., Select RIN"},
      {"a RIN past the database",
       "9",
       {"OutPutFileLocation=", Marked()},
       {},
       "Starting person",
       "RIN 9 is not in the family database: File \u25b8 Print..., Select RIN"},
      {"a person without a name",
       "3",
       {"OutPutFileLocation=", Marked()},
       {},
       "Starting person",
       "(no name), RIN 3"},
      {"a numbering not offered",
       "1",
       {"OutPutFileLocation=", Marked()},
       {{"Numbering=", "Registered System"}},
       "Numbering",
       "none chosen: File \u25b8 Print..."},
      {"a printer",
       "1",
       {"OutPutFileLocation=", Marked()},
       {{"Location=", "2,Printout.Rpt,LPT2"}},
       "Goes to",
       "printer port LPT2"},
      {"no report file name",
       "1",
       {"OutPutFileLocation=", Marked()},
       {{"Location=", "1,,LPT1"}},
       "Goes to",
       "no report file named: File \u25b8 Print..."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // KINDREX.INI is rewritten for each row while the database from SetUp stays the same.
    WriteSettings(row.recordNumber, row.paths, row.changes);
    EXPECT_EQ(ValueOf(row.label), row.value);
  }
}

// No settings file is written, so the settings folder holds no KINDREX.INI and the one line must
// name it.
TEST_F(NextBookTest, NoSettingsFileIsOneLineSayingSo) {
  const std::vector<NextBookLine> lines = DescribeNextBook(settings.path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].label, "Settings");
  EXPECT_NE(lines[0].value.find("KINDREX.INI"), std::string::npos) << lines[0].value;
}

// The second argument is the width the text is fitted to; the last two are the terminal's columns
// and rows, which decide the notice.
TEST(NextBookTextTest, AlignedValuesShortenedFoldersAndTheSmallScreenNotice) {
  const std::vector<NextBookLine> lines = {
      {"Family database", "/home/ann/genealogy/old computer/family/  (39 persons)"},
      {"Goes to", "printer port LPT1"}};
  // At 80x24 there is no notice; the values line up after the longest label, its colon and two
  // blanks, and the folder fits whole in 76 columns.
  EXPECT_EQ(NextBookText(lines, 76, 80, 24),
            "The next book\n"
            "  Family database:  /home/ann/genealogy/old computer/family/  (39 persons)\n"
            "  Goes to:          printer port LPT1\n"
            "\n"
            "To make it: File \u25b8 Print..., then Select RIN and Generate Book.");
  // At 60x20 the notice comes first; with 56 columns the folder is too long, so the folders
  // between the first and the last become an ellipsis, and the notice and closing sentence wrap at
  // 56.
  EXPECT_EQ(NextBookText(lines, 56, 60, 20),
            "The terminal is 60x20: make it at least 80x24 to see the\n"
            "dialogs whole.\n"
            "\n"
            "The next book\n"
            "  Family database:  /home/\u2026/family/  (39 persons)\n"
            "  Goes to:          printer port LPT1\n"
            "\n"
            "To make it: File \u25b8 Print..., then Select RIN and\n"
            "Generate Book.");
  // Either side too small gives the notice.
  EXPECT_TRUE(NextBookText(lines, 76, 120, 23).starts_with("The terminal is 120x23"));
  // 79 columns fails although 40 rows is ample: columns and rows are each held to 80 and 24.
  EXPECT_TRUE(NextBookText(lines, 76, 79, 40).starts_with("The terminal is 79x40"));
}

}  // namespace
}  // namespace kindrex::ui
