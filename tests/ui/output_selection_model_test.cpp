// Tests of the output selection dialog's model: positional loading of
// [OutPutSelection], the enabling rules, the tag list of TAGS.INI with its
// marks and "&Add TAG", and the section that "Select RIN" writes.
#include "ui/model/output_selection_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
using kindrex::testing::TempDir;
using kindrex::testing::WithSectionLines;
using kindrex::testing::WriteBytes;

// Three tags in sorted order with CRLF line ends; the AddTag tests compare the rewritten file byte
// for byte against this layout.
const std::string kTags = "[Tags]\r\nTag=BIRTH\r\nTag=CENSUS\r\nTag=DEATH\r\n";

// The section as the bundled settings file holds it, with some lines replaced
// (by position).
std::vector<std::string> DefaultSection() {
  // The tests change lines by index into these 18: 0 is Location, 1 Notes, 2 Numbering, 3 and 4
  // the child printing lines, 5 NumberofGenerations, 11 SelectStartingPageNumber, 14 TagSetting
  // and 16 TAGS.
  return {"Location=1,Printout.Rpt,LPT1",
          "Notes=3",
          "Numbering=Modified Registered System",
          "ChildPrintingCondensed=0",
          "ChildPrintingIndented=0",
          "NumberofGenerations=0,999",
          "PageBreakAfterEachGeneration=0",
          "BlankLineBetweenNotes=0",
          "PrintonBothSidesofthePaper=0",
          "EndofLineIndividuals=0",
          "IncludePrintControlCodes=0",
          "SelectStartingPageNumber=0,",
          "TAGwith!=0",
          "TAGwithout!=0",
          "TagSetting=9",
          "ReturnAfterEachTAG=0",
          "TAGS=",
          "LineContinuation=All the Time"};
}

// One temporary folder holds both KINDREX.INI and TAGS.INI, and one model is loaded again and
// again within a test, so each Load must replace all earlier state.
class OutputSelectionModelTest : public ::testing::Test {
 protected:
  // Writes the settings file with the section's lines and TAGS.INI, then loads.
  void LoadWith(const std::vector<std::string>& section, const std::string& tags = kTags) {
    // Only [OutPutSelection] is replaced; the other sections stay as bundled, which the save test
    // compares against.
    WriteBytes(dir() / "KINDREX.INI",
               WithSectionLines(DefaultSettingsText(), kOutputSection, section));
    // An empty `tags` writes no TAGS.INI and leaves any existing one in place, so tests that need
    // the file absent remove it first.
    if (!tags.empty()) WriteBytes(dir() / "TAGS.INI", tags);
    model.Load(dir());
  }
  // The default section with line `position` replaced.
  void LoadWithLine(size_t position, const std::string& line) {
    std::vector<std::string> section = DefaultSection();
    // `position` is not checked; it must be below the 18 lines of DefaultSection.
    section[position] = line;
    LoadWith(section);
  }
  const fs::path& dir() const { return temp.path(); }

  TempDir temp;
  OutputSelectionModel model;
};

