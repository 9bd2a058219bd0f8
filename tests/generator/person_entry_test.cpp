// Tests of the person entry as the book prints it: the heading sentence (name,
// annotation, ancestry, parents, events), the marriage phrases, the children
// blocks with their child lines, and the index keys that an entry gives out.
// Each test builds a small family, writes a whole book and compares the bytes
// between the first generation heading and the end of the body.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/setup.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "generator/compact_book.h"
#include "settings/settings.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Spaces;
using testing::TempDir;
using testing::WriteBytes;

// Epson control strings.
const std::string kItalicOn = {'\x1b', '4'};
const std::string kItalicOff = {'\x1b', '5'};
const std::string kBoldOn = {'\x1b', 'E'};
const std::string kBoldOff = {'\x1b', 'F'};
// Type codes: pitch, then line spacing.
const std::string kPitch10Type = {'\x12', '\x1b', 'P', '\x1b', 'E', '\x1b', '2'};  // 10cpi, 6 lpi
const std::string kPitch12Type = {'\x12', '\x1b', 'M', '\x1b', 'G', '\x1b', '0'};  // 12cpi, 8 lpi
const std::string kPitch17Type = {'\x0f', '\x1b', 'G', '\x1b', '0'};               // 17cpi, 8 lpi
// These are the same bytes as kPitch17Type; the condensed 10cpi case expects this code.
const std::string kSmallPitchType = {'\x0f', '\x1b', 'G', '\x1b', '0'};  // condensed, 8 lpi

// Wraps one printed piece in the codes. The expected texts show that the blanks before a name
// piece go inside the codes, as in It("     John Henry") and Bd(" SMITH").
std::string It(std::string_view text) { return kItalicOn + std::string(text) + kItalicOff; }
std::string Bd(std::string_view text) { return kBoldOn + std::string(text) + kBoldOff; }

using FamilyBook = testing::CompactBook;
using testing::Couple;
using testing::Person;

// The heading of a later generation, centred in 80 columns, after an empty line.
std::string Generation(std::string_view word) {
  // The heading is centred by integer halves: "SECOND GENERATION" has 17 characters, so it gets 40
  // - 8 = 32 blanks, and "THIRD GENERATION" has 16, which also gives 32.
  const std::string heading = std::string(word) + " GENERATION";
  return "\r\n" + Spaces(40 - heading.size() / 2) + heading + "\r\n";
}

// John Henry Smith (RIN 1), born in Boston on 12 Jan. 1850, son of Thomas
// Smith (RIN 2) and Mary Jones (RIN 3).
void AddJohnHenrySmith(DatabaseWriter& db) {
  // John is added first and so is RIN 1, the book's first entry; Couple(2, 3, {1}) makes Thomas
  // the husband, Mary the wife and John their child.
  PersonSpec john = Person("John Henry", "Smith");
  john.birthDate = MakeDate(1850, 1, 12);
  john.birthPlace = {"Boston", "", "", ""};
  db.AddPerson(john);
  db.AddPerson(Person("Thomas", "Smith"));
  db.AddPerson(Person("Mary", "Jones", 'F'));
  db.AddMarriage(Couple(2, 3, {1}));
}

// Preposition=5 puts "in" before a place, and a later case shows 6 putting "at". Place first gives
// "in Boston, 12 Jan. 1850"; date first gives "12 Jan. 1850, in Boston".
TEST(PersonEntryTest, NameParentsAndBirthWithPlaceOrDateFirst) {
  const std::pair<const char*, std::string> cases[] = {
      {"0",
       "\r\n1     John Henry SMITH, son of Thomas and Mary (JONES) SMITH, born in Boston,\r\n"
       "12 Jan. 1850.\r\n"},
      {"1",
       "\r\n1     John Henry SMITH, son of Thomas and Mary (JONES) SMITH, born 12 Jan.\r\n"
       "1850, in Boston.\r\n"},
  };
  for (const auto& [dateFirst, expected] : cases) {
    SCOPED_TRACE(dateFirst);
    FamilyBook book;
    AddJohnHenrySmith(book.db);
    book.Set("Preposition=", "5");
    book.Set("UseDateFirstinsteadofPlaceFirst=", dateFirst);
    EXPECT_EQ(book.Body(), expected);
  }
}

// With codes on, the given names are italic and each surname is bold; each parent's name is
// wrapped on its own, and "(JONES)" and "SMITH" are separate bold runs. The line breaks after
// "Boston," just as it does without codes, so the codes take no columns in the line width.
TEST(PersonEntryTest, CodesWrapEachNamePieceWithItsPrefix) {
  FamilyBook book;
  AddJohnHenrySmith(book.db);
  book.Set("Preposition=", "5");
  book.Set("IncludePrintControlCodes=", "1");
  EXPECT_EQ(book.Body(), "\r\n1" + It("     John Henry") + Bd(" SMITH") + ", son of " +
                             It("Thomas") + " and " + It("Mary") + Bd(" (JONES)") + Bd(" SMITH") +
                             ", born in Boston,\r\n12 Jan. 1850.\r\n");
}

