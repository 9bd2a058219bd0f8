// Tests of the person selection dialog's model: the record number rules, the
// display of a person from the family database, the data folder of the
// marked line, and the section saved by "&Generate Book".
#include "ui/model/person_selection_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/error.h"
#include "database/database_writer.h"
#include "settings/settings.h"
#include "settings_fixture.h"
#include "test_support.h"

namespace kindrex::ui {
namespace {
namespace fs = std::filesystem;
using kindrex::testing::Couple;
using kindrex::testing::Person;

using kindrex::testing::DefaultSettingsText;
using kindrex::testing::SectionOf;
using kindrex::testing::TempDir;
using kindrex::testing::WithSectionLines;
using kindrex::testing::WriteBytes;

// 1 to 65535 stand as typed; 65536 gives 0; above that gives 1 with the box text replaced by "1";
// non-numbers and negatives give 0; leading digits are read, a leading blank skipped, and "3.6"
// rounds to 4.
TEST(RecordNumberTest, TextToRin) {
  struct Row {
    std::string text;
    Rin rin;
    std::optional<std::string> replacement;
  };
  const std::vector<Row> rows = {
      {"1", 1, {}},     {"65535", 65535, {}}, {"32767", 32767, {}}, {"32768", 32768, {}},
      {"65536", 0, {}}, {"65537", 1, "1"},    {"999999", 1, "1"},   {"0", 0, {}},
      {"", 0, {}},      {"abc", 0, {}},       {"-5", 0, {}},        {"12abc", 12, {}},
      {" 7", 7, {}},    {"3.6", 4, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("\"" + row.text + "\"");
    const RecordNumber number = RecordNumberOf(row.text);
    EXPECT_EQ(number.rin, row.rin);
    EXPECT_EQ(number.replacementText, row.replacement);
  }
}

// The first word fills the first box, the second the middle box, and everything after goes to the
// third with its inner blanks as written; runs of blanks between the first words are skipped.
TEST(GivenNameBoxesTest, FirstMiddleAndTheRest) {
  struct Row {
    std::string given;
    GivenNameBoxes boxes;
  };
  const std::vector<Row> rows = {
      {"", {"", "", ""}},
      {"Anna", {"Anna", "", ""}},
      {"Anna Maria", {"Anna", "Maria", ""}},
      {"Anna Maria Louise", {"Anna", "Maria", "Louise "}},
      {"A B C D", {"A", "B", "C D"}},
      {"A  B   C D  E", {"A", "B", "C D  E"}},
  };
  for (const Row& row : rows) EXPECT_EQ(SplitGivenNames(row.given), row.boxes) << row.given;
}

// A small family: John Smith (1) and a wife without a name (2) are the
// parents of Anna Maria Louise Beth Smith (3), whose sex is not recorded and
// who married four times, once to no one known.
class PersonSelectionModelTest : public ::testing::Test {
 protected:
  // RINs run 1 to 6 in the order added: the two parents, their child, then three husbands of the
  // child; one more marriage of the child has spouse 0.
  void SetUp() override {
    DatabaseWriter writer;
    const Rin john = writer.AddPerson(Person("John", "Smith"));
    const Rin wife = writer.AddPerson(Person("", "", 'F'));
    PersonSpec anna = Person("Anna Maria Louise Beth", "Smith", '?');
    anna.birthDate = MakeDate(1850, 5, 3, 1);
    anna.birthPlace = {"Boston", "", "Massachusetts", "USA"};
    const Rin annaRin = writer.AddPerson(anna);
    const Rin tom = writer.AddPerson(Person("Tom", "Brown"));
    const Rin ned = writer.AddPerson(Person("Ned", "M\x81ller"));
    const Rin sam = writer.AddPerson(Person("Sam", "Gray"));
    writer.AddMarriage(Couple(john, wife, {annaRin}));
    writer.AddMarriage(Couple(tom, annaRin));
    // Spouse 0 stands for no known person; the display leaves that marriage's line empty.
    writer.AddMarriage(Couple(0, annaRin));
    writer.AddMarriage(Couple(ned, annaRin));
    writer.AddMarriage(Couple(sam, annaRin));
    writer.Write(data() / "family");
  }

  // Only [PersonSelection] and [SetPaths] of the bundled text are replaced.
  void WriteSettings(const std::vector<std::string>& person,
                     const std::vector<std::string>& paths) {
    std::string text = WithSectionLines(DefaultSettingsText(), kPersonSection, person);
    WriteBytes(dir() / "KINDREX.INI", WithSectionLines(text, kSetPathsSection, paths));
  }
  // The second DataFileLocation line is the marked one; the first is unmarked and points to a
  // folder that does not exist.
  void WriteSettingsFor(const std::string& recordNumber) {
    WriteSettings(
        {"RecordNumber=" + recordNumber, "StartingSystemNumber=1,1.2", "IncludeIntroductory=2"},
        {"OutPutFileLocation=", "DataFileLocation=/nowhere/,4",
         "DataFileLocation=" + (data() / "family").string() + "/*,6"});
  }
  const fs::path& dir() const { return settings.path(); }
  const fs::path& data() const { return database.path(); }

  TempDir settings;
  TempDir database;
  PersonSelectionModel model;
};

TEST_F(PersonSelectionModelTest, SearchByNameIgnoresCaseAndAccents) {
  WriteSettingsFor("1");
  ASSERT_TRUE(model.Load(dir()));
  const std::vector<std::pair<std::string, std::vector<Rin>>> rows = {
      {"smith", {1, 3}}, {"MULLER", {5}},          {"m\x81ller ned", {5}},
      {"anna smi", {3}}, {"", {1, 2, 3, 4, 5, 6}}, {"zed", {}},
  };
  // Matching ignores case and accents, accepts words in any order and word prefixes, and returns
  // persons in RIN order; an empty query lists everyone.
  for (const auto& [query, expected] : rows) {
    std::vector<Rin> found;
    for (const PersonListing& person : model.SearchByName(query)) found.push_back(person.rin);
    EXPECT_EQ(found, expected) << query;
  }
}

TEST_F(PersonSelectionModelTest, ListAndDisplayMarkThePersonsTheBookKeepsPrivate) {
  WriteSettingsFor("3");
  // Lives of 200 years make everyone living by the rule (Anna, born about
  // 1850, and the others by her); the list marks Tom private and Sam public.
  testing::SetSettingInFile(dir(), "LivingAgeLimit=", "200");
  // Each line is a RIN and a word; "private" and "public" override the age rule for persons 4 and
  // 6.
  WriteBytes(data() / "family" / "Private.Ini", "4 private\n6 public\n");
  ASSERT_TRUE(model.Load(dir()));
  std::vector<std::string> marks;
  for (const PersonListing& person : model.SearchByName("")) marks.push_back(person.privacy);
  EXPECT_EQ(marks,
            (std::vector<std::string>{"living", "living", "living", "private", "living", ""}));
  EXPECT_EQ(model.DisplayOf(3).privacy, "living");
  EXPECT_EQ(model.DisplayOf(6).privacy, "");
  // The RIN is right-aligned in five columns, two blanks precede the name, and the privacy mark
  // follows in parentheses.
  EXPECT_EQ(ListingLine(model.SearchByName("tom")[0]), "    4  Tom Brown  (private)");

  // With the rule's own lives of 110 years they are all dead.
  testing::SetSettingInFile(dir(), "LivingAgeLimit=", "110");
  ASSERT_TRUE(model.Load(dir()));
  EXPECT_EQ(model.DisplayOf(3).privacy, "");
}

TEST_F(PersonSelectionModelTest, ChoosingAPersonNeedsOneMatch) {
  WriteSettingsFor("1");
  ASSERT_TRUE(model.Load(dir()));
  EXPECT_EQ(model.ChoosePerson("4"), 4);
  EXPECT_EQ(model.ChoosePerson("ned muller"), 5);
  EXPECT_EQ(model.ChoosePerson("John Smith"), 1);
  // A name that matches two persons must throw; the message lists each match as a listing line
  // with the birth year and a hyphen.
  try {
    model.ChoosePerson("Smith");
    ADD_FAILURE() << "two persons named Smith, one chosen";
  } catch (const KindrexError& error) {
    EXPECT_EQ(std::string(error.what()),
              "2 persons match \"Smith\"; choose one by its record number:\n"
              "    1  John Smith\n"
              "    3  Anna Maria Louise Beth Smith  1850-");
  }
  // No match, and a RIN past the six persons, both throw.
  EXPECT_THROW(model.ChoosePerson("Nobody"), KindrexError);
  EXPECT_THROW(model.ChoosePerson("99"), KindrexError);
}

TEST_F(PersonSelectionModelTest, LoadOpensTheMarkedDataFolderAndDisplaysThePerson) {
  WriteSettingsFor("3");
  ASSERT_TRUE(model.Load(dir()));
  // The folder keeps its trailing "/" but not the "*" of the mark.
  EXPECT_EQ(model.dataFolder(), (data() / "family").string() + "/");
  EXPECT_EQ(model.recordNumberText(), "3");
  EXPECT_EQ(model.startingSystemNumber, 1);
  // "StartingSystemNumber=1,1.2" splits into the check value and the text of the number box.
  EXPECT_EQ(model.startingNumberText, "1.2");
  EXPECT_EQ(model.includeIntroductory, 2);

  const PersonDisplay anna = model.ChangeRecordNumber(model.recordNumberText()).display;
  EXPECT_EQ(anna.surname, "Smith");
  EXPECT_EQ(anna.givenNames, (GivenNameBoxes{"Anna", "Maria", "Louise Beth"}));
  EXPECT_EQ(anna.birthDate, "Abt 3 May. 1850");
  EXPECT_EQ(anna.birthPlace, "Boston, Massachusetts, USA");
  // A parent shows as name, hyphen and RIN.
  EXPECT_EQ(anna.father, "John Smith-1");
  EXPECT_EQ(anna.mother, " ");  // a mother without a name
  // Not "M": the spouses are the husbands; the fourth marriage is not shown
  // and the one with no husband leaves its line empty.
  EXPECT_EQ(anna.spouses, (std::array<std::string, 3>{"Tom Brown-4", "", "Ned M\x81ller-5"}));

  const PersonDisplay john = model.ChangeRecordNumber("1").display;
  EXPECT_EQ(john.givenNames, (GivenNameBoxes{"John", "", ""}));
  EXPECT_EQ(john.father, "");
  EXPECT_EQ(john.mother, "");
  // The nameless wife shows as a blank before the hyphen and her RIN.
  EXPECT_EQ(john.spouses, (std::array<std::string, 3>{" -2", "", ""}));
  EXPECT_EQ(john.birthDate, "");

  // No person for 0, text, or a record past the end of the file.
  for (const char* text : {"0", "", "x", "200"}) {
    const PersonDisplay none = model.ChangeRecordNumber(text).display;
    EXPECT_EQ(none.surname, "") << text;
    EXPECT_EQ(none.givenNames, GivenNameBoxes{}) << text;
    EXPECT_EQ(none.father, "") << text;
    EXPECT_EQ(none.spouses, (std::array<std::string, 3>{})) << text;
  }

  // Above 65536 the box shows 1 and person 1.
  const PersonSelectionModel::Change replaced = model.ChangeRecordNumber("70000");
  EXPECT_EQ(replaced.replacementText, "1");
  EXPECT_EQ(replaced.display.surname, "Smith");
  EXPECT_EQ(model.recordNumberText(), "1");
}

TEST_F(PersonSelectionModelTest, NoDataFilesWithoutAMarkOrWithoutIndiv2) {
  // This DataFileLocation line ends in "/", so nothing is marked and no folder is set.
  WriteSettings({"RecordNumber=1", "StartingSystemNumber=0,", "IncludeIntroductory=0"},
                {"OutPutFileLocation=", "DataFileLocation=" + data().string() + "/family/,6"});
  EXPECT_FALSE(model.Load(dir()));
  EXPECT_EQ(model.dataFolder(), "");

  // The marked folder is the parent, which holds no data files: Load returns false but still
  // records the folder.
  WriteSettings({"RecordNumber=1", "StartingSystemNumber=0,", "IncludeIntroductory=0"},
                {"OutPutFileLocation=", "DataFileLocation=" + data().string() + "/*,6"});
  EXPECT_FALSE(model.Load(dir()));
  EXPECT_EQ(model.dataFolder(), data().string() + "/");
  EXPECT_EQ(PersonSelectionModel::NoDataFilesLines(model.dataFolder()),
            (std::vector<std::string>{"No data files found in " + data().string() + "/ directory.",
                                      "Please select path from Set Path",
                                      "menu option of data set to use."}));
  // Without data files no person can be displayed.
  EXPECT_EQ(model.ChangeRecordNumber("1").display.surname, "");

  // The files of a database copied from an old system may be in capitals.
  for (const char* name : {"Indiv2.Dat", "Marr2.Dat", "Name2.Dat", "Notes2.Dat"}) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fs::rename(data() / "family" / name, data() / upper);
  }
  EXPECT_TRUE(model.Load(dir()));
  EXPECT_EQ(model.ChangeRecordNumber("3").display.surname, "Smith");

  // Indiv2.Dat alone is not a database.
  fs::remove(data() / "MARR2.DAT");
  EXPECT_THROW(model.Load(dir()), KindrexError);
}

TEST_F(PersonSelectionModelTest, GenerateBookSavesTheSectionAndStartsOnlyForAPerson) {
  struct Row {
    std::string typed;
    std::string saved;
    bool starts;
  };
  // The section is saved in every row; a typed value above 65536 is saved as "1", other text as
  // typed, and the book starts only for a RIN from 1 to 65535.
  const std::vector<Row> rows = {
      {"3", "3", true}, {"65535", "65535", true}, {"70000", "1", true},      {"0", "0", false},
      {"", "", false},  {"abc", "abc", false},    {"65536", "65536", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    // Reloading with 9 for each row keeps the typed value the only difference between rows.
    WriteSettingsFor("9");
    ASSERT_TRUE(model.Load(dir()));
    model.ChangeRecordNumber(row.typed);
    // A check value of 0 with empty text is saved as "StartingSystemNumber=0,".
    model.startingSystemNumber = 0;
    model.startingNumberText = "";
    model.includeIntroductory = 1;
    EXPECT_EQ(model.GenerateBook(dir()), row.starts);
    EXPECT_EQ(SectionOf(dir(), kPersonSection),
              (std::vector<std::string>{"RecordNumber=" + row.saved, "StartingSystemNumber=0,",
                                        "IncludeIntroductory=1"}));
    // GenerateBook leaves [SetPaths] with its three lines.
    EXPECT_EQ(SectionOf(dir(), kSetPathsSection).size(), 3u);
  }
}

TEST_F(PersonSelectionModelTest, StartingNumberBoxIsEnabledOnlyWhenItsBoxIsChecked) {
  // Only 1 enables the number box; 2 loads as given but leaves it disabled.
  const std::vector<std::pair<int, bool>> rows = {{0, false}, {1, true}, {2, false}};
  for (const auto& [value, enabled] : rows) {
    WriteSettings({"RecordNumber=1", "StartingSystemNumber=" + std::to_string(value) + ",5",
                   "IncludeIntroductory=0"},
                  {"OutPutFileLocation="});
    // [SetPaths] has no DataFileLocation line, so Load returns false, yet the starting number
    // fields are still read.
    EXPECT_FALSE(model.Load(dir()));
    EXPECT_EQ(model.startingSystemNumber, value);
    EXPECT_EQ(model.StartingNumberEnabled(), enabled);
    model.startingSystemNumber = 1;
    EXPECT_TRUE(model.StartingNumberEnabled());
  }
}

}  // namespace
}  // namespace kindrex::ui
