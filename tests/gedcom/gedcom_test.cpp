// Tests of the GEDCOM import: character sets, dates, the records read back
// through the database reader, refusals, and a whole book from a GEDCOM file.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "common/error.h"
#include "database/family_database.h"
#include "database/family_items.h"
#include "database/private_list.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/gedcom_text.h"
#include "generator/book_run.h"
#include "settings/settings.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Spaces;
using testing::TempDir;
using testing::WriteBytes;

// Each case decodes bytes in one encoding, converts the result to code page 437, then checks the
// text and three counters: plainForms for characters replaced by a plainer form the code page
// holds, transliterated for letters of other scripts written in Latin letters, and questionMarks
// for characters with no form at all. Counting is per character, so the six letters of Petrov
// count 6; characters the code page already holds count nowhere.
TEST(GedcomTextTest, EncodingsBecomeCodePage437) {
  struct Case {
    std::string bytes;
    GedcomEncoding encoding;
    std::string expected;
    size_t plain, transliterated, questionMarks;
  };
  const std::vector<Case> cases = {
      {"M\xC3\xBCller", GedcomEncoding::kUtf8, "M\x81ller", 0, 0, 0},
      {"Mu\xCC\x88ller", GedcomEncoding::kUtf8, "M\x81ller", 0, 0, 0},  // u and a combining mark
      {"M\xC3\xA1laga, Andaluc\xC3\xAD"
       "a",
       GedcomEncoding::kUtf8,
       "M\xA0laga, Andaluc\xA1"
       "a",
       0, 0, 0},
      // Only the letters the code page lacks count.
      {"\xC5\x81ukasz \xE2\x80\x94 Jos\xC3\xA9", GedcomEncoding::kUtf8, "Lukasz - Jos\x82", 2, 0,
       0},
      {"Ivan \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2", GedcomEncoding::kUtf8,
       "Ivan Petrov", 0, 6, 0},
      {"\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82", GedcomEncoding::kUtf8, "Nikos", 0, 5, 0},
      {"\xE2\x99\xAD", GedcomEncoding::kUtf8, "?", 0, 0, 1},  // a music sign has no Latin form
      {"M\xE8uller", GedcomEncoding::kAnsel, "M\x81ller", 0, 0, 0},  // the mark comes first
      {"\xA1ukasz \xE2"
       "e",
       GedcomEncoding::kAnsel, "Lukasz \x82", 1, 0, 0},
      {"M\xFCller \x93x\x94", GedcomEncoding::kAnsi, "M\x81ller \"x\"", 2, 0, 0},
      {"M\xFCller", GedcomEncoding::kAscii, "M?ller", 0, 0, 1},
      {"\xC3", GedcomEncoding::kUtf8, "?", 0, 0, 1},  // a broken UTF-8 sequence
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so each case starts its counters at zero.
    TextChanges changes;
    EXPECT_EQ(ToCodePage437(DecodeGedcomText(c.bytes, c.encoding), &changes), c.expected)
        << c.bytes;
    EXPECT_EQ(changes.plainForms, c.plain) << c.bytes;
    EXPECT_EQ(changes.transliterated, c.transliterated) << c.bytes;
    EXPECT_EQ(changes.questionMarks, c.questionMarks) << c.bytes;
  }
  // A name in a script without vowels is still written in Latin letters.
  const std::string tanaka =
      ToCodePage437(DecodeGedcomText("\xE7\x94\xB0\xE4\xB8\xAD", GedcomEncoding::kUtf8), nullptr);
  EXPECT_FALSE(tanaka.empty());
  EXPECT_EQ(tanaka.find('?'), std::string::npos) << tanaka;
  // Encoding names match whatever their case, and UNICODE is taken as UTF-8 here.
  EXPECT_EQ(EncodingNamed("ansel"), GedcomEncoding::kAnsel);
  EXPECT_EQ(EncodingNamed("ANSI"), GedcomEncoding::kAnsi);
  EXPECT_EQ(EncodingNamed("UNICODE"), GedcomEncoding::kUtf8);
}