// With BlankLineifNoInfo on, each missing place prints 20 underscores and each missing date prints
// "____ ___ ____ ________", while a known date stays. Every event is named even when nothing is
// known of it. Date first swaps the order and puts "in" before the place blank.
TEST(PersonEntryTest, EventBlanksStandForMissingPlacesAndDates) {
  struct Case {
    const char* name;
    const char* blanks;
    const char* dateFirst;
    std::string expected;
  };
  const Case cases[] = {
      {"blanks off", "0", "0", "\r\n1     Ann LEE, born 12 Jan. 1850.\r\n"},
      {"blanks on, place first", "1", "0",
       "\r\n1     Ann LEE, born in ____________________ 12 Jan. 1850, christened in\r\n"
       "____________________ ____ ___ ____ ________, died in ____________________ ____\r\n"
       "___ ____ ________, buried in ____________________ ____ ___ ____ ________.\r\n"},
      {"blanks on, date first", "1", "1",
       "\r\n1     Ann LEE, born 12 Jan. 1850 in ____________________, christened ____ ___\r\n"
       "____ ________ in ____________________, died ____ ___ ____ ________ in\r\n"
       "____________________, buried ____ ___ ____ ________ in ____________________.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyBook book;
    // Ann's only known fact is her birth date, so with blanks off the other three events are left
    // out.
    PersonSpec ann = Person("Ann", "Lee", 'F');
    ann.birthDate = MakeDate(1850, 1, 12);
    book.db.AddPerson(ann);
    book.Set("Preposition=", "5");
    book.Set("BlankLineifNoInfo=", c.blanks);
    book.Set("UseDateFirstinsteadofPlaceFirst=", c.dateFirst);
    EXPECT_EQ(book.Body(), c.expected);
  }
}

// The cases show that "son", "daughter" or "child" follows the person's sex. A missing mother
// prints as blanks only when the setting is on, and a nameless one is dropped when it is off. A
// mother's title stands only when she has neither given names nor a surname. The closing surname
// is the father's, or a blank when he has none; with no father it is the person's own, LEE.
TEST(PersonEntryTest, ParentsPhraseWithKnownAndMissingParents) {
  struct Case {
    const char* name;
    char sex;
    const char* blanks;
    std::function<void(DatabaseWriter&)> parents;  // persons from RIN 2 on
    std::string phrase;
  };
  const Case cases[] = {
      {"no parents, blanks off", 'M', "0", [](DatabaseWriter&) {}, ""},
      {"no parents, blanks on", 'M', "1", [](DatabaseWriter&) {},
       ", son of _____ and _____ (_______) LEE"},
      {"mother only, blanks on", 'M', "1",
       [](DatabaseWriter& db) {
         db.AddPerson(Person("Mary", "Jones", 'F'));
         // Husband 0 leaves the marriage without a father; Al, RIN 1, is its child.
         db.AddMarriage(Couple(0, 2, {1}));
       },
       ", son of _____ and Mary (JONES) LEE"},
      {"mother only, blanks off", 'M', "0",
       [](DatabaseWriter& db) {
         db.AddPerson(Person("Mary", "Jones", 'F'));
         db.AddMarriage(Couple(0, 2, {1}));
       },
       ", son of Mary (JONES) LEE"},
      {"mother known by her title alone", 'M', "0",
       [](DatabaseWriter& db) {
         db.AddPerson(Person("Tom", "Lee"));
         // A woman with no names at all, so her title is left to stand for her.
         PersonSpec mother = Person("", "", 'F');
         mother.title = "Mrs.";
         db.AddPerson(mother);
         db.AddMarriage(Couple(2, 3, {1}));
       },
       ", son of Tom and Mrs. LEE"},
      {"mother with a surname and a title, no given names", 'M', "0",
       [](DatabaseWriter& db) {
         db.AddPerson(Person("Tom", "Lee"));
         PersonSpec mother = Person("", "Jones", 'F');
         mother.title = "Mrs.";  // stands only for a parent without names
         db.AddPerson(mother);
         db.AddMarriage(Couple(2, 3, {1}));
       },
       ", son of Tom and _____ (JONES) LEE"},
      {"mother without any name", 'M', "0",
       [](DatabaseWriter& db) {
         db.AddPerson(Person("Tom", "Lee"));
         db.AddPerson(Person("", "", 'F'));
         db.AddMarriage(Couple(2, 3, {1}));
       },
       ", son of Tom LEE"},
      {"father only, sex unknown, blanks off", 'U', "0",
       [](DatabaseWriter& db) {
         db.AddPerson(Person("Tom", "Lee"));
         // Wife 0 makes a family with a father only.
         db.AddMarriage(Couple(2, 0, {1}));
       },
       ", child of Tom LEE"},
      {"father only, sex unknown, blanks on", 'U', "1",
       [](DatabaseWriter& db) {
         db.AddPerson(Person("Tom", "Lee"));
         db.AddMarriage(Couple(2, 0, {1}));
       },
       ", child of Tom and _____ (_______) LEE"},
      {"daughter of a nameless father", 'F', "0",
       [](DatabaseWriter& db) {
         db.AddPerson(Person("", ""));
         db.AddPerson(Person("Mary", "Jones", 'F'));
         db.AddMarriage(Couple(2, 3, {1}));
       },
       ", daughter of  and Mary (JONES) _______"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyBook book;
    // Al is added before the parents, so he is RIN 1 and each case's persons start at 2.
    book.db.AddPerson(Person("Al", "Lee", c.sex));
    c.parents(book.db);
    book.Set("BlankLineforAnyParentnotKnown=", c.blanks);
    EXPECT_EQ(book.Body(), "\r\n1     Al LEE" + c.phrase + ".\r\n");
  }
}

// The spouse's missing given names print "_____" when she has a surname; for a nameless spouse
// they print it only with the setting on. Her missing surname always prints "_______".
TEST(PersonEntryTest, BlanksForMissingNamesOfThePersonAndTheSpouse) {
  struct Case {
    const char* name;
    PersonSpec person;
    std::optional<PersonSpec> spouse;
    const char* blanks;
    std::string expected;
    bool withChild = false;  // Bo (RIN 3), child of the couple
  };
  // Every case runs with codes on, so the expected text shows which pieces are italic and which
  // are bold.
  const std::string al = "\r\n1" + It("     Al") + Bd(" LEE");
  const Case cases[] = {
      {"spouse with a surname only", Person("Al", "Lee"), Person("", "Brown", 'F'), "0",
       al + "; married _____" + Bd(" BROWN") + ".\r\n"},
      {"spouse with a surname only, blanks on", Person("Al", "Lee"), Person("", "Brown", 'F'), "1",
       al + "; married _____" + Bd(" BROWN") + ".\r\n"},
      {"nameless spouse", Person("Al", "Lee"), Person("", "", 'F'), "0",
       al + "; married " + Bd(" _______") + ".\r\n"},
      {"nameless spouse, blanks on", Person("Al", "Lee"), Person("", "", 'F'), "1",
       al + "; married _____" + Bd(" _______") + ".\r\n"},
      {"no surname", Person("Al", ""), std::nullopt, "0",
       "\r\n1" + It("     Al") + Bd(" _______") + ".\r\n"},
      {"no surname, blanks on", Person("Al", ""), std::nullopt, "1",
       "\r\n1" + It("     Al") + " _______.\r\n"},
      {"no given names", Person("", "Lee"), std::nullopt, "0",
       "\r\n1" + It("     _____") + Bd(" LEE") + ".\r\n"},
      {"couple's opening with a wife of a surname only", Person("Al", "Li"), Person("", "Orr", 'F'),
       "0",
       "\r\n1" + It("     Al") + Bd(" LI") + "; married _____" + Bd(" ORR") + "." + It("  Al ") +
           "and " + It("_____") + Bd(" (ORR) ") + Bd("LI") + " had the following child:\r\n" +
           kPitch10Type + "\r\n" + kPitch10Type + "      2        i " + It("Bo") + Bd(" LI") +
           kPitch10Type + "\r\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyBook book;
    book.db.AddPerson(c.person);
    if (c.spouse) {
      book.db.AddPerson(*c.spouse);
      if (c.withChild) book.db.AddPerson(Person("Bo", "Li"));
      // Bo is added only together with a spouse, as RIN 3, and only then is he the couple's child.
      book.db.AddMarriage(c.withChild ? Couple(1, 2, {3}) : Couple(1, 2));
    }
    book.Set("IncludePrintControlCodes=", "1");
    book.Set("BlankLineforSpouseifNotKnown=", c.blanks);
    EXPECT_EQ(book.Body(), c.expected);
  }
}

// The annotation follows the name after a comma and holds the RIN, the ID or both, as the two
// settings choose. The ID text is cut at its first NUL, or loses its trailing blanks when it has
// none. So ten NULs and ten blanks give no ID, and "AB\0CD" gives "AB"; with no ID text left, only
// the RIN can show.
TEST(PersonEntryTest, RecordAnnotationFollowsTheName) {
  struct Case {
    const char* rin;
    const char* id;
    std::string idNumber;
    std::string annotation;
  };
  const Case cases[] = {
      {"1", "1", "A-77", ", {RIN:1, ID:A-77}"},
      {"1", "1", std::string(10, '\0'), ", {RIN:1}"},
      {"0", "1", "A-77", ", {ID:A-77}"},
      {"1", "0", "A-77", ", {RIN:1}"},
      {"0", "1", "B12       ", ", {ID:B12}"},             // no NUL: trailing blanks go
      {"0", "1", std::string("AB\0CD", 5), ", {ID:AB}"},  // up to the first NUL
      {"0", "1", Spaces(10), ""},
      {"0", "0", "A-77", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rin) + c.id + c.idNumber);
    FamilyBook book;
    PersonSpec al = Person("Al", "Li");
    al.idNumber = c.idNumber;
    book.db.AddPerson(al);
    book.Set("IncludeRINinBook=", c.rin);
    book.Set("IncludeIDNumberinBook=", c.id);
    EXPECT_EQ(book.Body(), "\r\n1     Al LI" + c.annotation + ".\r\n");
  }
}

TEST(PersonEntryTest, AnnotationsOfSpouseChildAndChildsSpouse) {
  FamilyBook book;
  // The IDs go in RIN order: Al 1, Mae 2, Bo 3, Sue 4.
  const char* ids[] = {"A1", "M2", "B3", "S4"};
  const PersonSpec persons[] = {Person("Al", "Li"), Person("Mae", "Orr", 'F'), Person("Bo", "Li"),
                                Person("Sue", "Fox", 'F')};
  for (int i = 0; i < 4; ++i) {
    PersonSpec person = persons[i];
    person.idNumber = ids[i];
    book.db.AddPerson(person);
  }
  book.db.AddMarriage(Couple(1, 2, {3}));
  // Bo's childless marriage shows on his child line as "; m Sue FOX"; he does not go on, so the
  // book ends there.
  book.db.AddMarriage(Couple(3, 4));
  book.Set("IncludeRINinBook=", "1");
  book.Set("IncludeIDNumberinBook=", "1");
  // The couple's opening fills the line to column 80 exactly: the surname
  // moves on. On the child line the annotations follow without a comma.
  EXPECT_EQ(
      book.Body(),
      "\r\n1     Al LI, {RIN:1, ID:A1}; married Mae ORR, {RIN:2, ID:M2}.  Al and Mae (ORR) \r\n"
      "LI had the following child:\r\n"
      "\r\n      2        i Bo LI {RIN:3, ID:B3}; m Sue FOX {RIN:4, ID:S4}\r\n");
}

// With IncludeAncestors, each later entry names, after the name, the given names of its forebears
// back to the book's first person, nearest first. So Bo has "(Al)" and Cy "(Bo, Al)", while Al,
// the first person, has none. Bo goes on because he has a child, and Cy because of his notes.
TEST(PersonEntryTest, AncestryNamesTheLineOfParents) {
  FamilyBook book;
  book.db.AddPerson(Person("Al", "Li"));
  book.db.AddPerson(Person("Mae", "Orr", 'F'));
  book.db.AddPerson(Person("Bo", "Li"));
  book.db.AddPerson(Person("Sue", "Fox", 'F'));
  PersonSpec cy = Person("Cy", "Li");
  cy.notes = "x";  // notes make him go on to an entry of his own
  book.db.AddPerson(cy);
  book.db.AddMarriage(Couple(1, 2, {3}));
  book.db.AddMarriage(Couple(3, 4, {5}));
  book.Set("IncludeAncestors=", "1");
  EXPECT_EQ(
      book.Body(),
      "\r\n1     Al LI; married Mae ORR.  Al and Mae (ORR) LI had the following child:\r\n"
      "\r\n+     2        i Bo LI; m Sue FOX\r\n" +
          Generation("SECOND") +
          "\r\n 2     Bo LI, (Al), son of Al and Mae (ORR) LI; married Sue FOX.  Bo and Sue\r\n"
          "(FOX) LI had the following child:\r\n"
          "\r\n+     3        i Cy LI\r\n" +
          Generation("THIRD") + "\r\n 3     Cy LI, (Bo, Al), son of Bo and Sue (FOX) LI.\r\n");
}

// John Smith (1) married Mary Jones (2), children Peter (4) and Paul (5), then
// Kate Brown (3), child Jane (6); Mary married again Bob Gray (7), child Rose (8).
void AddTwiceMarriedCouple(DatabaseWriter& db) {
  db.AddPerson(Person("John", "Smith"));
  db.AddPerson(Person("Mary", "Jones", 'F'));
  db.AddPerson(Person("Kate", "Brown", 'F'));
  db.AddPerson(Person("Peter", "Smith"));
  db.AddPerson(Person("Paul", "Smith"));
  db.AddPerson(Person("Jane", "Smith", 'F'));
  db.AddPerson(Person("Bob", "Gray"));
  db.AddPerson(Person("Rose", "Gray", 'F'));
  // The order of the couples sets each person's chain: John's first marriage is with Mary and his
  // second with Kate, and Mary's second is with Bob.
  db.AddMarriage(Couple(1, 2, {4, 5}));
  db.AddMarriage(Couple(1, 3, {6}));
  db.AddMarriage(Couple(7, 2, {8}));
}

// Numerals start again at i in each block while the book numbers run on, so Jane is 4 with numeral
// i.
TEST(PersonEntryMarriageTest, ManWithTwoMarriagesBothWithChildren) {
  FamilyBook book;
  AddTwiceMarriedCouple(book.db);
  // The first block continues the paragraph; the second starts after an
  // empty line, ten blanks in. The last child of the sibling chain comes first.
  EXPECT_EQ(book.Body(),
            "\r\n1     John SMITH; married Mary JONES; married 2nd, Kate BROWN.  John and Mary\r\n"
            "(JONES) SMITH had the following children:\r\n"
            "\r\n      2        i Paul SMITH"
            "\r\n      3       ii Peter SMITH\r\n"
            "\r\n          John and Kate (BROWN) SMITH had the following child:\r\n"
            "\r\n      4        i Jane SMITH\r\n");
}

// RecordNumber=2 makes Mary the book's first entry. Her husbands come in her own marriage order,
// and the couple's sentence names the husband first and takes his surname. The second block holds
// Rose, her child with Bob, and not Jane, who is John's child with Kate.
TEST(PersonEntryMarriageTest, WomanNamesHusbandsFirstAndFollowsHerOwnChain) {
  FamilyBook book;
  AddTwiceMarriedCouple(book.db);
  book.Set("RecordNumber=", "2");
  EXPECT_EQ(book.Body(),
            "\r\n1     Mary JONES; married John SMITH; married 2nd, Bob GRAY.  John and Mary\r\n"
            "(JONES) SMITH had the following children:\r\n"
            "\r\n      2        i Paul SMITH"
            "\r\n      3       ii Peter SMITH\r\n"
            "\r\n          Bob and Mary (JONES) GRAY had the following child:\r\n"
            "\r\n      4        i Rose GRAY\r\n");
}

// Only the first marriage gets a phrase ("married Tom GRAY"), yet both children blocks print, and
// the second opens with Sam's name.
TEST(PersonEntryMarriageTest, UnknownSexTellsOneMarriageAndListsChildrenOfBoth) {
  FamilyBook book;
  book.db.AddPerson(Person("Pat", "Lee", 'U'));
  book.db.AddPerson(Person("Tom", "Gray"));
  book.db.AddPerson(Person("Sam", "Hill"));
  book.db.AddPerson(Person("Ann", "Gray", 'F'));
  book.db.AddPerson(Person("Bea", "Hill", 'F'));
  book.db.AddMarriage(Couple(2, 1, {4}));  // Pat's marriages run along the wife's links
  book.db.AddMarriage(Couple(3, 1, {5}));
  // A person who is not a woman takes the wife of the marriage as the
  // spouse; when that is the person itself, the husband is the spouse.
  EXPECT_EQ(book.Body(),
            "\r\n1     Pat LEE; married Tom GRAY.  Tom and Pat (LEE) GRAY had the following \r\n"
            "child:\r\n"
            "\r\n      2        i Ann GRAY\r\n"
            "\r\n          Sam and Pat (LEE) HILL had the following child:\r\n"
            "\r\n      3        i Bea HILL\r\n");
}

// The opening sentence names the wife as far as she is known: her full name with the surname in
// brackets, a given name alone, her title, or a blank for missing given names. When she has no
// name, nothing of her appears there, though the marriage phrase before it still prints a blank
// for her surname.
TEST(PersonEntryMarriageTest, CoupleOpeningNamesTheWifeAsFarAsKnown) {
  struct Case {
    const char* name;
    PersonSpec wife;
    bool married;
    std::string opening;
  };
  // She has no given names and no surname, so the title alone is left to name her.
  PersonSpec titled = Person("", "", 'F');
  titled.title = "Mrs.";
  const Case cases[] = {
      {"full name", Person("Mae", "Orr", 'F'), true,
       "1     Al LI; married Mae ORR.  Al and Mae (ORR) LI had the following child:"},
      {"given name only", Person("Mae", "", 'F'), true,
       "1     Al LI; married Mae _______.  Al and Mae LI had the following child:"},
      {"title only", titled, true,
       "1     Al LI; married  _______, Mrs.  Al and Mrs. LI had the following child:"},
      {"surname only", Person("", "Orr", 'F'), true,
       "1     Al LI; married _____ ORR.  Al and _____ (ORR) LI had the following child:"},
      {"no name at all", Person("", "", 'F'), true,
       "1     Al LI; married  _______.  Al LI had the following child:"},
      {"no wife in the marriage", Person("Mae", "Orr", 'F'), false,
       "1     Al LI.  Al LI had the following child:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyBook book;
    book.db.AddPerson(Person("Al", "Li"));
    book.db.AddPerson(c.wife);
    book.db.AddPerson(Person("Bo", "Li"));
    // Without a marriage the wife is still added, as RIN 2, so that Bo stays RIN 3 in every case.
    book.db.AddMarriage(Couple(1, c.married ? 2 : 0, {3}));
    EXPECT_EQ(book.Body(), "\r\n" + c.opening + "\r\n\r\n      2        i Bo LI\r\n");
  }
}

// Mae Orr (1) has a family without a husband, children Jo (2) and Tom (3),
// then one with Sam Hill (6), child Bea (7). Jo has a husbandless family of
// her own with Cy (5).
void AddFamiliesWithoutHusband(DatabaseWriter& db) {
  // Mae is RIN 1 and the book's first entry.
  db.AddPerson(Person("Mae", "Orr", 'F'));
  db.AddPerson(Person("Jo", "Orr", 'F'));
  db.AddPerson(Person("Tom", "Orr"));
  db.AddPerson(Person("Bob", "Gray"));  // 4, in no family of hers
  db.AddPerson(Person("Cy", "Orr"));
  db.AddPerson(Person("Sam", "Hill"));
  db.AddPerson(Person("Bea", "Hill", 'F'));
  // Husband 0 means Mae's first family has no father.
  db.AddMarriage(Couple(0, 1, {2, 3}));
  db.AddMarriage(Couple(0, 2, {5}));
  db.AddMarriage(Couple(6, 1, {7}));
}

// Jo goes on because of her own family with Cy, and Bea's numeral starts again at i. Jo's entry
// has no father, so it names only Mae and takes Jo's own surname, ORR.
TEST(PersonEntryMarriageTest, FamilyWithoutHusbandListsAndContinuesItsChildren) {
  FamilyBook book;
  AddFamiliesWithoutHusband(book.db);
  // The husbandless family tells no marriage phrase but counts for the
  // ordinals; its children block opens with the mother alone, and Jo goes on.
  EXPECT_EQ(book.Body(),
            "\r\n1     Mae ORR; married 2nd, Sam HILL.  Mae ORR had the following children:\r\n"
            "\r\n      2        i Tom ORR"
            "\r\n+     3       ii Jo ORR\r\n"
            "\r\n          Sam and Mae (ORR) HILL had the following child:\r\n"
            "\r\n      4        i Bea HILL\r\n" +
                Generation("SECOND") +
                "\r\n 3     Jo ORR, daughter of Mae (ORR) ORR.  Jo ORR had the following child:\r\n"
                "\r\n      5        i Cy ORR\r\n");
}

// Under Henry numbers the child lines carry no numeral, and a continuing child's "+" takes the
// first of the two lead columns. Tom is 11 and Jo 12, Bea is (1)1 for the second marriage, and Cy
// is 121 below Jo's 12.
TEST(PersonEntryMarriageTest, FamilyWithoutHusbandCountsAsAMarriageInHenryNumbers) {
  FamilyBook book;
  AddFamiliesWithoutHusband(book.db);
  book.Set("Numbering=", "Henry, Mormem");
  // The husbandless family is the first marriage, the second family's
  // children carry the brackets of the second.
  EXPECT_EQ(book.Body(),
            "\r\n1     Mae ORR; married 2nd, Sam HILL.  Mae ORR had the following children:\r\n"
            "\r\n  11 Tom ORR"
            "\r\n+ 12 Jo ORR\r\n"
            "\r\n          Sam and Mae (ORR) HILL had the following child:\r\n"
            "\r\n  (1)1 Bea HILL\r\n" +
                Generation("SECOND") +
                "\r\n12     Jo ORR, daughter of Mae (ORR) ORR.  Jo ORR had the following child:\r\n"
                "\r\n  121 Cy ORR\r\n");
}

// Marriages are taken in order and each one counts for the ordinal, even the fourth, which has no
// wife and prints nothing, so Eddy is "5th". A marriage's place and date come before the spouse's
// name, empty place parts are left out, and "divorced" follows the name. With IncludeMRINinBook
// each phrase leads with its MRIN, numbered in the order the marriages were added.
TEST(PersonEntryMarriageTest, OrdinalsRecordNumbersPlaceDateAndDivorce) {
  const std::pair<const char*, std::string> cases[] = {
      {"0",
       "\r\n1     Al LI; married Ann AMES; married 2nd, Boston, Suffolk, 3 Jun. 1875, Ann\r\n"
       "BOND; married 3rd, Ann COLE, divorced; married 5th, Ann EDDY.\r\n"},
      {"1",
       "\r\n1     Al LI; married {MRIN:1}, Ann AMES; married 2nd, {MRIN:2}, Boston,\r\n"
       "Suffolk, 3 Jun. 1875, Ann BOND; married 3rd, {MRIN:3}, Ann COLE, divorced;\r\n"
       "married 5th, {MRIN:5}, Ann EDDY.\r\n"},
  };
  for (const auto& [mrin, expected] : cases) {
    SCOPED_TRACE(mrin);
    FamilyBook book;
    book.db.AddPerson(Person("Al", "Li"));
    for (const char* surname : {"Ames", "Bond", "Cole", "Eddy"}) {
      book.db.AddPerson(Person("Ann", surname, 'F'));
    }
    book.db.AddMarriage(Couple(1, 2));
    MarriageSpec second = Couple(1, 3);
    second.place = {"Boston", "Suffolk", "", ""};
    second.date = MakeDate(1875, 6, 3);
    book.db.AddMarriage(second);
    book.db.AddMarriage(Couple(1, 4));
    // Marriage(3) is the third one added, Ann Cole's, as its MRIN 3 in the output shows.
    book.db.Marriage(3).Divorced = 'y';
    book.db.AddMarriage(Couple(1, 0));  // no wife: no phrase, but it counts
    book.db.AddMarriage(Couple(1, 5));
    book.Set("IncludeMRINinBook=", mrin);
    EXPECT_EQ(book.Body(), expected);
  }
}

// Only the second marriage has a child, so its block is the only one. Its sentence continues the
// entry's paragraph, names Mae and has no ten-blank indent.
TEST(PersonEntryMarriageTest, ChildlessFirstMarriageLeavesTheParagraphToTheNextBlock) {
  FamilyBook book;
  book.db.AddPerson(Person("Al", "Li"));
  book.db.AddPerson(Person("Ann", "Ames", 'F'));
  book.db.AddPerson(Person("Mae", "Orr", 'F'));
  book.db.AddPerson(Person("Bo", "Li"));
  book.db.AddMarriage(Couple(1, 2));
  book.db.AddMarriage(Couple(1, 3, {4}));
  EXPECT_EQ(book.Body(),
            "\r\n1     Al LI; married Ann AMES; married 2nd, Mae ORR.  Al and Mae (ORR) LI had\r\n"
            "the following child:\r\n"
            "\r\n      2        i Bo LI\r\n");
}

// Al Li (1) and Mae Orr (2) with the children Bo (3) and Ted (4), listed Ted
// first. Ted, born in Boston on 1 May 1880, has notes and is married to Sue
// Fox (5), born 1 Jun. 1885: he goes on. Bo, born in Salem on 2 Feb. 1882,
// ends here.
void AddContinuingAndEndingChild(DatabaseWriter& db) {
  db.AddPerson(Person("Al", "Li"));
  db.AddPerson(Person("Mae", "Orr", 'F'));
  PersonSpec bo = Person("Bo", "Li");
  bo.birthDate = MakeDate(1882, 2, 2);
  bo.birthPlace = {"Salem", "", "", ""};
  db.AddPerson(bo);
  PersonSpec ted = Person("Ted", "Li");
  ted.birthDate = MakeDate(1880, 5, 1);
  ted.birthPlace = {"Boston", "", "", ""};
  ted.notes = "Farmer.";
  db.AddPerson(ted);
  PersonSpec sue = Person("Sue", "Fox", 'F');
  sue.birthDate = MakeDate(1885, 6, 1);
  db.AddPerson(sue);
  // Ted is listed first, because the last child of the chain comes first.
  db.AddMarriage(Couple(1, 2, {3, 4}));
  db.AddMarriage(Couple(4, 5));
}

// Traced from the leads: at 10cpi the child line opens with two columns, and a continuing child's
// "+" takes the first of them. 12cpi adds 8 blanks before them, and 17cpi, or condensed at 10cpi,
// adds 16; indenting adds 3 blanks after the mark. The same type code opens the empty line and
// each child line, and the 10cpi code closes the block.
TEST(PersonEntryChildLineTest, LeadAndMarkFollowTheChildTypeSize) {
  struct Case {
    const char* typeSize;
    const char* indented;
    const char* condensed;
    const char* codes;
    std::string typeCode;
    std::string continuingLead, endingLead;
  };
  const Case cases[] = {
      {"Courier 10cpi", "0", "0", "1", kPitch10Type, "+ ", "  "},
      {"Courier 10cpi", "1", "0", "1", kPitch10Type, "+    ", "     "},
      {"Courier 12cpi", "0", "0", "1", kPitch12Type, "        + ", Spaces(10)},
      {"Courier 12cpi", "1", "0", "1", kPitch12Type, "        +    ", Spaces(13)},
      {"Courier 17cpi", "0", "0", "1", kPitch17Type, Spaces(16) + "+ ", Spaces(18)},
      {"Courier 17cpi", "1", "0", "1", kPitch17Type, Spaces(16) + "+    ", Spaces(21)},
      {"Courier 10cpi", "0", "1", "1", kSmallPitchType, Spaces(16) + "+ ", Spaces(18)},
      // Without codes the child lines keep 80 characters whatever is asked.
      {"Courier 17cpi", "0", "0", "0", "", "+ ", "  "},
      {"Courier 10cpi", "1", "1", "0", "", "+    ", "     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typeSize) + " indented " + c.indented + " condensed " + c.condensed +
                 " codes " + c.codes);
    FamilyBook book;
    AddContinuingAndEndingChild(book.db);
    book.Set("Preposition=", "5");
    book.Set("NumberofGenerations=", "1,1");  // the children get no entries
    book.Set("ChildTypeSize=", c.typeSize);
    book.Set("ChildPrintingIndented=", c.indented);
    book.Set("ChildPrintingCondensed=", c.condensed);
    book.Set("IncludePrintControlCodes=", c.codes);
    // One expected text serves both ways, because the lambdas add the codes only when the case
    // asks for them.
    const bool codes = std::string(c.codes) == "1";
    auto it = [&](std::string_view text) { return codes ? It(text) : std::string(text); };
    auto bd = [&](std::string_view text) { return codes ? Bd(text) : std::string(text); };
    const std::string& type = c.typeCode;
    const std::string expected =
        "\r\n1" + it("     Al") + bd(" LI") + "; married " + it("Mae") + bd(" ORR") + "." +
        it("  Al ") + "and " + it("Mae") + bd(" (ORR) ") + bd("LI") +
        " had the following children:\r\n" +
        // The continuing child: dates only, no places, no spouse events.
        type + "\r\n" + type + c.continuingLead + "    2        i " + it("Ted") + bd(" LI") +
        ", b 1 May 1880; m " + it("Sue") + bd(" FOX") +
        // The child who ends here: the events with their places.
        type + "\r\n" + type + c.endingLead + "    3       ii " + it("Bo") + bd(" LI") +
        ", b in Salem, 2 Feb. 1882" + (codes ? kPitch10Type : "") + "\r\n";
    EXPECT_EQ(book.Body(), expected);
  }
}

// A child goes on, marked with "+", for notes, for a child of his own, or for a second marriage of
// his or her own; a second marriage of the spouse does not count. The line names only the first
// spouse.
TEST(PersonEntryChildLineTest, ChildGoesOnWithNotesChildrenOrALaterMarriageOfHisOwn) {
  struct Case {
    const char* name;
    char sex;                                     // the child's
    const char* notes;                            // the child's
    std::function<void(DatabaseWriter&)> family;  // the child's marriages
    std::string line;
  };
  // The case lambdas capture this by reference; they run only inside this test, while it lives.
  auto marry = [](DatabaseWriter& db, Rin husband, Rin wife, std::vector<Rin> children = {}) {
    db.AddMarriage(Couple(husband, wife, std::move(children)));
  };
  const Case cases[] = {
      {"notes", 'M', "Miller.", [](DatabaseWriter&) {}, "+     2        i Bo LI"},
      {"a child of his first marriage", 'M', "",
       [&](DatabaseWriter& db) {
         db.AddPerson(Person("Sue", "Fox", 'F'));
         db.AddPerson(Person("Cy", "Li"));
         // Bo is RIN 3, Sue 4 and Cy 5, which gives Bo a first marriage with a child.
         marry(db, 3, 4, {5});
       },
       "+     2        i Bo LI; m Sue FOX"},
      {"his second marriage", 'M', "",
       [&](DatabaseWriter& db) {
         db.AddPerson(Person("Sue", "Fox", 'F'));
         db.AddPerson(Person("Kim", "Day", 'F'));
         marry(db, 3, 4);
         // This is Bo's second marriage, to Kim.
         marry(db, 3, 5);
       },
       "+     2        i Bo LI; m Sue FOX"},
      {"her second marriage", 'F', "",
       [&](DatabaseWriter& db) {
         db.AddPerson(Person("Tom", "Fox"));
         db.AddPerson(Person("Jim", "Day"));
         // Bo is a daughter here, and Tom and Jim are her husbands.
         marry(db, 4, 3);
         marry(db, 5, 3);
       },
       "+     2        i Bo LI; m Tom FOX"},
      {"her husband's second marriage", 'F', "",
       [&](DatabaseWriter& db) {
         db.AddPerson(Person("Tom", "Fox"));
         db.AddPerson(Person("Kim", "Day", 'F'));
         marry(db, 4, 3);
         // This is Tom's second marriage, to Kim; Bo is not in it.
         marry(db, 4, 5);
       },
       "      2        i Bo LI; m Tom FOX"},
      {"his wife's second marriage", 'M', "",
       [&](DatabaseWriter& db) {
         db.AddPerson(Person("Sue", "Fox", 'F'));
         db.AddPerson(Person("Jim", "Day"));
         marry(db, 3, 4);
         // This is Sue's second marriage, to Jim; Bo is not in it.
         marry(db, 5, 4);
       },
       "      2        i Bo LI; m Sue FOX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyBook book;
    book.db.AddPerson(Person("Al", "Li"));
    book.db.AddPerson(Person("Mae", "Orr", 'F'));
    PersonSpec bo = Person("Bo", "Li", c.sex);
    bo.notes = c.notes;
    book.db.AddPerson(bo);
    book.db.AddMarriage(Couple(1, 2, {3}));
    c.family(book.db);
    book.Set("NumberofGenerations=", "1,1");  // the children get no entries
    EXPECT_EQ(book.Body(),
              "\r\n1     Al LI; married Mae ORR.  Al and Mae (ORR) LI had the following child:\r\n"
              "\r\n" +
                  c.line + "\r\n");
  }
}

// The lead grows with the type size as before, to 2, 10 and 18 blanks. A wrapped line is indented
// to the column where the child's name begins, the lead plus 15, which gives 17, 25 and 33. The
// smaller the pitch, the more of the events fit before the break.
TEST(PersonEntryChildLineTest, LongLineWrapsAtTheChildWidthWithHangingIndent) {
  struct Case {
    const char* typeSize;
    std::string typeCode;
    std::string lead;
    std::string events;
  };
  const Case cases[] = {
      {"Courier 10cpi", kPitch10Type, "  ",
       ", b in Boston, 2 Feb. 1882, c in Boston, 3 Mar. 1882, d\r\n" + Spaces(17) +
           "in Salem, 4 Apr. 1950, bu in Salem, 6 Apr. 1950"},
      {"Courier 12cpi", kPitch12Type, Spaces(10),
       ", b in Boston, 2 Feb. 1882, c in Boston, 3 Mar. 1882, d in Salem,\r\n" + Spaces(25) +
           "4 Apr. 1950, bu in Salem, 6 Apr. 1950"},
      {"Courier 17cpi", kPitch17Type, Spaces(18),
       ", b in Boston, 2 Feb. 1882, c in Boston, 3 Mar. 1882, d in Salem, 4 Apr. 1950, bu in "
       "Salem, 6\r\n" +
           Spaces(33) + "Apr. 1950"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeSize);
    FamilyBook book;
    book.db.AddPerson(Person("Al", "Li"));
    book.db.AddPerson(Person("Mae", "Orr", 'F'));
    PersonSpec bo = Person("Bo", "Li");
    bo.birthDate = MakeDate(1882, 2, 2);
    bo.birthPlace = {"Boston", "", "", ""};
    bo.christeningDate = MakeDate(1882, 3, 3);
    bo.christeningPlace = {"Boston", "", "", ""};
    bo.deathDate = MakeDate(1950, 4, 4);
    bo.deathPlace = {"Salem", "", "", ""};
    bo.burialDate = MakeDate(1950, 4, 6);
    bo.burialPlace = {"Salem", "", "", ""};
    book.db.AddPerson(bo);
    book.db.AddMarriage(Couple(1, 2, {3}));
    book.Set("Preposition=", "5");
    book.Set("ChildTypeSize=", c.typeSize);
    book.Set("IncludePrintControlCodes=", "1");
    EXPECT_EQ(book.Body(), "\r\n1" + It("     Al") + Bd(" LI") + "; married " + It("Mae") +
                               Bd(" ORR") + "." + It("  Al ") + "and " + It("Mae") + Bd(" (ORR) ") +
                               Bd("LI") + " had the following child:\r\n" + c.typeCode + "\r\n" +
                               c.typeCode + c.lead + "    2        i " + It("Bo") + Bd(" LI") +
                               c.events + kPitch10Type + "\r\n");
  }
}

// The cases show the spouse's fields on the line of a child who ends here. Her events use the
// preposition and order the settings choose, and titles follow both names after a comma. A missing
// spouse gets blanks when the setting is on, a child of unknown sex gets no spouse, and the
// marriage's MRIN follows "m" when there is a marriage.
TEST(PersonEntryChildLineTest, FieldsOfChildAndSpouse) {
  struct Case {
    const char* name;
    std::optional<PersonSpec> spouse;  // Bo's wife, RIN 4
    std::vector<std::pair<std::string, std::string>> settings;
    std::string line;
    std::string opening;
    char sex;           // Bo's
    std::string title;  // Bo's
  };
  PersonSpec sueBorn = Person("Sue", "Fox", 'F');
  sueBorn.birthDate = MakeDate(1885, 6, 1);
  sueBorn.birthPlace = {"Salem", "", "", ""};
  PersonSpec sueTitled = Person("Sue", "Fox", 'F');
  sueTitled.title = "Mrs.";
  // With IncludeMRINinBook the parents' marriage shows {MRIN:1} too, which pushes "child:" onto
  // the next line.
  const std::string mrinOpening =
      "1     Al LI; married {MRIN:1}, Mae ORR.  Al and Mae (ORR) LI had the following \r\nchild:";
  const std::string opening =
      "1     Al LI; married Mae ORR.  Al and Mae (ORR) LI had the following child:";
  const Case cases[] = {
      {"ends, unmarried", std::nullopt, {}, "      2        i Bo LI", opening, 'M', ""},
      {"ends, unmarried, spouse blanks",
       std::nullopt,
       {{"BlankLineforSpouseifNotKnown=", "1"}},
       "      2        i Bo LI; m _______ _______",
       opening,
       'M',
       ""},
      {"wife with a surname only",
       Person("", "Fox", 'F'),
       {},
       "      2        i Bo LI; m _____ FOX",
       opening,
       'M',
       ""},
      {"wife with a surname only, spouse blanks",
       Person("", "Fox", 'F'),
       {{"BlankLineforSpouseifNotKnown=", "1"}},
       "      2        i Bo LI; m _____ FOX",
       opening,
       'M',
       ""},
      {"wife's events, place first",
       sueBorn,
       {{"Preposition=", "5"}},
       "      2        i Bo LI; m Sue FOX, b in Salem, 1 Jun. 1885",
       opening,
       'M',
       ""},
      {"wife's events, date first",
       sueBorn,
       {{"Preposition=", "6"}, {"UseDateFirstinsteadofPlaceFirst=", "1"}},
       "      2        i Bo LI; m Sue FOX, b 1 Jun. 1885, at Salem",
       opening,
       'M',
       ""},
      {"titles",
       sueTitled,
       {},
       "      2        i Bo LI, Jr.; m Sue FOX, Mrs.",
       opening,
       'M',
       "Jr."},
      {"sex unknown: no spouse",
       Person("Sue", "Fox", 'F'),
       {},
       "      2        i Bo LI",
       opening,
       'U',
       ""},
      {"marriage record number",
       Person("Sue", "Fox", 'F'),
       {{"IncludeMRINinBook=", "1"}},
       "      2        i Bo LI; m {MRIN:2}, Sue FOX",
       mrinOpening,
       'M',
       ""},
      {"no marriage record number when unmarried",
       std::nullopt,
       {{"IncludeMRINinBook=", "1"}, {"BlankLineforSpouseifNotKnown=", "1"}},
       "      2        i Bo LI; m _______ _______",
       mrinOpening,
       'M',
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyBook book;
    book.db.AddPerson(Person("Al", "Li"));
    book.db.AddPerson(Person("Mae", "Orr", 'F'));
    PersonSpec bo = Person("Bo", "Li", c.sex);
    bo.title = c.title;
    book.db.AddPerson(bo);
    book.db.AddMarriage(Couple(1, 2, {3}));
    // Bo's wife is RIN 4 and his marriage is MRIN 2, after his parents' MRIN 1.
    if (c.spouse) {
      book.db.AddPerson(*c.spouse);
      book.db.AddMarriage(Couple(3, 4));
    }
    for (const auto& [key, value] : c.settings) book.Set(key, value);
    EXPECT_EQ(book.Body(), "\r\n" + c.opening + "\r\n\r\n" + c.line + "\r\n");
  }
}

// Both parents' entries get blanks for all four events. Ted, who goes on, gets blanks for birth
// and death only, and Bo's place blanks are 15 underscores, shorter than the 20 of an entry.
TEST(PersonEntryChildLineTest, BlanksForMissingDataOfChildren) {
  FamilyBook book;
  book.db.AddPerson(Person("Al", "Li"));
  book.db.AddPerson(Person("Mae", "Orr", 'F'));
  book.db.AddPerson(Person("Bo", "Li"));
  PersonSpec ted = Person("Ted", "Li");
  ted.notes = "Farmer.";
  book.db.AddPerson(ted);
  book.db.AddMarriage(Couple(1, 2, {3, 4}));
  book.Set("BlankLineifNoInfo=", "1");
  book.Set("NumberofGenerations=", "1,1");
  // The continuing child gets blank dates; the one who ends here a blank
  // place and a blank date, joined by the separator, for each of his events,
  // but none for a spouse the line does not name (they would read as his).
  EXPECT_EQ(book.Body(),
            "\r\n1     Al LI, born ____________________ ____ ___ ____ ________, christened\r\n"
            "____________________ ____ ___ ____ ________, died ____________________ ____ ___\r\n"
            "____ ________, buried ____________________ ____ ___ ____ ________; married Mae\r\n"
            "ORR, born ____________________ ____ ___ ____ ________, christened\r\n"
            "____________________ ____ ___ ____ ________, died ____________________ ____ ___\r\n"
            "____ ________, buried ____________________ ____ ___ ____ ________.  Al and Mae\r\n"
            "(ORR) LI had the following children:\r\n"
            "\r\n+     2        i Ted LI, b  ____ ___ _____ ________, d  ____ ___ _____ ________"
            "\r\n      3       ii Bo LI, b _______________, ____ ___ ____, c _______________,\r\n"
            "                 ____ ___ ____, d _______________, ____ ___ ____, bu\r\n"
            "                 _______________, ____ ___ ____\r\n");
}

TEST(PersonEntryChildLineTest, NegativeSpouseBlankSettingIsNonzeroButNotAboveZero) {
  FamilyBook book;
  book.db.AddPerson(Person("Al", "Li"));
  book.db.AddPerson(Person("", "", 'F'));
  book.db.AddPerson(Person("Bo", "Li"));
  book.db.AddMarriage(Couple(1, 2, {3}));
  book.Set("BlankLineforSpouseifNotKnown=", "-1");
  // The spouse's given names get their blank (nonzero); the child line has
  // no "; m" (not above 0) but the blank of the surname (nonzero).
  EXPECT_EQ(book.Body(),
            "\r\n1     Al LI; married _____ _______.  Al LI had the following child:\r\n"
            "\r\n      2        i Bo LI _______\r\n");
}

// One index line of a one-column index of book numbers: the given names five
// blanks in, the number at the right edge of 80 columns.
std::string IndexLine(std::string_view givenNames, std::string_view number) {
  // For example, "Ann" with "1=W1" makes an 8-column name and a 4-column number, so 68 blanks fill
  // the line to 80.
  const std::string name = Spaces(5) + std::string(givenNames);
  return name + Spaces(80 - name.size() - number.size()) + std::string(number) + "\r\n";
}

// Each key is an entry's number, followed by a tag when the person is that entry's relative rather
// than its subject. John is 1, his father 1=F and his mother 1=M. His first wife Ann is 1=W1 and
// her parents are 1=W1F and 1=W1M; his second wife is 1=W2 and her father 1=W2F. Liz's husband Bob
// is 9=H1. Surnames come in alphabetical groups, with the given names sorted within each.
TEST(PersonEntryIndexTest, ParentsAndSpousesAreIndexedUnderTheEntrysNumber) {
  FamilyBook book;
  DatabaseWriter& db = book.db;
  db.AddPerson(Person("John", "Smith"));       // 1, the book's first person
  db.AddPerson(Person("Thomas", "Smith"));     // 2, his father
  db.AddPerson(Person("Mary", "Jones", 'F'));  // 3, his mother
  db.AddPerson(Person("Ann", "Brown", 'F'));   // 4, his first wife
  PersonSpec ed = Person("Ed", "Smith");       // 5, a son who goes on
  ed.notes = "Miller.";
  db.AddPerson(ed);
  db.AddPerson(Person("Carl", "Brown"));      // 6, Ann's father
  db.AddPerson(Person("Eva", "White", 'F'));  // 7, Ann's mother
  db.AddPerson(Person("Kate", "Hill", 'F'));  // 8, John's second wife
  db.AddPerson(Person("Liz", "Smith", 'F'));  // 9, a daughter who ends here
  db.AddPerson(Person("Bob", "King"));        // 10, her husband
  db.AddPerson(Person("Joy", "Fox", 'F'));    // 11, Ed's wife
  db.AddPerson(Person("Tom", "Smith"));       // 12, a son who ends here
  db.AddPerson(Person("Sue", "Pond", 'F'));   // 13, his wife
  db.AddPerson(Person("Jim", "Hill"));        // 14, Kate's father
  db.AddMarriage(Couple(2, 3, {1}));
  db.AddMarriage(Couple(6, 7, {4}));
  // Kate's family has her father only, so she brings no mother's key.
  db.AddMarriage(Couple(14, 0, {8}));
  db.AddMarriage(Couple(1, 4, {5, 9, 12}));
  db.AddMarriage(Couple(1, 8));
  db.AddMarriage(Couple(5, 11));
  db.AddMarriage(Couple(10, 9));
  db.AddMarriage(Couple(12, 13));
  // Under RIN numbering the entry numbers are the RINs: Ed is 5, Liz 9 and Tom 12.
  book.Set("Numbering=", "RIN Number");
  // Ed, numbered 5, has his parents in his entry, but only the book's first
  // person and the spouses have their parents indexed.
  EXPECT_EQ(book.Index(), "BROWN\r\n" + IndexLine("Ann", "1=W1") + IndexLine("Carl", "1=W1F") +  //
                              "FOX\r\n" + IndexLine("Joy", "5=W1") +                             //
                              "HILL\r\n" + IndexLine("Jim", "1=W2F") +
                              IndexLine("Kate", "1=W2") +                                    //
                              "JONES\r\n" + IndexLine("Mary", "1=M") +                       //
                              "KING\r\n" + IndexLine("Bob", "9=H1") +                        //
                              "POND\r\n" + IndexLine("Sue", "12=W1") +                       //
                              "SMITH\r\n" + IndexLine("Ed", "5") + IndexLine("John", "1") +  //
                              IndexLine("Liz", "9") + IndexLine("Thomas", "1=F") +
                              IndexLine("Tom", "12") + "WHITE\r\n" + IndexLine("Eva", "1=W1M"));
}

}  // namespace
}  // namespace kindrex