TEST_F(OutputSelectionModelTest, LoadFillsEveryControlByPositionAndSaveWritesItBack) {
  // Keys are not read: a section whose keys are misspelt still loads by position.
  const std::vector<std::string> section = {"Location=2,Book.Txt,LPT3",
                                            "Notes=5",
                                            "Numbering=Henry, Mormem",
                                            "ChildPrintingCondensed=1",
                                            "X=2",
                                            "NumberofGenerations=1,12",
                                            "PageBreakAfterEachGeneration=1",
                                            "BlankLineBetweenNotes=1",
                                            "PrintonBothSidesofthePaper=1",
                                            "EndofLineIndividuals=1",
                                            "IncludePrintControlCodes=1",
                                            "SelectStartingPageNumber=1,40",
                                            "TAGwith!=1",
                                            "TAGwithout!=2",
                                            "TagSetting=8",
                                            "ReturnAfterEachTAG=1",
                                            "TAGS=DEATH,BIRTH",
                                            "LineContinuation=All the Time"};
  LoadWith(section);

  // Location's first field 2 selects the printer, and port LPT3 becomes index 2, counting LPT1 as
  // 0.
  EXPECT_EQ(model.location(), LocationOption::kPrinter);
  EXPECT_EQ(model.reportFileName, "Book.Txt");
  EXPECT_EQ(model.portIndex, 2u);
  // Across these tests Notes=3 gives none, 4 both, 5 internal and 6 external; other numbers fall
  // back to none.
  EXPECT_EQ(model.notes(), NotesOption::kInternal);
  EXPECT_EQ(model.numberingIndex, 1u);
  EXPECT_EQ(model.childCondensed, 1);
  EXPECT_EQ(model.childIndented, 2);
  // The first field of NumberofGenerations is the choice; the second is kept as text for the limit
  // box.
  EXPECT_EQ(model.numberOfGenerations(), 1);
  EXPECT_EQ(model.generationLimit, "12");
  EXPECT_EQ(model.pageBreakAfterEachGeneration, 1);
  EXPECT_EQ(model.blankLineBetweenNotes, 1);
  EXPECT_EQ(model.printOnBothSides, 1);
  EXPECT_EQ(model.endOfLineIndividuals, 1);
  EXPECT_EQ(model.includePrintControlCodes, 1);
  EXPECT_EQ(model.tagWithMark, 1);
  EXPECT_EQ(model.tagWithoutMark, 2);
  // TagSetting 7, 8 and 9 give remove description, remove mark and leave all; 6 and 10 are out of
  // range.
  EXPECT_EQ(model.tagSetting(), TagSettingOption::kRemoveMark);
  EXPECT_EQ(model.returnAfterEachTag, 1);
  // Entries follow the order of TAGS.INI, not of TAGS=; a name listed in TAGS= gets the byte 0xFB
  // and a blank in front, any other two blanks.
  EXPECT_EQ(model.tagEntries(), (std::vector<std::string>{"\xFB BIRTH", "  CENSUS", "\xFB DEATH"}));
  EXPECT_EQ(model.selectedTag(), 0u);

  // Saving without changes writes the same values (tags in list order, the
  // starting page number always off) and leaves the other sections alone.
  const std::string before = ReadBytes(dir() / "KINDREX.INI");
  model.Save(dir());
  std::vector<std::string> expected = section;
  // Save writes its own key at each position, so the misspelt "X=2" comes back as
  // ChildPrintingIndented=2.
  expected[4] = "ChildPrintingIndented=2";
  expected[11] = "SelectStartingPageNumber=0,";
  expected[16] = "TAGS=BIRTH,DEATH";
  EXPECT_EQ(SectionOf(dir(), kOutputSection), expected);
  // Rebuilding the whole expected file from `before` proves every other section is unchanged byte
  // for byte.
  EXPECT_EQ(ReadBytes(dir() / "KINDREX.INI"), WithSectionLines(before, kOutputSection, expected));
}

TEST_F(OutputSelectionModelTest, SaveWritesTheSectionLinesInTheirOrder) {
  LoadWith(DefaultSection());
  // On save the printer gives Location's first field 2, port index 1 gives LPT2, numbering index 5
  // gives "RIN Number", external notes 6 and remove description 7.
  model.ClickLocation(LocationOption::kPrinter);
  model.ClickNotes(NotesOption::kExternal);
  model.SetTagSetting(TagSettingOption::kRemoveDescription);
  model.reportFileName = "My Book.rpt";
  model.portIndex = 1;
  model.numberingIndex = 5;
  model.SetNumberOfGenerations(1);
  model.generationLimit = "4";
  model.Save(dir());
  const std::string text = ReadBytes(dir() / "KINDREX.INI");
  // The search runs through the blank line into the next header, so it also checks the CRLF ends
  // and that [PersonSelection] follows directly.
  EXPECT_NE(text.find("[OutPutSelection]\r\n"
                      "Location=2,My Book.rpt,LPT2\r\n"
                      "Notes=6\r\n"
                      "Numbering=RIN Number\r\n"
                      "ChildPrintingCondensed=0\r\n"
                      "ChildPrintingIndented=0\r\n"
                      "NumberofGenerations=1,4\r\n"
                      "PageBreakAfterEachGeneration=0\r\n"
                      "BlankLineBetweenNotes=0\r\n"
                      "PrintonBothSidesofthePaper=0\r\n"
                      "EndofLineIndividuals=0\r\n"
                      "IncludePrintControlCodes=0\r\n"
                      "SelectStartingPageNumber=0,\r\n"
                      "TAGwith!=0\r\n"
                      "TAGwithout!=0\r\n"
                      "TagSetting=7\r\n"
                      "ReturnAfterEachTAG=0\r\n"
                      "TAGS=\r\n"
                      "LineContinuation=All the Time\r\n"
                      "\r\n"
                      "[PersonSelection]\r\n"),
            std::string::npos)
      << text;
}