// Each case checks the packed date stored in the field, whether that date says all the text says,
// and the phrase kept for the notes. BET and FROM keep only their first year, in the form AFT
// takes; TO takes the form of BEF. A Gregorian escape leaves the phrase, a Julian date keeps its
// day numbers but is named in the phrase, and an unknown calendar, day 32, a day without a month
// or the year 5000 give no date while the phrase stays.
TEST(GedcomDateTest, FormsOfDates) {
  struct Case {
    const char* text;
    std::optional<PackedDate> expected;
    bool exact;
    const char* phrase;
  };
  const std::vector<Case> cases = {
      {"12 JAN 1850", MakeDate(1850, 1, 12), true, "12 JAN 1850"},
      {"jan 1850", MakeDate(1850, 1), true, "jan 1850"},
      {"1850", MakeDate(1850), true, "1850"},
      {"ABT 1850", MakeDate(1850, 0, 0, 1), true, "ABT 1850"},
      {"CAL 3 MAR 1850", MakeDate(1850, 3, 3, 1), true, "CAL 3 MAR 1850"},
      {"EST 1850", MakeDate(1850, 0, 0, 1), true, "EST 1850"},
      {"BEF 1900", MakeDate(1900, 0, 0, 0), true, "BEF 1900"},
      {"AFT MAY 1750", MakeDate(1750, 5, 0, 3), true, "AFT MAY 1750"},
      {"14 FEB 1749/50", MakeDate(1749, 2, 14, 2, 1), true, "14 FEB 1749/50"},
      {"1699/00", MakeDate(1699, 0, 0, 2, 1), true, "1699/00"},
      {"@#DGREGORIAN@ 5 OCT 1582", MakeDate(1582, 10, 5), true, "5 OCT 1582"},
      // What the database cannot say is said in the nearest true form.
      {"BET 1820 AND 1825", MakeDate(1820, 0, 0, 3), false, "BET 1820 AND 1825"},
      {"FROM 1850 TO 1855", MakeDate(1850, 0, 0, 3), false, "FROM 1850 TO 1855"},
      {"FROM 1850", MakeDate(1850, 0, 0, 3), false, "FROM 1850"},
      {"TO 1860", MakeDate(1860, 0, 0, 0), false, "TO 1860"},
      {"@#DJULIAN@ 2 MAR 1701", MakeDate(1701, 3, 2), false, "2 MAR 1701 (Julian calendar)"},
      {"INT 1850 (about then)", MakeDate(1850), false, "INT 1850 (about then)"},
      {"", std::nullopt, false, ""},
      {"(sometime in spring)", std::nullopt, false, "(sometime in spring)"},
      {"@#DHEBREW@ 1 TSH 5600", std::nullopt, false, "1 TSH 5600 (Hebrew calendar)"},
      {"32 JAN 1850", std::nullopt, false, "32 JAN 1850"},
      {"12 1850", std::nullopt, false, "12 1850"},
      {"5000", std::nullopt, false, "5000"},
  };
  for (const Case& c : cases) {
    const GedcomDate date = ParseGedcomDate(c.text);
    EXPECT_EQ(date.date, c.expected) << c.text;
    EXPECT_EQ(date.exact, c.exact) << c.text;
    EXPECT_EQ(date.phrase, c.phrase) << c.text;
  }
}

// Imports a GEDCOM text and opens the result.
class ImportTest : public ::testing::Test {
 protected:
  // Writes the text to in.ged, imports it into the db folder beside it and opens that folder,
  // keeping the summary for the Count and Report checks. Calling it again imports over the same
  // folder and reopens it, which the tests that import twice rely on.
  ImportSummary Import(const std::string& text, ImportOptions options = {}) {
    WriteBytes(dir_.path() / "in.ged", text);
    summary_ = ImportGedcom(dir_.path() / "in.ged", dir_.path() / "db", {}, options);
    database_.Open(dir_.path() / "db");
    return summary_;
  }
  // Given names, surname and title joined by '|', so an empty part shows as two bars side by side,
  // as in "Loner||".
  std::string Name(Rin rin) {
    const IndividualRecord r = database_.ReadIndividual(rin);
    return database_.AssembleGivenNames(r) + "|" + database_.ReadNameText(r.SurnameRef) + "|" +
           database_.ReadNameText(r.TitleRef);
  }
  // Joins the text of every note block of the person in order, then drops trailing blanks, so the
  // checks need not say how the last block ends.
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
  // Six INDI and three FAM records; @I99@ is only named, never defined, and adds no person.
  EXPECT_EQ(summary_.persons, 6u);
  EXPECT_EQ(summary_.marriages, 3u);

  EXPECT_EQ(Name(1), "John Henry|Smith|Jr.");
  EXPECT_EQ(Name(2), "Mary|Jones|Mrs.");
  EXPECT_EQ(Name(3), "Ann Beth Cora Dora|Smith|");  // the fourth word joins the third
  // Each word is cut to 17 characters: Bartholomew-Maximilian becomes Bartholomew-Maxim and
  // Featherstonehaugh-Smythe becomes Featherstonehaugh, the two kWordCut counted below.
  EXPECT_EQ(Name(4), "Bartholomew-Maxim|Featherstonehaugh|");
  EXPECT_EQ(Name(6), "Loner||");

  const IndividualRecord john = database_.ReadIndividual(1);
  EXPECT_EQ(john.Sex, 'M');
  EXPECT_EQ(john.BirthDate, MakeDate(1850, 1, 12));
  EXPECT_EQ(database_.AssemblePlace(john.BirthPlace), "Boston, Suffolk, Massachusetts, USA");
  EXPECT_EQ(john.ChristeningDate, MakeDate(1850, 2, 1));
  // The death date "sometime" cannot be read, so the field stays empty and the text goes to the
  // notes.
  EXPECT_EQ(john.DeathDate, PackedDate{});
  // The ID field holds 10 characters, so A-77-LONG-ID-NUMBER keeps only A-77-LONG- and counts once
  // as kIdCut.
  EXPECT_EQ(std::string(john.IdNumber.data(), 10), "A-77-LONG-");
  // His FAMS order: the second family first.
  EXPECT_EQ(database_.MarriagesOf(john, true), (std::vector<Mrin>{2, 1}));
  // A DIV line in the family is enough to mark the marriage divorced.
  EXPECT_TRUE(database_.ReadMarriage(2).IsDivorced());

  // The place of five parts keeps the first and the last three.
  EXPECT_EQ(database_.AssemblePlace(database_.ReadIndividual(4).BirthPlace),
            "Farm, Parish, Kent, England");

