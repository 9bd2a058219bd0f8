// Tests of the GEDCOM import: character sets, dates, the records read back
// through the database reader, refusals, and a whole book from a GEDCOM file.
#include "gedcom/gedcom_import.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "database/family_database.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_text.h"
#include "generator/book_run.h"
#include "settings/settings.h"
#include "settings/setup.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Spaces;
using testing::TempDir;
using testing::WriteBytes;

TEST(GedcomTextTest, EncodingsBecomeCodePage437) {
  struct Case {
    std::string bytes;
    GedcomEncoding encoding;
    std::string expected;
    size_t replaced;
  };
  const std::vector<Case> cases = {
      {"M\xC3\xBCller", GedcomEncoding::kUtf8, "M\x81ller", 0},
      {"Mu\xCC\x88ller", GedcomEncoding::kUtf8, "M\x81ller", 0},  // u and a combining diaeresis
      {"\xC5\x81ukasz \xE2\x80\x94 Jos\xC3\xA9", GedcomEncoding::kUtf8, "Lukasz - Jos\x82", 2},
      {"M\xE8uller", GedcomEncoding::kAnsel, "M\x81ller", 0},  // the mark comes first in ANSEL
      {"\xA1ukasz \xE2" "e", GedcomEncoding::kAnsel, "Lukasz \x82", 1},
      {"M\xFCller \x93x\x94", GedcomEncoding::kAnsi, "M\x81ller \"x\"", 2},
      {"M\xFCller", GedcomEncoding::kAscii, "M?ller", 1},
      {"\xC3", GedcomEncoding::kUtf8, "?", 1},  // a broken UTF-8 sequence
  };
  for (const Case& c : cases) {
    size_t replaced = 0;
    EXPECT_EQ(ToCodePage437(DecodeGedcomText(c.bytes, c.encoding), &replaced), c.expected)
        << c.bytes;
    EXPECT_EQ(replaced, c.replaced) << c.bytes;
  }
  EXPECT_EQ(EncodingNamed("ansel"), GedcomEncoding::kAnsel);
  EXPECT_EQ(EncodingNamed("ANSI"), GedcomEncoding::kAnsi);
  EXPECT_EQ(EncodingNamed("UNICODE"), GedcomEncoding::kUtf8);
}

