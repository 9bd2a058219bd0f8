// Tests of the configuration dialogs' models: positional loading, option
// groups, enabling rules and the section lines they write back.
#include "ui/model/configuration_models.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "common/files.h"
#include "data/embedded.h"
#include "settings/settings.h"
#include "settings_fixture.h"
#include "test_support.h"

namespace kindrex::ui {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Group = PrintingConfigurationModel::Group;

// A folder with the default settings file, whose lines can be replaced.
class SettingsFolder {
 public:
  // Each folder owns its own temporary directory holding the embedded default settings with CR LF
  // line ends, so every test, and every loop row that builds one, starts from the defaults and
  // leaves nothing behind.
  SettingsFolder() { WriteBytes(Ini(), ToCrLf(EmbeddedFile("KINDREX.INI"))); }
  const fs::path& path() const { return dir_.path(); }
  fs::path Ini() const { return dir_.path() / "KINDREX.INI"; }
  std::string Text() const { return ReadBytes(Ini()); }
  // The key is passed with its "=", as in "IndexColumns=", and the whole file is read, edited in
  // memory and written back.
  void Set(std::string_view key, std::string_view value) {
    std::string text = Text();
    SetSettingValue(text, key, value);
    WriteBytes(Ini(), text);
  }
  // Replaces the lines of `header`'s section (up to its empty line).
  void ReplaceSection(std::string_view header, std::string_view lines) {
    std::string text = Text();
    // `start` falls just past the header line's CR LF, and `end` just past the CR LF of the
    // section's last line, so the blank separator line survives. For "[H]\r\nA=1\r\n\r\n", start
    // is 0+3+2=5, the blank pair is found at 8, end is 10, and only "A=1\r\n" is replaced. `lines`
    // must therefore end each line, the last one included, with CR LF.
    const size_t start = text.find(std::string(header) + "\r\n") + header.size() + 2;
    const size_t end = text.find("\r\n\r\n", start) + 2;
    text.replace(start, end - start, lines);
    WriteBytes(Ini(), text);
  }