  // Children: the chain runs from the last CHIL to the first; a child listed
  // in a second family stays in the first; a missing person is left out.
  const MarriageRecord first = database_.ReadMarriage(1);
  EXPECT_EQ(database_.ChildrenOf(first), (std::vector<Rin>{4, 3}));
  // @I4@ is also a child of @F3@, but keeps the parents of the first family that lists it.
  EXPECT_EQ(database_.ReadIndividual(4).ParentsMrin, 1);
  EXPECT_EQ(database_.ReadMarriage(1).MarriageDate, MakeDate(1874, 0, 0, 1));
  const MarriageRecord third = database_.ReadMarriage(3);
  // @F3@ has no husband, and of its children @I4@ already belongs to @F1@ while @I99@ does not
  // exist, so the family is left with no child.
  EXPECT_EQ(third.HusbandRin, 0);
  EXPECT_EQ(third.FirstChildRin, 0);
  // Loner names no family, so both of his links stay zero.
  EXPECT_EQ(database_.ReadIndividual(6).ParentsMrin, 0);
  EXPECT_EQ(database_.ReadIndividual(6).FirstMarriageMrin, 0);

  // CONC joins a split word, CONT is a line end, an empty line a paragraph.
  EXPECT_EQ(Notes(3),
            "First line of a note that goes on with a word split in two: Massachusetts.   "
            "A second line.      A new paragraph.");
  // The unreadable death date is kept in words, under a label, as a fact with no field of its own.
  EXPECT_EQ(Notes(1), "Death date as given: sometime");

  // Each rule counts the cases it met: the two cut words, the five-part place of @I4@, @I4@ listed
  // in two families and the one link to @I99@.
  EXPECT_EQ(summary_.Count(ImportChange::kDateUnreadable), 1u);
  EXPECT_EQ(summary_.Count(ImportChange::kIdCut), 1u);
  EXPECT_EQ(summary_.Count(ImportChange::kGivenNamesJoined), 1u);
  EXPECT_EQ(summary_.Count(ImportChange::kWordCut), 2u);
  EXPECT_EQ(summary_.Count(ImportChange::kPlaceShortened), 1u);
  EXPECT_EQ(summary_.Count(ImportChange::kChildInTwoFamilies), 1u);
  EXPECT_EQ(summary_.Count(ImportChange::kMissingLink), 1u);
  // The report line gives the count, then each person by cross-reference and full name, title
  // included.
  EXPECT_NE(summary_.Report().find("1 dates that could not be read, left out of the date fields: "
                                   "@I1@ John Henry Smith Jr.\n"),
            std::string::npos)
      << summary_.Report();
  // The list of cross-references, in RIN order.
  EXPECT_EQ(ReadBytes(dir_.path() / "db" / "XrefRin.Txt"),
            "@I1@\t1\n@I2@\t2\n@I3@\t3\n@I4@\t4\n@I5@\t5\n@I6@\t6\n");
}