TEST(GedcomDateTest, FormsOfDates) {
  struct Case {
    const char* text;
    std::optional<PackedDate> expected;
  };
  const std::vector<Case> cases = {
      {"12 JAN 1850", MakeDate(1850, 1, 12)},
      {"jan 1850", MakeDate(1850, 1)},
      {"1850", MakeDate(1850)},
      {"ABT 1850", MakeDate(1850, 0, 0, 1)},
      {"CAL 3 MAR 1850", MakeDate(1850, 3, 3, 1)},
      {"EST 1850", MakeDate(1850, 0, 0, 1)},
      {"BEF 1900", MakeDate(1900, 0, 0, 0)},
      {"AFT MAY 1750", MakeDate(1750, 5, 0, 3)},
      {"BET 1850 AND 1860", MakeDate(1850, 0, 0, 1)},
      {"FROM 1850 TO 1860", MakeDate(1850)},
      {"TO 1860", MakeDate(1860, 0, 0, 0)},
      {"14 FEB 1749/50", MakeDate(1749, 2, 14, 2, 1)},
      {"1699/00", MakeDate(1699, 0, 0, 2, 1)},
      {"@#DJULIAN@ 5 OCT 1582", MakeDate(1582, 10, 5)},
      {"INT 1850 (about then)", MakeDate(1850)},
      {"", std::nullopt},
      {"(sometime in spring)", std::nullopt},
      {"32 JAN 1850", std::nullopt},
      {"12 1850", std::nullopt},
      {"SMARCH 1850", std::nullopt},
      {"5000", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseGedcomDate(c.text), c.expected) << c.text;
}

// Imports a GEDCOM text and opens the result.
class ImportTest : public ::testing::Test {
 protected:
  ImportSummary Import(const std::string& text) {
    WriteBytes(dir_.path() / "in.ged", text);
    summary_ = ImportGedcom(dir_.path() / "in.ged", dir_.path() / "db");
    database_.Open(dir_.path() / "db");
    return summary_;
  }
  std::string Name(Rin rin) {
    const IndividualRecord r = database_.ReadIndividual(rin);
    return database_.AssembleGivenNames(r) + "|" + database_.ReadNameText(r.SurnameRef) + "|" +
           database_.ReadNameText(r.TitleRef);
  }
  std::string Notes(Rin rin) {
    std::string text;
    for (const NoteRecord& block : database_.NoteBlocks(database_.ReadIndividual(rin))) {
      text.append(block.Text.data(), block.Text.size());
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  TempDir dir_;
  FamilyDatabase database_;
  ImportSummary summary_;
};

TEST_F(ImportTest, PersonsFamiliesAndTheirLinks) {
  Import(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME John Henry /Smith/ Jr.\n1 SEX M\n"
      "1 BIRT\n2 DATE 12 JAN 1850\n2 PLAC Boston, Suffolk, Massachusetts, USA\n"
      "1 CHR\n2 DATE 1 FEB 1850\n1 DEAT\n2 DATE sometime\n1 REFN A-77-LONG-ID-NUMBER\n"
      "1 FAMS @F2@\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Mary /Jones/\n2 NPFX Mrs.\n1 SEX F\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 NAME Ann Beth Cora Dora /Smith/\n1 SEX F\n1 FAMC @F1@\n"
      "1 NOTE First line of a note that goes on with a word split in two: Massa\n"
      "2 CONC chusetts.\n2 CONT A second line.\n2 CONT\n2 CONT A new paragraph.\n"
      "0 @I4@ INDI\n1 NAME Bartholomew-Maximilian /Featherstonehaugh-Smythe/\n"
      "1 BIRT\n2 PLAC Farm, Hamlet, Parish, Kent, England\n"
      "0 @I5@ INDI\n1 NAME Second /Wife/\n1 SEX F\n1 FAMS @F2@\n"
      "0 @I6@ INDI\n1 NAME Loner //\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
      "1 MARR\n2 DATE ABT 1874\n2 PLAC Salem\n"
      "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 DIV\n"
      "0 @F3@ FAM\n1 WIFE @I2@\n1 CHIL @I4@\n1 CHIL @I99@\n"
      "0 TRLR\n");
  EXPECT_EQ(summary_.persons, 6u);
  EXPECT_EQ(summary_.marriages, 3u);

  EXPECT_EQ(Name(1), "John Henry|Smith|Jr.");
  EXPECT_EQ(Name(2), "Mary|Jones|Mrs.");
  EXPECT_EQ(Name(3), "Ann Beth Cora Dora|Smith|");  // the fourth word joins the third
  EXPECT_EQ(Name(4), "Bartholomew-Maxim|Featherstonehaugh|");
  EXPECT_EQ(Name(6), "Loner||");

  const IndividualRecord john = database_.ReadIndividual(1);
  EXPECT_EQ(john.Sex, 'M');
  EXPECT_EQ(john.BirthDate, MakeDate(1850, 1, 12));
  EXPECT_EQ(database_.AssemblePlace(john.BirthPlace), "Boston, Suffolk, Massachusetts, USA");
  EXPECT_EQ(john.ChristeningDate, MakeDate(1850, 2, 1));
  EXPECT_EQ(john.DeathDate, PackedDate{});
  EXPECT_EQ(std::string(john.IdNumber.data(), 10), "A-77-LONG-");
  // His FAMS order: the second family first.
  EXPECT_EQ(database_.MarriagesOf(john, true), (std::vector<Mrin>{2, 1}));
  EXPECT_TRUE(database_.ReadMarriage(2).IsDivorced());

  // The place of five parts keeps the first and the last three.
  EXPECT_EQ(database_.AssemblePlace(database_.ReadIndividual(4).BirthPlace),
            "Farm, Parish, Kent, England");

  // Children: the chain runs from the last CHIL to the first; a child listed
  // in a second family stays in the first; a missing person is left out.
  const MarriageRecord first = database_.ReadMarriage(1);
  EXPECT_EQ(database_.ChildrenOf(first), (std::vector<Rin>{4, 3}));
  EXPECT_EQ(database_.ReadIndividual(4).ParentsMrin, 1);
  EXPECT_EQ(database_.ReadMarriage(1).MarriageDate, MakeDate(1874, 0, 0, 1));
  const MarriageRecord third = database_.ReadMarriage(3);
  EXPECT_EQ(third.HusbandRin, 0);
  EXPECT_EQ(third.FirstChildRin, 0);
  EXPECT_EQ(database_.ReadIndividual(6).ParentsMrin, 0);
  EXPECT_EQ(database_.ReadIndividual(6).FirstMarriageMrin, 0);

  // CONC joins a split word, CONT is a line end, an empty line a paragraph.
  EXPECT_EQ(Notes(3),
            "First line of a note that goes on with a word split in two: Massachusetts.\r\n"
            "A second line.   A new paragraph.");

  EXPECT_EQ(summary_.unreadableDates, 1u);
  EXPECT_EQ(summary_.idsCut, 1u);
  EXPECT_EQ(summary_.givenNamesJoined, 1u);
  EXPECT_EQ(summary_.wordsCut, 2u);
  EXPECT_EQ(summary_.placesShortened, 1u);
  EXPECT_EQ(summary_.childrenInTwoFamilies, 1u);
  EXPECT_EQ(summary_.missingLinks, 1u);
  EXPECT_NE(summary_.Report().find("1 dates that could not be read"), std::string::npos);
}

TEST_F(ImportTest, CharacterSetOfTheHeader) {
  Import("0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xE2" "e /M\xE8uller/\n0 TRLR\n");
  EXPECT_EQ(Name(1), "Ren\x82|M\x81ller|");
  Import("\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /Zo\xC3\xAB/\n0 TRLR\n");
  EXPECT_EQ(Name(1), "Ren\x82|Zo\x89|");  // a byte order mark means UTF-8
}

TEST_F(ImportTest, BrokenFileWritesNothing) {
  WriteBytes(dir_.path() / "in.ged", "0 HEAD\n0 @I1@ INDI\nNAME John /Smith/\n0 TRLR\n");
  try {
    ImportGedcom(dir_.path() / "in.ged", dir_.path() / "db");
    ADD_FAILURE() << "the broken file was imported";
  } catch (const KindrexError& error) {
    EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
  }
  WriteBytes(dir_.path() / "jump.ged", "0 HEAD\n0 @I1@ INDI\n2 NAME John\n");
  EXPECT_THROW(ImportGedcom(dir_.path() / "jump.ged", dir_.path() / "db"), KindrexError);
  EXPECT_FALSE(fs::exists(dir_.path() / "db"));
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".import-"), std::string::npos);
  }
}