 private:
  TempDir dir_;
};

// The text of a settings file from `start` up to its next empty line.
std::string SectionText(const std::string& text, std::string_view start) {
  // The result runs from `start` through the CR LF of the section's last line, without the blank
  // line. For "[P]\r\nX=1\r\n\r\n" it is "[P]\r\nX=1\r\n".
  const size_t at = text.find(start);
  return text.substr(at, text.find("\r\n\r\n", at) + 2 - at);
}

// The rows show that a check before the first comma that is out of range ("7") or not a number
// ("yes") reads as 0 while the text after the comma is still kept, and that a value with no comma
// gives empty text.
TEST(ConfigurationModelsTest, CheckAndTextSplitsAtTheFirstComma) {
  struct Row {
    std::string_view value;
    int check;
    std::string text;
  };
  for (const Row& row : std::vector<Row>{{"1,999", 1, "999"},
                                         {"0,", 0, ""},
                                         {"2,a,b,c", 2, "a,b,c"},
                                         {"1", 1, ""},
                                         {"7,x", 0, "x"},
                                         {"", 0, ""},
                                         {"yes,x", 0, "x"}}) {
    const CheckAndText split = SplitCheckAndText(row.value);
    EXPECT_EQ(split.check, row.check) << row.value;
    EXPECT_EQ(split.text, row.text) << row.value;
  }
}

// Lines are matched to boxes by position, not by key, and only each line's last character counts.
// So "IncludeMRINinBook=1" fills the first box, "=11" gives 1, "=1 " ends in a blank and gives 0,
// and "=7" is out of range and gives 0.
TEST(GeneralConfigurationTest, ReadsOnlyTheLastCharacterOfEachLine) {
  SettingsFolder folder;
  folder.ReplaceSection("[ConfigurationGeneral]",
                        "IncludeMRINinBook=1\r\n"  // a wrong key still gives the first box
                        "Anything at all 2\r\n"
                        "=0\r\n"
                        "IncludeMRINinBook=11\r\n"
                        "AbbreviateTitleField=1 \r\n"  // ends in a blank
                        "AbbreviateThird&FourthFields=7\r\n");
  GeneralConfigurationModel model;
  model.Load(folder.path());
  using M = GeneralConfigurationModel;
  EXPECT_EQ(model.Check(M::kCapitalizeSurname), 1);
  EXPECT_EQ(model.Check(M::kIncludeRin), 2);
  EXPECT_EQ(model.Check(M::kIncludeIdNumber), 0);
  EXPECT_EQ(model.Check(M::kIncludeMrin), 1);
  EXPECT_EQ(model.Check(M::kAbbreviateTitleField), 0);
  EXPECT_EQ(model.Check(M::kAbbreviateThirdFourthFields), 0);
}

// The value 2 read for IncludeRINinBook is written back unchanged next to the box the test
// changed. The section must start the file, and everything from the next section on must stay byte
// for byte as it was.
TEST(GeneralConfigurationTest, SaveWritesTheHeaderFirstAndKeepsAGreyedBox) {
  SettingsFolder folder;
  folder.Set("IncludeRINinBook=", "2");
  const std::string before = folder.Text();
  GeneralConfigurationModel model;
  model.Load(folder.path());
  model.SetCheck(GeneralConfigurationModel::kAbbreviateTitleField, 1);
  model.Save(folder.path());

  const std::string after = folder.Text();
  EXPECT_EQ(after.substr(0, after.find("[ConfigurationPrinting]")),
            "[ConfigurationGeneral]\r\n"
            "CapitalizeSurname=0\r\n"
            "IncludeRINinBook=2\r\n"
            "IncludeIDNumberinBook=0\r\n"
            "IncludeMRINinBook=0\r\n"
            "AbbreviateTitleField=1\r\n"
            "AbbreviateThird&FourthFields=0\r\n"
            "\r\n");
  EXPECT_EQ(after.substr(after.find("[ConfigurationPrinting]")),
            before.substr(before.find("[ConfigurationPrinting]")));
}

// The file ends without a final CR LF after its second line. Lines() gives "key=value" strings
// without line ends, with 0 for every box the file did not reach.
TEST(GeneralConfigurationTest, ShortFileLeavesTheRemainingBoxesClear) {
  SettingsFolder folder;
  WriteBytes(folder.Ini(), "[ConfigurationGeneral]\r\nCapitalizeSurname=1\r\nIncludeRINinBook=1");
  GeneralConfigurationModel model;
  model.Load(folder.path());
  EXPECT_EQ(model.Lines()[0], "CapitalizeSurname=1");
  EXPECT_EQ(model.Lines()[1], "IncludeRINinBook=1");
  EXPECT_EQ(model.Lines()[2], "IncludeIDNumberinBook=0");
}

// The printing and page format models throw when their own section is absent, even though the file
// exists; the general model throws once the file is gone.
TEST(ConfigurationModelsTest, MissingSectionOrFileIsAnError) {
  SettingsFolder folder;
  WriteBytes(folder.Ini(), "[ConfigurationGeneral]\r\nCapitalizeSurname=1\r\n");
  EXPECT_THROW(PrintingConfigurationModel().Load(folder.path()), KindrexError);
  EXPECT_THROW(PageFormatModel().Load(folder.path()), KindrexError);
  fs::remove(folder.Ini());
  EXPECT_THROW(GeneralConfigurationModel().Load(folder.path()), KindrexError);
}

TEST(PrintingConfigurationTest, OptionNumbersSelectTheirButtonOrLeaveTheDesignValue) {
  struct Row {
    std::string indexColumns, indexType, preposition, numberAt;
    int columns, type, prep, at;
  };
  // Across the rows, columns take 1 to 3, type 7 to 9, preposition 4 to 6 and number-at 10 to 11,
  // so the button numbers never overlap between groups; 0 and 12 match no button, and the design
  // values 1, 8, 4 and 10 stay.
  const std::vector<Row> rows = {
      {"2", "9", "6", "11", 2, 9, 6, 11},
      {"0", "0", "0", "0", 1, 8, 4, 10},           // no button 0: design values
      {"12", "-1", "", "abc", 1, 8, 4, 10},        // out of range, empty, not a number
      {"3.4", "7junk", "5,x", "10", 3, 7, 5, 10},  // converted up to the first non-number
      // A number of another group's button selects that button: IndexColumns=9
      // picks "&Both", and NumberAt=5, read after Preposition=4, picks "&In".
      {"9", "", "4", "5", 1, 9, 5, 10},
  };
  for (const Row& row : rows) {
    SettingsFolder folder;
    folder.Set("IndexColumns=", row.indexColumns);
    folder.Set("IndexType=", row.indexType);
    folder.Set("Preposition=", row.preposition);
    folder.Set("NumberAt=", row.numberAt);
    PrintingConfigurationModel model;
    model.Load(folder.path());
    const std::string label =
        row.indexColumns + "/" + row.indexType + "/" + row.preposition + "/" + row.numberAt;
    EXPECT_EQ(model.Selected(Group::kIndexColumns), row.columns) << label;
    EXPECT_EQ(model.Selected(Group::kIndexType), row.type) << label;
    EXPECT_EQ(model.Selected(Group::kPreposition), row.prep) << label;
    EXPECT_EQ(model.Selected(Group::kNumberAt), row.at) << label;
  }
}

// Index frames are enabled for IndexColumns 1 and 2 but not for 3. The search character and
// separator boxes are enabled only when their check is 1; checks of 0 and 2 both disable them.
TEST(PrintingConfigurationTest, EnablingRules) {
  struct Row {
    std::string indexColumns, searchCharacter, separator;
    bool indexFrames, searchBox, separatorBox;
  };
  for (const Row& row : std::vector<Row>{{"1", "1,:", "1,-", true, true, true},
                                         {"2", "0,:", "2,-", true, false, false},
                                         {"3", "2,:", "0,-", false, false, false}}) {
    SettingsFolder folder;
    folder.Set("IndexColumns=", row.indexColumns);
    folder.Set("Index-UseSurnameSearchCharacter=", row.searchCharacter);
    folder.Set("Use3GenerationSeperator=", row.separator);
    PrintingConfigurationModel model;
    model.Load(folder.path());
    EXPECT_EQ(model.IndexFramesEnabled(), row.indexFrames) << row.indexColumns;
    EXPECT_EQ(model.SearchCharacterEnabled(), row.searchBox) << row.searchCharacter;
    EXPECT_EQ(model.SeparatorEnabled(), row.separatorBox) << row.separator;
  }
}

// The five fixed keys are set to 1 in the file, and the expected text shows Save writes them as 0
// regardless.
TEST(PrintingConfigurationTest, SaveWritesTheSectionWithTheFiveFixedLines) {
  SettingsFolder folder;
  for (std::string_view key : {"SpellOutDatePrefix=", "IncludeAncestors=", "BlankLineifNoInfo=",
                               "BlankLineforSpouseifNotKnown=", "BlankLineforAnyParentnotKnown="}) {
    folder.Set(key, "1");
  }
  folder.Set("TypeofPrinter=", "Daisy Wheel");  // not in the list: nothing selected
  folder.Set("Index-UseSurnameSearchCharacter=", "1,#,");
  folder.Set("Index-IncludeBirthDeath=", "2");
  const std::string before = folder.Text();

  PrintingConfigurationModel model;
  model.Load(folder.path());
  // A printer name that is not in the list leaves `printer` empty, and Save then writes
  // "TypeofPrinter=" with no value.
  EXPECT_FALSE(model.printer.has_value());
  // Selecting "No Index" shows up in the saved text as IndexColumns=3. The unchanged "1,#," keeps
  // its second comma, because only the first comma splits the check from the text.
  model.SelectOption(PrintingConfigurationModel::kNoIndex);
  model.separator = {kCheckChecked, "=="};
  model.Save(folder.path());

  const std::string after = folder.Text();
  EXPECT_EQ(SectionText(after, "[ConfigurationPrinting]"),
            "[ConfigurationPrinting]\r\n"
            "TypeofPrinter=\r\n"
            "IndexColumns=3\r\n"
            "Index-UseDotLeaders=0\r\n"
            "Index-IncludeBirthDeath=2\r\n"
            "Index-UseSurnameSearchCharacter=1,#,\r\n"
            "IndexType=8\r\n"
            "Preposition=4\r\n"
            "NumberAt=10\r\n"
            "Use3GenerationSeperator=1,==\r\n"
            "UseDateFirstinsteadofPlaceFirst=0\r\n"
            "SpellOutDatePrefix=0\r\n"
            "IncludeAncestors=0\r\n"
            "BlankLineifNoInfo=0\r\n"
            "BlankLineforSpouseifNotKnown=0\r\n"
            "BlankLineforAnyParentnotKnown=0\r\n");
  // Both the text before the printing section and the text from [PageFormat] on must be unchanged
  // by the save.
  EXPECT_EQ(after.substr(0, after.find("[ConfigurationPrinting]")),
            before.substr(0, before.find("[ConfigurationPrinting]")));
  EXPECT_EQ(after.substr(after.find("[PageFormat]")), before.substr(before.find("[PageFormat]")));

  // Reopened, "No Index" disables the index frames.
  PrintingConfigurationModel reopened;
  reopened.Load(folder.path());
  EXPECT_FALSE(reopened.IndexFramesEnabled());
  // The separator was saved checked with text "==", so it is enabled again once the file is
  // reloaded.
  EXPECT_TRUE(reopened.SeparatorEnabled());
}

// Header and footer split only at their first comma, so the later commas stay in the text.
// PageSize and Title are kept exactly as typed, "=" included.
TEST(PageFormatTest, HeaderTextWithCommasAndTypedTextsRoundTrip) {
  SettingsFolder folder;
  folder.Set("Header=", "1,Smith, Jones, and Brown");
  folder.Set("Footer=", "0,Page, as ever");
  folder.Set("PageSize=", "66 lines");
  folder.Set("AdultTypeSize=", "Courier 17cpi");
  folder.Set("ChildTypeSize=", "courier 12cpi");  // not an entry: nothing selected
  folder.Set("Title=", "A=B, C");
  const std::string before = folder.Text();

  PageFormatModel model;
  model.Load(folder.path());
  EXPECT_EQ(model.header.check, 1);
  EXPECT_EQ(model.header.text, "Smith, Jones, and Brown");
  EXPECT_EQ(model.footer.text, "Page, as ever");
  EXPECT_EQ(model.pageSize, "66 lines");
  // The type sizes are indexes into a list, and "Courier 17cpi" is entry 2. The lowercase "courier
  // 12cpi" matches no entry, so matching is case-sensitive.
  EXPECT_EQ(model.adultTypeSize, std::optional<std::size_t>(2));
  EXPECT_FALSE(model.childTypeSize.has_value());
  model.Save(folder.path());

  // Apart from the unmatched type size, which is written empty, the saved file must equal the file
  // before loading.
  std::string expected = before;
  SetSettingValue(expected, "ChildTypeSize=", "");
  EXPECT_EQ(folder.Text(), expected);
}

// The header's controls and the footer's text are enabled only when their box is checked, that is,
// when the check is 1; 0 and 2 both disable them.
TEST(PageFormatTest, EnablingRulesFollowTheHeaderAndFooterBoxes) {
  struct Row {
    std::string header, footer;
    bool headerControls, footerText;
  };
  for (const Row& row : std::vector<Row>{{"1,x", "1,y", true, true},
                                         {"0,x", "2,y", false, false},
                                         {"2,x", "0,y", false, false}}) {
    SettingsFolder folder;
    folder.Set("Header=", row.header);
    folder.Set("Footer=", row.footer);
    PageFormatModel model;
    model.Load(folder.path());
    EXPECT_EQ(model.HeaderControlsEnabled(), row.headerControls) << row.header;
    EXPECT_EQ(model.FooterTextEnabled(), row.footerText) << row.footer;
  }
}

// Each row changes only the values under test on a freshly loaded model. Problem() gives the
// refusal, and Save must throw KindrexError and leave the file as it was. The rows with " 7" and
// "7 columns" show that a leading blank and trailing words are accepted.
TEST(PageFormatTest, RefusesToSaveValuesTheBookWouldRefuse) {
  struct Row {
    std::string left, right, top, bottom, pageSize, footer;
    std::string refusal;  // a part of the message; empty when the values are saved
  };
  const std::vector<Row> rows = {
      {"5", "5", "5", "5", "60", "0,", ""},
      {"0", "79", "0", "500", "500", "0,", ""},  // the ends of each range
      {" 7", "7 columns", "2", "2", "66", "1,Page", ""},
      {"80", "0", "5", "5", "60", "0,", "LeftMargin= takes a number from 0 to 79"},
      {"5", "-1", "5", "5", "60", "0,", "RightMargin= takes a number from 0 to 79"},
      {"40", "40", "5", "5", "60", "0,", "The margins leave no room for text"},
      {"5", "5", "501", "5", "60", "0,", "TopBlankLines= takes a number from 0 to 500"},
      {"5", "5", "5", "501", "60", "0,", "BottomBlankLines= takes a number from 0 to 500"},
      {"5", "5", "5", "5", "0", "0,", "PageSize= takes a number from 1 to 500"},
      {"5", "5", "5", "5", "501", "0,", "PageSize= takes a number from 1 to 500"},
      {"5", "5", "5", "5", "sixty", "0,", "PageSize= takes a number from 1 to 500"},
      {"5", "5", "5", "5", "6", "0,", "no room for the text of a page"},
      {"5", "5", "2", "5", "10", "1,Page", "BottomBlankLines= and Footer="},
  };
  for (const Row& row : rows) {
    SettingsFolder folder;
    const std::string before = folder.Text();
    PageFormatModel model;
    model.Load(folder.path());
    model.leftMargin = row.left;
    model.rightMargin = row.right;
    model.topBlankLines = row.top;
    model.bottomBlankLines = row.bottom;
    model.pageSize = row.pageSize;
    model.footer = SplitCheckAndText(row.footer);
    const std::string label = row.left + "/" + row.right + "/" + row.top + "/" + row.bottom + "/" +
                              row.pageSize + "/" + row.footer;
    const std::optional<std::string> problem = model.Problem();
    if (row.refusal.empty()) {
      // The streamed message is evaluated only when the expectation fails, and it fails only when
      // `problem` holds a value, so the dereference always has a value.
      EXPECT_FALSE(problem.has_value()) << label << ": " << *problem;
      model.Save(folder.path());
      // Reading the saved section back must give the same lines, in order, that the model reports.
      EXPECT_EQ(testing::SectionOf(folder.path(), "[PageFormat]"), model.Lines()) << label;
      continue;
    }
    ASSERT_TRUE(problem.has_value()) << label;
    EXPECT_NE(problem->find(row.refusal), std::string::npos) << label << ": " << *problem;
    EXPECT_THROW(model.Save(folder.path()), KindrexError) << label;
    EXPECT_EQ(folder.Text(), before) << label;
  }
}

// The design values are 5 for each margin and each blank-line count and 60 for the page size. Type
// size index 0 is "Courier 10cpi" and 1 is "Courier 12cpi", and the thirteen lines come in this
// fixed order.
TEST(PageFormatTest, LinesOfTheDesignValues) {
  PageFormatModel model;
  model.adultTypeSize = 0;
  model.childTypeSize = 1;
  EXPECT_EQ(model.Lines(), (std::vector<std::string>{
                               "LeftMargin=5", "RightMargin=5", "TopBlankLines=5",
                               "BottomBlankLines=5", "PageSize=60", "AdultTypeSize=Courier 10cpi",
                               "ChildTypeSize=Courier 12cpi", "Header=0,", "Footer=0,",
                               "TimeinHeader=0", "DateinHeader=0", "Title=", "IndexHeader="}));
}

}  // namespace
}  // namespace kindrex::ui