// With CHAR ANSEL each accent mark is joined with the letter after it into one code page letter,
// in the given name and the surname alike.
TEST_F(ImportTest, CharacterSetOfTheHeader) {
  Import(
      "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xE2"
      "e /M\xE8uller/\n0 TRLR\n");
  EXPECT_EQ(Name(1), "Ren\x82|M\x81ller|");
  Import(
      "\xEF\xBB\xBF"
      "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /Zo\xC3\xAB/\n0 TRLR\n");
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

// A one-person database is imported first; each case then brings a file over one limit of 65,535.
// It must be refused with the database unchanged, then imported with truncate, counting what was
// left out. All cases share one db folder, so the checks after the loop see the database of the
// last case.
TEST_F(ImportTest, AFileTooBigForTheDatabaseIsRefusedUnlessTruncated) {
  Import("0 HEAD\n0 @I1@ INDI\n1 NAME Old /Database/\n0 TRLR\n");
  // Builds a header and count INDI records, each followed by more(i); callers add the trailer and
  // any families.
  auto persons = [](int count, const std::function<std::string(int)>& more) {
    std::string text = "0 HEAD\n";
    for (int i = 1; i <= count; ++i) text += "0 @I" + std::to_string(i) + "@ INDI\n" + more(i);
    return text;
  };
  struct Case {
    const char* name;
    std::string file;
    const char* refusal;
    ImportChange leftOut;
    size_t count, links;
  };
  // Persons: 65,537 leaves the last two out, and the WIFE @I65537@ of @F1@ is the one link to a
  // left-out record. Families: two are dropped likewise, and the FAMS @F65536@ of @I1@ is the one
  // such link.
  const std::vector<Case> cases = {
      {"persons",
       persons(65537, [](int) { return ""; }) +
           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I65537@\n1 CHIL @I9@\n0 TRLR\n",
       "65,537 persons (2 more than the 65,535 it can hold)", ImportChange::kPersonDropped, 2, 1},
      {"families",
       [] {
         std::string text = "0 HEAD\n0 @I1@ INDI\n1 FAMS @F65536@\n1 FAMS @F2@\n";
         for (int i = 1; i <= 65537; ++i) text += "0 @F" + std::to_string(i) + "@ FAM\n";
         return text + "0 TRLR\n";
       }(),
       "65,537 families (2 more than the 65,535 it can hold)", ImportChange::kFamilyDropped, 2, 1},
      // Two words of their own each: the person of the 32,768th pair and
      // those after him find Name2.Dat full.
      {"words",
       persons(33000,
               [](int i) {
                 // Two words of its own per person: 33,000 times 2 is 66,000, 465 over the limit,
                 // and the 233 persons from the 32,768th to the 33,000th have names dropped.
                 return "1 NAME G" + std::to_string(i) + " /S" + std::to_string(i) + "/\n";
               }) +
           "0 TRLR\n",
       "66,000 different words of names and places (465 more than the 65,535 it can hold)",
       ImportChange::kNamesDropped, 233, 0},
      {"note blocks",
       persons(6554,
               [](int) { return "1 NOTE " + std::string(10 * kNoteTextLength, 'x') + "\n"; }) +
           "0 TRLR\n",
       "65,540 blocks of notes (5 more than the 65,535 it can hold)", ImportChange::kNotesDropped,
       1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read afresh for each case, since the truncated import of the case before has replaced the
    // database.
    const std::string before = ReadBytes(dir_.path() / "db" / "Indiv2.Dat");
    WriteBytes(dir_.path() / "big.ged", c.file);
    try {
      ImportGedcom(dir_.path() / "big.ged", dir_.path() / "db");
      ADD_FAILURE() << "imported";
    } catch (const KindrexError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("big.ged, the family database cannot hold all of it: " +
                             std::string(c.refusal) +
                             ". --truncate imports what fits and leaves out the rest; nothing "
                             "was imported."),
                std::string::npos)
          << message;
    }
    // A refused import leaves the person file byte for byte as it was.
    EXPECT_TRUE(ReadBytes(dir_.path() / "db" / "Indiv2.Dat") == before);

    ImportOptions truncate;
    truncate.truncate = true;
    WriteBytes(dir_.path() / "in.ged", c.file);
    const ImportSummary summary =
        ImportGedcom(dir_.path() / "in.ged", dir_.path() / "db", {}, truncate);
    EXPECT_EQ(summary.Count(c.leftOut), c.count);
    EXPECT_EQ(summary.Count(ImportChange::kLinkToLeftOut), c.links);
    // Links to records that truncation left out are counted apart, never as links to records the
    // file lacks, and the report says nothing of such references.
    EXPECT_EQ(summary.Count(ImportChange::kMissingLink), 0u);
    const std::string report = summary.Report();
    EXPECT_NE(report.find(" left out"), std::string::npos) << report;
    EXPECT_EQ(report.find("references to records the file does not hold"), std::string::npos)
        << report;
  }
  database_.Open(dir_.path() / "db");
  // The note-block case ran last: 6,554 persons of 10 blocks each make 65,540. The first 6,553
  // fill 65,530 blocks, and the 10 of the last person do not fit in the 5 left, so all that
  // person's notes are dropped, not some.
  EXPECT_EQ(database_.IndividualCount(), 6554u);
  EXPECT_TRUE(database_.NoteBlocks(database_.ReadIndividual(6554)).empty());
  EXPECT_EQ(database_.NoteBlocks(database_.ReadIndividual(6553)).size(), 10u);
}

// Both records of a doubled cross-reference are kept in file order, so the two @I1@ become RIN 1
// and 2 and Cid becomes RIN 3; both @F1@ families are kept too.
TEST_F(ImportTest, ACrossReferenceDefinedTwiceOrNotAtAllLosesNoRecord) {
  Import(
      "0 HEAD\n"
      "0 @I1@ INDI\n1 NAME Ann /Smith/\n1 SEX F\n1 FAMS @F1@\n"
      "0 @I1@ INDI\n1 NAME Bob /Smith/\n"
      "0 @I2@ INDI\n1 NAME Cid /Jones/\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"
      "0 @F1@ FAM\n1 HUSB @I2@\n"
      "0 INDI\n1 NAME Dan /Nox/\n"
      "0 TRLR\n");
  EXPECT_EQ(summary_.persons, 4u);
  EXPECT_EQ(summary_.marriages, 2u);
  EXPECT_EQ(Name(1), "Ann|Smith|");
  EXPECT_EQ(Name(2), "Bob|Smith|");
  EXPECT_EQ(Name(3), "Cid|Jones|");
  EXPECT_EQ(Name(4), "Dan|Nox|");  // no cross-reference: nothing can link to him
  // The links go to the first of the two.
  EXPECT_EQ(database_.ReadMarriage(1).WifeRin, 1);
  // Both families named @F1@ have @I2@ as husband, so Cid belongs to both, though his own FAMS
  // names @F1@ only once.
  EXPECT_EQ(database_.MarriagesOf(database_.ReadIndividual(3), true), (std::vector<Mrin>{1, 2}));
  EXPECT_EQ(summary_.Count(ImportChange::kXrefTwice), 2u);
  EXPECT_NE(summary_.Report().find("2 cross-references defined twice, both records kept and the "
                                   "links going to the first: @I1@ (lines 2 and 6), @F1@ (lines "
                                   "11 and 14)\n"),
            std::string::npos)
      << summary_.Report();
  // @I1@ appears once for each of its two RINs, and Dan, without a cross-reference, is not listed.
  EXPECT_EQ(ReadBytes(dir_.path() / "db" / "XrefRin.Txt"), "@I1@\t1\n@I1@\t2\n@I2@\t3\n");
}

TEST_F(ImportTest, AFileCutShortAndNulBytesAreReported) {
  const char cutShort[] = "0 HEAD\n0 @I1@ INDI\n1 NAME Jo\0hn /Smith/\n1 NOTE a\0\0b\n";
  // sizeof counts the array's closing NUL, so minus one keeps the text exactly, its inner NUL
  // bytes included; the file has no TRLR.
  Import(std::string(cutShort, sizeof cutShort - 1));
  EXPECT_EQ(Name(1), "John|Smith|");
  EXPECT_EQ(Notes(1), "ab");
  // The three NUL bytes on two lines count one each.
  EXPECT_EQ(summary_.Count(ImportChange::kNulRemoved), 3u);
  EXPECT_TRUE(summary_.endsWithoutTrailer);
  const std::string report = summary_.Report();
  EXPECT_NE(report.find("  3 NUL bytes, removed: line 3, line 4, ...\n"), std::string::npos)
      << report;
  EXPECT_NE(
      report.find("  The file does not end with its TRLR line: it may have been cut short.\n"),
      std::string::npos)
      << report;

  // With its trailer the file sets no flag, and the report never mentions TRLR.
  Import("0 HEAD\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n");
  EXPECT_FALSE(summary_.endsWithoutTrailer);
  EXPECT_EQ(summary_.Report().find("TRLR"), std::string::npos);
}

// Control characters go from the name, date, place, ID and note alike, while the tab of the note
// is kept.
TEST_F(ImportTest, ControlCharactersAreRemovedFromEveryText) {
  Import(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Jo\x1bhn /Sm\x0cith/\n"
      "1 BIRT\n2 DATE 12 JAN\x07 1850\n2 PLAC Bos\x7Fton\n"
      "1 REFN A\x1b[31m7\n"
      "1 NOTE Tab\tkept, CSI \xC2\x9B"
      "2J gone.\n"
      "0 @I2@ INDI\n1 NAME Ann /Lee\xC2\x85/\n0 TRLR\n");
  EXPECT_EQ(Name(1), "John|Smith|");
  const IndividualRecord john = database_.ReadIndividual(1);
  // With the bell removed, the date reads as an ordinary exact date.
  EXPECT_EQ(john.BirthDate, MakeDate(1850, 1, 12));
  EXPECT_EQ(database_.AssemblePlace(john.BirthPlace), "Boston");
  // Only the escape byte goes, so the rest of its sequence, [31m, stays as plain text in the ID.
  EXPECT_EQ(std::string(john.IdNumber.data(), 6), "A[31m7");
  EXPECT_EQ(Notes(1), "Tab\tkept, CSI 2J gone.");
  EXPECT_EQ(Name(2), "Ann|Lee|");
  // Escape, form feed, bell, DEL and escape again; the two C1 characters.
  EXPECT_EQ(summary_.Count(ImportChange::kControlRemoved), 7u);
  // The report gives the count, then the NAME, DATE and PLAC lines where the first such characters
  // stood, then "...".
  EXPECT_NE(summary_.Report().find("  7 control characters (such as escape or form feed), "
                                   "removed: line 4, line 6, line 7, ...\n"),
            std::string::npos)
      << summary_.Report();
}

// Accented letters the code page holds are written as they are, so neither a plainer form nor a
// question mark is counted.
TEST_F(ImportTest, PlacesKeepTheLettersOfTheCodePage) {
  Import(
      "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ana /Ruiz/\n1 BIRT\n"
      "2 PLAC M\xC3\xA1laga, Andaluc\xC3\xAD"
      "a, Espa\xC3\xB1"
      "a\n"
      "1 DEAT\n2 PLAC Qu\xC3\xA9"
      "bec, M\xC3\xBCnster, Bogot\xC3\xA1\n0 TRLR\n");
  const IndividualRecord ana = database_.ReadIndividual(1);
  EXPECT_EQ(database_.AssemblePlace(ana.BirthPlace),
            "M\xA0laga, Andaluc\xA1"
            "a, Espa\xA4"
            "a");
  EXPECT_EQ(database_.AssemblePlace(ana.DeathPlace),
            "Qu\x82"
            "bec, M\x81nster, Bogot\xA0");
  EXPECT_EQ(summary_.Count(ImportChange::kPlainForm), 0u);
  EXPECT_EQ(summary_.Count(ImportChange::kQuestionMark), 0u);
}

TEST_F(ImportTest, NamesInOtherScriptsAreWrittenInLatinLetters) {
  Import(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Ivan /\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2/\n"
      "0 @I2@ INDI\n1 NAME Taro /\xE7\x94\xB0\xE4\xB8\xAD/\n"
      "0 @I3@ INDI\n1 NAME \xC5\x81ukasz /Nowak/\n0 TRLR\n");
  EXPECT_EQ(Name(1), "Ivan|Petrov|");
  // Only the absence of a question mark is fixed for this surname, not its exact Latin form.
  EXPECT_EQ(database_.ReadNameText(database_.ReadIndividual(2).SurnameRef).find('?'),
            std::string::npos);
  EXPECT_EQ(Name(3), "Lukasz|Nowak|");
  // Counted per name, not per letter as TextChanges counts: two names in other scripts and one
  // with a plainer form.
  EXPECT_EQ(summary_.Count(ImportChange::kTransliterated), 2u);
  EXPECT_EQ(summary_.Count(ImportChange::kPlainForm), 1u);
  EXPECT_EQ(summary_.Count(ImportChange::kQuestionMark), 0u);
  const std::string report = summary_.Report();
  // The report quotes each name as the file wrote it, before the change.
  EXPECT_NE(report.find("2 names, places or notes in other scripts, written in Latin letters: "
                        "@I1@ Ivan \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2, @I2@ Taro"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("1 names, places or notes with letters or signs written in a plainer "
                        "form: @I3@ \xC5\x81ukasz Nowak\n"),
            std::string::npos)
      << report;
}

// The surname between the slashes of NAME is used even where SURN gives it in parts; GIVN and SURN
// are used where NAME is empty.
TEST_F(ImportTest, TheSurnameOfTheNameComesBeforeItsParts) {
  Import(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Anna Maria /Berg Lindstr\xC3\xB6m/\n2 GIVN Anna, Maria\n"
      "2 SURN Berg, Lindstr\xC3\xB6m\n"
      "0 @I2@ INDI\n1 NAME //\n2 GIVN Karl\n2 SURN Berg\n0 TRLR\n");
  // Taken from NAME as it stands, not from the comma list of SURN.
  EXPECT_EQ(Name(1), "Anna Maria|Berg Lindstr\x94m|");
  EXPECT_EQ(Name(2), "Karl|Berg|");  // the parts stand in for an empty name
}

// An old list marking persons 1 to 3 private is in the db folder before the import. RESN privacy
// and RESN CONFIDENTIAL make a person private, RESN locked does not, and none of the old marks
// remain.
TEST_F(ImportTest, RestrictedPersonsAreListedPrivateAndAnOldListIsReplaced) {
  std::filesystem::create_directories(dir_.path() / "db");
  WriteBytes(dir_.path() / "db" / "Private.Ini", "1 private\n2 private\n3 private\n");
  const ImportSummary summary = Import(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Ann /Open/\n"
      "0 @I2@ INDI\n1 NAME Bea /Hidden/\n1 RESN privacy\n"
      "0 @I3@ INDI\n1 NAME Cid /Locked/\n1 RESN locked\n"
      "0 @I4@ INDI\n1 NAME Dot /Secret/\n1 RESN CONFIDENTIAL\n0 TRLR\n");
  EXPECT_EQ(summary.privatePersons, 2u);
  const PrivateList list = PrivateList::Load(dir_.path() / "db");
  EXPECT_EQ(list.MarkOf(1), std::nullopt);
  EXPECT_EQ(list.MarkOf(2), PrivacyMark::kPrivate);
  EXPECT_EQ(list.MarkOf(3), std::nullopt);
  EXPECT_EQ(list.MarkOf(4), PrivacyMark::kPrivate);

  // A new database replaces the list of the old one.
  Import("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Eve /Plain/\n0 TRLR\n");
  EXPECT_TRUE(PrivateList::Load(dir_.path() / "db").Empty());
}

// Facts the records have no field for go to the person's notes, three blanks apart: a prefix
// beside a title, a second NAME, and the wording of simplified dates. With lossy they are dropped
// and counted as such, while the simplified dates stay in their fields.
TEST_F(ImportTest, FactsWithoutAFieldAreKeptInTheNotesUnlessLossy) {
  const std::string file =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME John /Smith/ Jr.\n2 NPFX Dr.\n1 NAME Johann /Schmidt/\n"
      "1 BIRT\n2 DATE BET 1820 AND 1825\n1 DEAT\n2 DATE @#DJULIAN@ 2 MAR 1701\n"
      "1 NOTE His own note.\n"
      "0 @I2@ INDI\n1 NAME Mary /Jones/\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE FROM 1850 TO 1855\n1 NOTE @N1@\n"
      "0 @N1@ NOTE They ran the mill\n1 CONT together.\n0 TRLR\n";
  Import(file);
  EXPECT_EQ(Name(1), "John|Smith|Jr.");
  EXPECT_EQ(database_.ReadIndividual(1).BirthDate, MakeDate(1820, 0, 0, 3));
  // The Julian date keeps its own day numbers in the field; only the phrase says which calendar it
  // is.
  EXPECT_EQ(database_.ReadIndividual(1).DeathDate, MakeDate(1701, 3, 2));
  EXPECT_EQ(database_.ReadMarriage(1).MarriageDate, MakeDate(1850, 0, 0, 3));
  // The family's items, in the notes of both partners, are marked with their marriage.
  const std::string family = MarkFamilyItems(
      1, "Marriage date as given: FROM 1850 TO 1855   Family note: They ran the mill   together.");
  EXPECT_EQ(Notes(1),
            "His own note.   Name prefix: Dr.   Also known as: Johann Schmidt   "
            "Birth date as given: BET 1820 AND 1825   "
            "Death date as given: 2 MAR 1701 (Julian calendar)   " +
                family);
  EXPECT_EQ(Notes(2), family);
  // The birth BET, the Julian death and the marriage FROM-TO are the three simplified dates; the
  // six facts are the prefix, the other name, those three dates and the family note.
  EXPECT_EQ(summary_.Count(ImportChange::kDateSimplified), 3u);
  EXPECT_EQ(summary_.Count(ImportChange::kFactInNotes), 6u);
  EXPECT_EQ(summary_.Count(ImportChange::kFactDropped), 0u);

  ImportOptions lossy;
  lossy.lossy = true;
  Import(file, lossy);
  // With lossy only the person's own note remains, and the wife, with no note of her own, has
  // none.
  EXPECT_EQ(Notes(1), "His own note.");
  EXPECT_EQ(Notes(2), "");
  EXPECT_EQ(database_.ReadIndividual(1).BirthDate, MakeDate(1820, 0, 0, 3));
  EXPECT_EQ(summary_.Count(ImportChange::kFactInNotes), 0u);
  EXPECT_EQ(summary_.Count(ImportChange::kFactDropped), 6u);
  EXPECT_NE(summary_.Report().find("6 facts without a field of their own"), std::string::npos);
}

// A one-person database is made first; each bad file must be refused with its reason in the
// message and the person file left byte for byte as it was.
TEST_F(ImportTest, FilesWithoutAHeaderOrAPersonAreRefusedAndTheDatabaseKept) {
  Import("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
  const std::string before = ReadBytes(dir_.path() / "db" / "Indiv2.Dat");
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", "", "does not begin with \"0 HEAD\""},
      {"blank lines", "\n\r\n  \n", "does not begin with \"0 HEAD\""},
      {"byte order mark", "\xEF\xBB\xBF", "does not begin with \"0 HEAD\""},
      {"trailer alone", "0 TRLR\n", "does not begin with \"0 HEAD\""},
      {"an image", "\x89PNG\r\n\x1a\n", "this is not a GEDCOM file (line 1: a GEDCOM line begins"},
      {"header alone", "0 HEAD\n1 CHAR UTF-8\n0 TRLR\n", "holds no person"},
      {"no persons", "0 HEAD\n0 @F1@ FAM\n0 TRLR\n", "holds no person"},
      {"too deep", "0 HEAD\n1000 NOTE x\n", "line 2: the level 1000 is too deep"},
      {"a line without end", "0 HEAD\n1 NOTE " + std::string(kMostGedcomLineBytes, 'x'),
       "line 2: the line is longer than 1048576 bytes: this is not a GEDCOM file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir_.path() / "bad.ged", c.bytes);
    try {
      ImportGedcom(dir_.path() / "bad.ged", dir_.path() / "db");
      ADD_FAILURE() << "imported";
    } catch (const KindrexError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // Every refusal also says that nothing was imported.
      EXPECT_NE(std::string(error.what()).find("nothing was imported"), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(dir_.path() / "db" / "Indiv2.Dat"), before);
  }
  // A device that never ends a line is no GEDCOM file either.
  EXPECT_THROW(ImportGedcom("/dev/zero", dir_.path() / "db"), KindrexError);
}

// The same text is written as UTF-16 both ways round, each after its byte order mark, and both
// must read back the same name.
TEST_F(ImportTest, Utf16FilesAreRead) {
  const std::u16string text =
      u"0 HEAD\n1 CHAR UNICODE\n0 @I1@ INDI\n1 NAME Zo\u00EB /\u0141owe/\n0 TRLR\n";
  for (const bool little : {true, false}) {
    SCOPED_TRACE(little ? "little end first" : "big end first");
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
      // Each 16-bit unit is split into its low and high bytes, written low first for the little
      // end and high first for the big end.
      const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
      bytes += little ? std::string{low, high} : std::string{high, low};
    }
    Import(bytes);
    EXPECT_EQ(Name(1), "Zo\x89|Lowe|");
  }
}

// In "vol. 2    Marriages" the run of four blanks keeps two as blanks and turns the other two into
// non-breaking blanks, so no run of three forms inside a line; the two blanks after "vol. 1" stay
// as they are.
TEST_F(ImportTest, NoteLinesStayLinesAndBlankRunsDoNotBreakThem) {
  Import(
      "0 HEAD\n0 @I1@ INDI\n1 NAME Al /Li/\n"
      "1 NOTE Parish books:\n2 CONT vol. 1  Births\n2 CONT vol. 2    Marriages\n0 TRLR\n");
  // Three blanks start a line of the book; longer runs inside a line are
  // kept as non-breaking blanks.
  EXPECT_EQ(Notes(1), "Parish books:   vol. 1  Births   vol. 2  \xFF\xFFMarriages");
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

// The report of a book from a GEDCOM file, with compact settings.
std::string BookFromGedcom(const std::string& gedcom,
                           const std::vector<std::pair<std::string, std::string>>& more = {}) {
  // Imports into a fresh folder and writes setup files that point at the imported database. Zero
  // margins and the other compact values are set first and the entries of more after them. The
  // book is generated in that folder and its Printout.Rpt returned.
  TempDir dir;
  WriteBytes(dir.path() / "family.ged", gedcom);
  ImportGedcom(dir.path() / "family.ged", dir.path() / "db");
  WriteSetupFiles(dir.path(), dir.path() / "db");
  const fs::path ini = dir.path() / "KINDREX.INI";
  std::string text = ReadBytes(ini);
  std::vector<std::pair<std::string, std::string>> values = {
      {"LeftMargin=", "0"},   {"RightMargin=", "0"}, {"TopBlankLines=", "0"},
      {"IndexColumns=", "3"}, {"NumberAt=", "11"},   {"CapitalizeSurname=", "1"},
      {"Preposition=", "5"},  {"RecordNumber=", "1"}};
  values.insert(values.end(), more.begin(), more.end());
  for (const auto& [key, value] : values) SetSettingValue(text, key, value);
  WriteBytes(ini, text);
  SilentStatus status;
  BookRun run(dir.path(), status);
  // Printout.Rpt is still read when this check fails, so a failed run shows the report as well.
  EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
  return ReadBytes(dir.path() / "Printout.Rpt");
}

// The page heading and every line end in CR LF, and the page closes with a form feed.
TEST(GedcomBookTest, BookFromAnImportedFile) {
  const std::string report = BookFromGedcom(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n"
      "1 BIRT\n2 DATE 12 JAN 1850\n2 PLAC Boston\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 NAME Ann /Smith/\n1 SEX F\n1 BIRT\n2 DATE 1875\n1 FAMC @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
      "1 MARR\n2 DATE 1874\n2 PLAC Salem\n0 TRLR\n");
  // The first line is filled to its 80th column by the closing period, so
  // the children sentence starts a line of its own, its two leading blanks
  // dropped at the break.
  const std::string expected =
      Spaces(71) + "Page: 1  \r\n\r\n" +                                                //
      "\r\n" + Spaces(32) + "FIRST GENERATION\r\n" +                                    //
      "\r\n1     John SMITH, born in Boston, 12 Jan. 1850; married Salem, 1874, Mary "  //
      "JONES.\r\n" +                                                                    //
      "John and Mary (JONES) SMITH had the following child:\r\n" +                      //
      "\r\n      2        i Ann SMITH, b 1875\r\n" +                                    //
      "\f";
  EXPECT_EQ(report, expected);
}

// A family's note and the marriage date as the file gives it stand in the
// notes of both partners; where the wife is private, neither they nor the
// marriage's place and date are in her husband's entry.
TEST(GedcomBookTest, AFamilysItemsAreAsPrivateAsItsMarriage) {
  // Lisa, born 1950, carries RESN privacy, so the import lists her private; the family's note and
  // marriage phrase stand in both partners' notes.
  const std::string gedcom =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1980\n"
      "1 NOTE Poet.\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Lisa /Gray/\n1 SEX F\n1 BIRT\n2 DATE 1950\n1 RESN privacy\n"
      "1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE FROM 1975 TO 1976\n2 PLAC Leeds\n"
      "1 NOTE Met at Kew.\n0 TRLR\n";
  const std::string page =
      Spaces(71) + "Page: 1  \r\n\r\n" + "\r\n" + Spaces(32) + "FIRST GENERATION\r\n";
  struct Row {
    const char* mode;
    std::string body;
  };
  // With all, the inexact marriage date prints as Aft 1975 and its phrase follows among the notes.
  // With names, only Lisa's name stays: her birth, the marriage place and date and both family
  // items go, while John's own note remains.
  const std::vector<Row> rows = {
      {"all",
       "\r\n1     John SMITH, born 1900, died 1980; married Leeds, Aft 1975, Lisa GRAY,\r\n"
       "born 1950.  Poet.\r\n"
       "     Marriage date as given: FROM 1975 TO 1976\r\n"
       "     Family note: Met at Kew.\r\n"},
      {"names", "\r\n1     John SMITH, born 1900, died 1980; married Lisa GRAY.  Poet.\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    EXPECT_EQ(BookFromGedcom(gedcom, {{"Notes=", "5"}, {"LivingPersons=", row.mode}}),
              page + row.body + "\f");
  }
}

TEST(GedcomBookTest, EachNoteLineIsALineOfTheBook) {
  // A list laid out with blanks keeps its layout; the lines follow the
  // entry's first sentence, each indented as a paragraph.
  const std::string report = BookFromGedcom(
      "0 HEAD\n0 @I1@ INDI\n1 NAME Al /Li/\n"
      "1 NOTE Parish books:\n2 CONT vol. 1  Births\n2 CONT vol. 2    Marriages\n0 TRLR\n",
      {{"Notes=", "5"}});
  const std::string expected = Spaces(71) + "Page: 1  \r\n\r\n" +              //
                               "\r\n" + Spaces(32) + "FIRST GENERATION\r\n" +  //
                               "\r\n1     Al LI.  Parish books:\r\n" +         //
                               "     vol. 1  Births\r\n" +                     //
                               "     vol. 2  \xFF\xFFMarriages\r\n" +          //
                               "\f";
  EXPECT_EQ(report, expected);
}

// Only the control characters themselves are removed, so the [2J that followed an escape is
// printed as text.
TEST(GedcomBookTest, ControlCharactersOfTheFileNeverReachTheBook) {
  const std::string report = BookFromGedcom(
      "0 HEAD\n0 @I1@ INDI\n1 NAME Jo\x1bhn /Sm\x0cith/\n1 NOTE Ring\x07 the \x1b[2Jbell.\n0 "
      "TRLR\n",
      {{"Notes=", "5"}});
  const std::string expected = Spaces(71) + "Page: 1  \r\n\r\n" +                //
                               "\r\n" + Spaces(32) + "FIRST GENERATION\r\n" +    //
                               "\r\n1     John SMITH.  Ring the [2Jbell.\r\n" +  //
                               "\f";
  EXPECT_EQ(report, expected);
}

}  // namespace
}  // namespace kindrex