TEST_F(ImportTest, PersonsBeyondTheFormatsLimitAreLeftOut) {
  std::string text = "0 HEAD\n";
  for (int i = 1; i <= 65537; ++i) text += "0 @I" + std::to_string(i) + "@ INDI\n";
  text += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I65537@\n0 TRLR\n";
  Import(text);
  EXPECT_EQ(summary_.persons, 65535u);
  EXPECT_EQ(summary_.personsDropped, 2u);
  EXPECT_EQ(summary_.missingLinks, 1u);
  EXPECT_EQ(database_.IndividualCount(), 65535u);
  EXPECT_EQ(database_.ReadMarriage(1).WifeRin, 0);
}

TEST_F(ImportTest, SelectMarksTheFolderInTheSettings) {
  WriteSetupFiles(dir_.path(), std::nullopt);
  const fs::path ini = dir_.path() / "KINDREX.INI";
  std::string text = ReadBytes(ini) + "DataFileLocation=/old/place/*,12\r\n";
  WriteBytes(ini, text);
  Import("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n1 NAME C /D/\n0 TRLR\n");
  SelectDataFolder(dir_.path(), dir_.path() / "db");
  const std::string after = ReadBytes(ini);
  EXPECT_NE(after.find("DataFileLocation=/old/place/,12\r\n"), std::string::npos);
  EXPECT_NE(after.find("DataFileLocation=" + (dir_.path() / "db").string() + "/*,2"),
            std::string::npos);
  EXPECT_EQ(MarkedDataFolder(after), (dir_.path() / "db").string() + "/");
}

TEST(GedcomBookTest, BookFromAnImportedFile) {
  TempDir dir;
  WriteBytes(dir.path() / "family.ged",
             "0 HEAD\n1 CHAR UTF-8\n"
             "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n"
             "1 BIRT\n2 DATE 12 JAN 1850\n2 PLAC Boston\n1 FAMS @F1@\n"
             "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
             "0 @I3@ INDI\n1 NAME Ann /Smith/\n1 SEX F\n1 BIRT\n2 DATE 1875\n1 FAMC @F1@\n"
             "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
             "1 MARR\n2 DATE 1874\n2 PLAC Salem\n0 TRLR\n");
  ImportGedcom(dir.path() / "family.ged", dir.path() / "db");
  WriteSetupFiles(dir.path(), dir.path() / "db");
  const fs::path ini = dir.path() / "KINDREX.INI";
  std::string text = ReadBytes(ini);
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"LeftMargin=", "0"}, {"RightMargin=", "0"}, {"TopBlankLines=", "0"},
           {"IndexColumns=", "3"}, {"NumberAt=", "11"}, {"CapitalizeSurname=", "1"},
           {"Preposition=", "5"}, {"RecordNumber=", "1"}}) {
    SetSettingValue(text, key, value);
  }
  WriteBytes(ini, text);
  SilentStatus status;
  BookRun run(dir.path(), status);
  ASSERT_EQ(run.GenerateBook(), BookRun::Result::kFinished);

  // The first line is filled to its 80th column by the closing period, so
  // the children sentence starts a line of its own, its two leading blanks
  // dropped at the break.
  const std::string expected =
      Spaces(71) + "Page: 1  \r\n\r\n" +                                               //
      "\r\n" + Spaces(32) + "FIRST GENERATION\r\n" +                                   //
      "\r\n1     John SMITH, born in Boston, 12 Jan. 1850; married Salem, 1874, Mary "  //
      "JONES.\r\n" +                                                                    //
      "John and Mary (JONES) SMITH had the following child:\r\n" +                     //
      "\r\n      2        i Ann SMITH, b 1875\r\n" +                                    //
      "\f";
  EXPECT_EQ(ReadBytes(dir.path() / "Printout.Rpt"), expected);
}

}  // namespace
}  // namespace kindrex