// Each row spoils one line only; every check runs for every row, so a bad line must not disturb
// the others either.
TEST_F(OutputSelectionModelTest, ValuesOutOfRangeKeepTheDesignValues) {
  struct Row {
    size_t position;
    std::string line;
  };
  // Location 3 and an empty first field, Notes below 3, above 6 and not a number, TagSetting
  // outside 7 to 9, and ChildPrintingCondensed outside 0 to 2.
  const std::vector<Row> rows = {
      {0, "Location=3,Printout.Rpt,LPT1"},
      {0, "Location=,Printout.Rpt,LPT1"},
      {1, "Notes=7"},
      {1, "Notes=2"},
      {1, "Notes=x"},
      {14, "TagSetting=6"},
      {14, "TagSetting=10"},
      {3, "ChildPrintingCondensed=3"},
      {3, "ChildPrintingCondensed=-1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    LoadWithLine(row.position, row.line);
    // The design values are a file, no notes, leave all tags, and 0 for the child printing box.
    EXPECT_EQ(model.location(), LocationOption::kFile);
    EXPECT_EQ(model.notes(), NotesOption::kNone);
    EXPECT_EQ(model.tagSetting(), TagSettingOption::kLeaveAll);
    EXPECT_EQ(model.childCondensed, 0);
  }
}

TEST_F(OutputSelectionModelTest, LocationFieldsAndNumberingName) {
  struct Row {
    std::string value;
    std::string fileName;
    std::optional<size_t> port;
  };
  // The file name keeps its blanks; the port is empty when its field is missing, blank, or an
  // unknown port such as LPT9, and a line with only the location leaves the name empty.
  const std::vector<Row> rows = {
      {"1,Printout.Rpt,LPT1", "Printout.Rpt", 0},  {"2,a b.txt,LPT2", "a b.txt", 1},
      {"1,Printout.Rpt,", "Printout.Rpt", {}},     {"1,Printout.Rpt", "Printout.Rpt", {}},
      {"1,Printout.Rpt,LPT9", "Printout.Rpt", {}}, {"1", "", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    LoadWithLine(0, "Location=" + row.value);
    EXPECT_EQ(model.reportFileName, row.fileName);
    EXPECT_EQ(model.portIndex, row.port);
  }

  // The line under the report file tells what its name makes.
  const std::pair<std::string, std::string> formats[] = {
      {"1,Printout.Rpt,LPT1", "Text book; name .pdf or .html"},
      {"1,Family.PDF,LPT1", "Makes a PDF book"},
      {"1,family.htm,LPT1", "Makes a web page (HTML)"},
      {"1,family.html,LPT1", "Makes a web page (HTML)"},
      {"2,family.pdf,LPT1", "Prints the text book"},
  };
  for (const auto& [value, line] : formats) {
    LoadWithLine(0, "Location=" + value);
    EXPECT_EQ(model.FormatLine(), line) << value;
  }

  // A numbering system that the list does not offer shows no selection and
  // is saved back empty.
  LoadWithLine(2, "Numbering=Registered System");
  EXPECT_FALSE(model.numberingIndex.has_value());
  EXPECT_FALSE(model.numberingProblem().has_value());
  model.Save(dir());
  EXPECT_EQ(SectionOf(dir(), kOutputSection)[2], "Numbering=");

  // Trailing blanks are ignored, as the book ignores them; a name of no
  // system is told, and the list shows (and saves) the system the book uses.
  const auto& names = OutputSelectionModel::NumberingNames();
  // Trailing blanks are trimmed before the name is matched, so this still finds index 0.
  LoadWithLine(2, "Numbering=Henry, Modified  ");
  EXPECT_EQ(model.numberingIndex, 0u);
  EXPECT_FALSE(model.numberingProblem().has_value());
  // An unknown name gets a problem text, and the index is set to the system the book falls back
  // to, so Save replaces "Foo" with that name.
  LoadWithLine(2, "Numbering=Foo");
  EXPECT_EQ(model.numberingProblem(),
            "The setting \"Numbering=Foo\" names no numbering system; the book uses Modified "
            "Registered System.");
  ASSERT_TRUE(model.numberingIndex.has_value());
  EXPECT_EQ(names[*model.numberingIndex], "Modified Registered System");
  model.Save(dir());
  EXPECT_EQ(SectionOf(dir(), kOutputSection)[2], "Numbering=Modified Registered System");
}

TEST_F(OutputSelectionModelTest, EnablingRulesAtLoadAndOnClicks) {
  using Enabling = OutputSelectionModel::Enabling;
  // Each of the six enabled flags is compared on its own so a failure names the control.
  auto expectEnabling = [this](const Enabling& e) {
    const Enabling& m = model.enabling();
    EXPECT_EQ(m.reportFileName, e.reportFileName);
    EXPECT_EQ(m.includePrintControlCodes, e.includePrintControlCodes);
    EXPECT_EQ(m.printOnBothSides, e.printOnBothSides);
    EXPECT_EQ(m.portList, e.portList);
    EXPECT_EQ(m.tagsFrame, e.tagsFrame);
    EXPECT_EQ(m.generationLimit, e.generationLimit);
  };

  // Printer, external notes, a greyed generation limit; the port list stays
  // enabled at load whatever the location.
  std::vector<std::string> section = DefaultSection();
  section[0] = "Location=2,Printout.Rpt,LPT1";
  section[1] = "Notes=6";
  section[5] = "NumberofGenerations=2,999";
  LoadWith(section);
  expectEnabling({false, false, true, true, false, false});

  // Notes both enables the tags frame, and generation choice 1 enables the limit box.
  model.ClickNotes(NotesOption::kBoth);
  model.SetNumberOfGenerations(1);
  expectEnabling({false, false, true, true, true, true});
  // A click on the file location disables the port list, which Load never does.
  model.ClickLocation(LocationOption::kFile);
  model.ClickNotes(NotesOption::kNone);
  model.SetNumberOfGenerations(0);
  expectEnabling({true, true, false, false, false, false});
  model.ClickLocation(LocationOption::kPrinter);
  model.ClickNotes(NotesOption::kInternal);
  expectEnabling({false, false, true, true, true, false});

  // Loaded with a file location, the port list is still enabled, while notes 4 enables the tags
  // frame and generation choice 1 the limit.
  section[0] = "Location=1,Printout.Rpt,LPT1";
  section[1] = "Notes=4";
  section[5] = "NumberofGenerations=1,999";
  LoadWith(section);
  expectEnabling({true, true, false, true, true, true});
}

TEST_F(OutputSelectionModelTest, TagMarksToggleAndSelectAll) {
  std::vector<std::string> section = DefaultSection();
  // GONE is dropped because TAGS.INI lacks it, and the trailing comma adds no entry.
  section[16] = "TAGS=CENSUS,GONE,";  // GONE is not in TAGS.INI
  LoadWith(section);
  EXPECT_EQ(model.tagEntries(), (std::vector<std::string>{"  BIRTH", "\xFB CENSUS", "  DEATH"}));

  // The selection is 0 after the load, so this marks BIRTH; selecting 1 and toggling then unmarks
  // CENSUS.
  model.ToggleSelectedTag();  // the first entry is selected after the load
  model.SelectTag(1);
  model.ToggleSelectedTag();
  EXPECT_EQ(model.MarkedTagNames(), std::vector<std::string>{"BIRTH"});
  // Select and deselect all change the marks only, not which entry is selected.
  model.SelectAllTags();
  EXPECT_EQ(model.tagEntries(),
            (std::vector<std::string>{"\xFB BIRTH", "\xFB CENSUS", "\xFB DEATH"}));
  model.DeselectAllTags();
  EXPECT_EQ(model.tagEntries(), (std::vector<std::string>{"  BIRTH", "  CENSUS", "  DEATH"}));
  model.SelectTag(2);
  model.ToggleSelectedTag();
  // Only DEATH is marked now, so TAGS= holds that name alone.
  model.Save(dir());
  EXPECT_EQ(SectionOf(dir(), kOutputSection)[16], "TAGS=DEATH");
}

TEST_F(OutputSelectionModelTest, MissingOrEmptyTagFileGivesAnEmptyList) {
  // An empty string makes LoadWith write no TAGS.INI after the removal; the second case is a file
  // holding only a line end.
  for (const std::string& tags : {std::string(), std::string("\r\n")}) {
    fs::remove(dir() / "TAGS.INI");
    std::vector<std::string> section = DefaultSection();
    section[16] = "TAGS=BIRTH";
    LoadWith(section, tags);
    EXPECT_TRUE(model.tagEntries().empty());
    EXPECT_FALSE(model.selectedTag().has_value());
    model.ToggleSelectedTag();  // nothing to toggle
    model.Save(dir());
    // BIRTH from TAGS= is dropped on save because the list does not contain it.
    EXPECT_EQ(SectionOf(dir(), kOutputSection)[16], "TAGS=");
  }
}

TEST_F(OutputSelectionModelTest, AddTagInsertsInSortedPlaceThroughTheCopy) {
  struct Row {
    std::string answer;
    std::string file;  // TAGS.INI afterwards
    size_t position;
  };
  const std::vector<Row> rows = {
      {"adoption", "[Tags]\r\nTag=ADOPTION\r\nTag=BIRTH\r\nTag=CENSUS\r\nTag=DEATH\r\n", 0},
      {" Will ", "[Tags]\r\nTag=BIRTH\r\nTag=CENSUS\r\nTag=DEATH\r\nTag=WILL\r\n", 3},
      {"Christening", "[Tags]\r\nTag=BIRTH\r\nTag=CENSUS\r\nTag=CHRISTENING\r\nTag=DEATH\r\n", 2},
      {"m\x81ller", "[Tags]\r\nTag=BIRTH\r\nTag=CENSUS\r\nTag=DEATH\r\nTag=M\x9ALLER\r\n", 3},
  };
  // The answer is trimmed and upper-cased (the fourth row shows code-page bytes are upper-cased
  // too), placed in sorted order, and TAGS.INI is rewritten through Tags.Cpy.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    std::vector<std::string> section = DefaultSection();
    section[16] = "TAGS=CENSUS";
    LoadWith(section);
    // `position` is the index the new tag takes in the sorted list, matching its entry in
    // tagEntries.
    const AddTagResult result = model.AddTag(dir(), row.answer);
    EXPECT_EQ(result.kind, AddTagResult::Kind::kAdded);
    EXPECT_EQ(result.position, row.position);
    EXPECT_EQ(ReadBytes(dir() / "TAGS.INI"), row.file);
    // The copy must be gone once the rewrite is done.
    EXPECT_FALSE(fs::exists(dir() / "Tags.Cpy"));
    // The new entry is unmarked and selected; the other marks stay.
    ASSERT_EQ(model.tagEntries().size(), 4u);
    EXPECT_EQ(model.tagEntries()[row.position].substr(0, 2), "  ");
    EXPECT_EQ(model.selectedTag(), row.position);
    // Adding a tag keeps the marks already made, here CENSUS from TAGS=.
    EXPECT_EQ(model.MarkedTagNames(), std::vector<std::string>{"CENSUS"});
  }
}

TEST_F(OutputSelectionModelTest, AddTagLeavesTheFileAloneForDuplicatesAndEmptyAnswers) {
  // LF line ends: a rewrite would give a different file, so the byte comparison below shows
  // nothing was written.
  const std::string tags = "[Tags]\nTag=BIRTH\nTag=CENSUS\nTag=DEATH\n";  // LF line ends
  LoadWith(DefaultSection(), tags);
  // Duplicates are found without regard to case, and empty or all-blank answers give kNothing.
  EXPECT_EQ(model.AddTag(dir(), "census").kind, AddTagResult::Kind::kDuplicate);
  EXPECT_EQ(model.AddTag(dir(), "").kind, AddTagResult::Kind::kNothing);
  EXPECT_EQ(model.AddTag(dir(), "   ").kind, AddTagResult::Kind::kNothing);
  EXPECT_EQ(ReadBytes(dir() / "TAGS.INI"), tags);
  EXPECT_FALSE(fs::exists(dir() / "Tags.Cpy"));
  EXPECT_EQ(model.tagEntries().size(), 3u);
}

// No TAGS.INI exists in the fresh folder, so AddTag creates one with a "[Tags]" header and CRLF
// ends.
TEST_F(OutputSelectionModelTest, AddTagCreatesAMissingFileWithAHeaderLine) {
  LoadWith(DefaultSection(), "");
  const AddTagResult result = model.AddTag(dir(), "will");
  EXPECT_EQ(result.kind, AddTagResult::Kind::kAdded);
  EXPECT_EQ(ReadBytes(dir() / "TAGS.INI"), "[Tags]\r\nTag=WILL\r\n");
  EXPECT_EQ(model.tagEntries(), std::vector<std::string>{"  WILL"});
  EXPECT_EQ(model.selectedTag(), 0u);

  // A file found under another letter case is the one rewritten.
  fs::remove(dir() / "TAGS.INI");
  // The first line is kept as it stands whatever it holds, only Tag lines are sorted, and no
  // upper-case TAGS.INI is made beside the lower-case one.
  WriteBytes(dir() / "tags.ini", "Header\r\nTag=BIRTH\r\n");
  model.Load(dir());
  EXPECT_EQ(model.tagEntries(), std::vector<std::string>{"  BIRTH"});
  model.AddTag(dir(), "ADOPTION");
  EXPECT_EQ(ReadBytes(dir() / "tags.ini"), "Header\r\nTag=ADOPTION\r\nTag=BIRTH\r\n");
  EXPECT_FALSE(fs::exists(dir() / "TAGS.INI"));
}

// Lines after Notes are missing, so the numbering has no selection, the limit stays "999" and tags
// stay left alone.
TEST_F(OutputSelectionModelTest, ShortOrMissingSection) {
  // A file that ends inside the section leaves the rest at the design values.
  WriteBytes(dir() / "KINDREX.INI", "[OutPutSelection]\r\nLocation=2,X,LPT2\r\nNotes=4\r\n");
  model.Load(dir());
  EXPECT_EQ(model.location(), LocationOption::kPrinter);
  EXPECT_EQ(model.notes(), NotesOption::kBoth);
  EXPECT_FALSE(model.numberingIndex.has_value());
  EXPECT_EQ(model.generationLimit, "999");
  EXPECT_EQ(model.tagSetting(), TagSettingOption::kLeaveAll);

  // With no [OutPutSelection] section at all Load throws rather than falling back.
  WriteBytes(dir() / "KINDREX.INI", "[PageFormat]\r\nLeftMargin=5\r\n");
  EXPECT_THROW(model.Load(dir()), KindrexError);
}

}  // namespace
}  // namespace kindrex::ui
