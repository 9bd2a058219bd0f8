// Whole books of a small family with living, dead and unknown persons, in
// each of the four ways of showing the living: the text book byte for byte,
// the PDF and the web book by their text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "common/error.h"
#include "database/database_writer.h"
#include "database/family_items.h"
#include "generator/book_run.h"
#include "generator/compact_book.h"
#include "output/book_format.h"
#include "output/html_check.h"
#include "pdf_tools.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::Couple;
using testing::Person;
using testing::Spaces;

// SOURCE_DATE_EPOCH for the run: 2026, the reference year of the rule.
class ReferenceYear2026 {
 public:
  ReferenceYear2026() { ::setenv("SOURCE_DATE_EPOCH", "1780000000", 1); }
  ~ReferenceYear2026() { ::unsetenv("SOURCE_DATE_EPOCH"); }
};

PersonSpec Lived(std::string_view name, std::string surname, char sex, int born, int died = 0) {
  PersonSpec person = Person(name, std::move(surname), sex);
  if (born != 0) person.birthDate = MakeDate(born);
  if (died != 0) person.deathDate = MakeDate(died);
  return person;
}

// John and Mary, dead, have four children: Paul, living, whose dead son
// Peter makes him a link between dead ancestors and a dead descendant;
// Anna, dead; Ruth, without dates (living by her parents' and siblings'
// years); Mark, living, married to Lisa, living, without children.
void AddFamily(DatabaseWriter& db) {
  db.AddPerson(Lived("John", "Smith", 'M', 1900, 1980));  // 1
  db.AddPerson(Lived("Mary", "Jones", 'F', 1905, 1990));  // 2
  PersonSpec paul = Lived("Paul", "Smith", 'M', 1935);    // 3
  paul.birthPlace = {"York"};
  paul.notes = "Pilot." + std::string(5, '\0');
  db.AddPerson(paul);
  db.AddPerson(Lived("Susan", "Brown", 'F', 1938));        // 4
  db.AddPerson(Lived("Anna", "Smith", 'F', 1930, 2010));   // 5
  db.AddPerson(Lived("Ruth", "Smith", 'F', 0));            // 6
  db.AddPerson(Lived("Mark", "Smith", 'M', 1945));         // 7
  db.AddPerson(Lived("Lisa", "Gray", 'F', 1950));          // 8
  db.AddPerson(Lived("Peter", "Smith", 'M', 1960, 2000));  // 9
  db.AddMarriage(Couple(1, 2, {7, 6, 5, 3}));  // listed last child first: Paul, Anna, Ruth, Mark
  db.AddMarriage(Couple(3, 4, {9}));
  db.AddMarriage(Couple(7, 8));
}

std::string Lines(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += "\r\n";
  return lines;
}

// The title page of a page of 200 lines: 100 empty lines, an empty line, the
// centred title, and under it, after an empty line, the centred note.
std::string TitlePage(const std::string& note) {
  std::string page = Lines(100) + "\r\n" + Spaces(38) + "SMITH\r\n";
  if (!note.empty()) page += "\r\n" + Spaces(40 - note.size() / 2) + note + "\r\n";
  return page + "\f";
}

// A line of the one-column index of system numbers, 80 columns wide.
std::string IndexLine(const std::string& name, const std::string& number) {
  const std::string entry = Spaces(5) + name;
  return entry + Spaces(80 - entry.size() - number.size()) + number + "\r\n";
}

const std::string kPageOne = Spaces(71) + "Page: 1  \r\n\r\n";
const std::string kIndexPage = "\f" + std::string("Page: 2") + Spaces(73) + "\r\n\r\n";
const std::string kFirstGeneration = "\r\n" + Spaces(32) + "FIRST GENERATION\r\n";
const std::string kSecondGeneration = "\r\n" + Spaces(32) + "SECOND GENERATION\r\n";
// John's entry, the same in every mode: he and Mary are dead.
const std::string kJohn =
    "\r\n1     John SMITH, {RIN:1}, born 1900, died 1980; married Mary JONES, {RIN:2},\r\n"
    "born 1905, died 1990.  John and Mary (JONES) SMITH had the following children:\r\n\r\n";
const std::string kAnna = "      3       ii Anna SMITH {RIN:5}, b 1930, d 2010\r\n";
const std::string kPeter = "\r\n      6        i Peter SMITH {RIN:9}, b 1960, d 2000\r\n";

using SettingList = std::vector<std::pair<std::string, std::string>>;

// A book of the family that `add` writes, in the mode `mode` and in the
// format of `file`: the report's or the web page's bytes, or the PDF's text.
// Every book has the notes of the database and a one-column index with the
// years; `settings` add to those.
std::string FamilyBook(const std::function<void(DatabaseWriter&)>& add, const std::string& mode,
                       const std::string& file, const SettingList& settings) {
  ReferenceYear2026 year;
  testing::CompactBook book;
  add(book.db);
  book.Set("Notes=", "5");
  book.Set("IndexColumns=", "1");
  book.Set("Index-IncludeBirthDeath=", "1");
  for (const auto& [key, value] : settings) book.Set(key, value);
  book.Set("LivingPersons=", mode);
  const std::string bytes = book.Report(file);
  if (!file.ends_with(".pdf")) return bytes;
  std::string text;
  for (const std::string& page : testing::PdfPageTexts(book.Folder() / file)) text += page;
  return text;
}

// Titled SMITH, with the record numbers and an index of the numbers in the book.
std::string Book(const std::string& mode, const std::string& file = "Printout.Rpt") {
  return FamilyBook(AddFamily, mode, file,
                    {{"Title=", "SMITH"}, {"IncludeRINinBook=", "1"}, {"IndexType=", "7"}});
}

// The warnings of a run, in order.
struct KeptWarnings : SilentStatus {
  std::vector<std::string> warnings;
  void Warn(std::string_view message) override { warnings.emplace_back(message); }
};

// A database from an import that did not yet mark a family's notes with its
// marriage (XrefRin.Txt without ImportedFrom.Txt beside it) may show a
// private marriage's note: a book that keeps the living private says so.
TEST(LivingBookTest, ADatabaseImportedByAnEarlierVersionIsWarnedOf) {
  struct Row {
    const char* mode;
    bool recordOfTheGedcomFile;
    bool warned;
  };
  for (const Row& row : {Row{"names", false, true}, Row{"omit", false, true},
                         Row{"all", false, false}, Row{"names", true, false}}) {
    SCOPED_TRACE(std::string(row.mode) + (row.recordOfTheGedcomFile ? ", recorded" : ""));
    ReferenceYear2026 year;
    testing::CompactBook book;
    AddFamily(book.db);
    book.Set("LivingPersons=", row.mode);
    book.Report();
    testing::WriteBytes(book.Folder() / "family" / "XrefRin.Txt", "@I1@\t1\n");
    if (row.recordOfTheGedcomFile) {
      testing::WriteBytes(book.Folder() / "family" / "ImportedFrom.Txt", "/home/ann/tree.ged\n");
    }
    KeptWarnings status;
    BookRun run(book.Folder(), status);
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    ASSERT_EQ(status.warnings.size(), row.warned ? 1u : 0u);
    if (row.warned) {
      EXPECT_NE(status.warnings[0].find("was imported by an earlier version"), std::string::npos);
      EXPECT_TRUE(status.warnings[0].ends_with("Import the GEDCOM file again."));
    }
  }
}

TEST(LivingBookTest, AllShowsEveryoneInFull) {
  const std::string expected =
      TitlePage("") + kPageOne + kFirstGeneration + kJohn +
      "+     2        i Paul SMITH {RIN:3}, b 1935; m Susan BROWN {RIN:4}\r\n" + kAnna +
      "      4      iii Ruth SMITH {RIN:6}\r\n"
      "      5       iv Mark SMITH {RIN:7}, b 1945; m Lisa GRAY {RIN:8}, b 1950\r\n" +
      kSecondGeneration +
      "\r\n 2     Paul SMITH, {RIN:3}, son of John and Mary (JONES) SMITH, born York, 1935;\r\n"
      "married Susan BROWN, {RIN:4}, born 1938.  Pilot.  Paul and Susan (BROWN) SMITH\r\n"
      "had the following child:\r\n" +
      kPeter + kIndexPage +                                  //
      "BROWN\r\n" + IndexLine("Susan (1938-)", "2=W1") +     //
      "GRAY\r\n" + IndexLine("Lisa (1950-)", "5=W1") +       //
      "JONES\r\n" + IndexLine("Mary (1905-1990)", "1=W1") +  //
      "SMITH\r\n" + IndexLine("Anna (1930-2010)", "3") +     //
      IndexLine("John (1900-1980)", "1") + IndexLine("Mark (1945-)", "5") +
      IndexLine("Paul (1935-)", "2") + IndexLine("Peter (1960-2000)", "6") +
      IndexLine("Ruth", "4") + "\f";
  EXPECT_EQ(Book("all"), expected);
  // A settings file that names no mode keeps the text book as it was.
  EXPECT_EQ(Book(""), expected);
}

TEST(LivingBookTest, NamesShowsTheLivingByNameOnly) {
  const std::string expected =
      TitlePage("Living persons shown by name only") + kPageOne + kFirstGeneration + kJohn +
      "+     2        i Paul SMITH; m Susan BROWN\r\n" + kAnna +
      "      4      iii Ruth SMITH\r\n"
      "      5       iv Mark SMITH; m Lisa GRAY\r\n" +
      kSecondGeneration +
      "\r\n 2     Paul SMITH; married Susan BROWN.  Paul and Susan (BROWN) SMITH had the\r\n"
      "following child:\r\n" +
      kPeter + kIndexPage +                                  //
      "BROWN\r\n" + IndexLine("Susan", "2=W1") +             //
      "GRAY\r\n" + IndexLine("Lisa", "5=W1") +               //
      "JONES\r\n" + IndexLine("Mary (1905-1990)", "1=W1") +  //
      "SMITH\r\n" + IndexLine("Anna (1930-2010)", "3") +     //
      IndexLine("John (1900-1980)", "1") + IndexLine("Mark", "5") + IndexLine("Paul", "2") +
      IndexLine("Peter (1960-2000)", "6") + IndexLine("Ruth", "4") + "\f";
  EXPECT_EQ(Book("names"), expected);
}

TEST(LivingBookTest, LivingShowsTheWordLivingAndTheSurname) {
  const std::string expected =
      TitlePage("Living persons shown as Living") + kPageOne + kFirstGeneration + kJohn +
      "+     2        i Living SMITH; m Living BROWN\r\n" + kAnna +
      "      4      iii Living SMITH\r\n"
      "      5       iv Living SMITH; m Living GRAY\r\n" +
      kSecondGeneration +
      "\r\n 2     Living SMITH; married Living BROWN.  Living and Living (BROWN) SMITH had\r\n"
      "the following child:\r\n" +
      kPeter + kIndexPage +                                  //
      "BROWN\r\n" + IndexLine("Living", "2=W1") +            //
      "GRAY\r\n" + IndexLine("Living", "5=W1") +             //
      "JONES\r\n" + IndexLine("Mary (1905-1990)", "1=W1") +  //
      "SMITH\r\n" + IndexLine("Anna (1930-2010)", "3") +     //
      IndexLine("John (1900-1980)", "1") + IndexLine("Living", "2") + IndexLine("Living", "4") +
      IndexLine("Living", "5") + IndexLine("Peter (1960-2000)", "6") + "\f";
  EXPECT_EQ(Book("living"), expected);
}

TEST(LivingBookTest, OmitLeavesTheLivingOutAndKeepsTheLineToTheDead) {
  // Ruth and Mark (and with him Lisa) are left out, their numbers kept;
  // Paul stays by name, since his son Peter is dead.
  const std::string expected =
      TitlePage("Living persons left out") + kPageOne + kFirstGeneration + kJohn +
      "+     2        i Paul SMITH; m Susan BROWN\r\n" + kAnna + Spaces(17) +
      "and 2 living children\r\n" + kSecondGeneration +
      "\r\n 2     Paul SMITH; married Susan BROWN.  Paul and Susan (BROWN) SMITH had the\r\n"
      "following child:\r\n" +
      kPeter + kIndexPage +                                  //
      "BROWN\r\n" + IndexLine("Susan", "2=W1") +             //
      "JONES\r\n" + IndexLine("Mary (1905-1990)", "1=W1") +  //
      "SMITH\r\n" + IndexLine("Anna (1930-2010)", "3") +     //
      IndexLine("John (1900-1980)", "1") + IndexLine("Paul", "2") +
      IndexLine("Peter (1960-2000)", "6") + "\f";
  EXPECT_EQ(Book("omit"), expected);
}

TEST(LivingBookTest, PdfAndWebBooksNameTheLivingOnlyUnlessAsked) {
  // Every date, place, note and record number of the living, and the date
  // of one of the dead as a check that the text was read at all.
  const std::vector<std::string> living = {"1935",  "1938",    "1945",    "1950",   "York",
                                           "Pilot", "{RIN:3}", "{RIN:4}", "{RIN:7}"};
  std::vector<std::string> files = {"Book.html"};
  if (testing::PdfToolsPresent()) files.push_back("Book.pdf");
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string text = Book("", file);
    EXPECT_NE(text.find("Paul"), std::string::npos);
    EXPECT_NE(text.find("1980"), std::string::npos);
    EXPECT_NE(text.find("Living persons shown by name only"), std::string::npos);
    for (const std::string& word : living) EXPECT_EQ(text.find(word), std::string::npos) << word;
    // Asked for, everything is shown.
    const std::string all = Book("all", file);
    for (const std::string& word : living) EXPECT_NE(all.find(word), std::string::npos) << word;
  }
}

// John, dead, married Mary, dead, at York in 1925, then Lisa, living, at
// Leeds in 1975; Lisa's parents Tom and Rose are dead. The items of each
// family stand in the notes of both partners, marked as the GEDCOM import
// marks them (or, as in a database imported before the marks, unmarked). Of
// John and Mary's daughter Anna, dead, nothing more is told.
// John and Lisa's son Paul, living, married Susan, living, at Hull in 1997;
// their son Peter is dead. Their daughter Ann, living, has a note and
// nothing else.
void AddMarriedFamily(DatabaseWriter& db, bool marked = true) {
  auto items = [marked](Mrin mrin, const std::string& text) {
    return marked ? MarkFamilyItems(mrin, text) : text;
  };
  const std::string york = items(1, "Family note: Banns read.");
  const std::string leeds =
      items(2, "Marriage date as given: spring 1975   Family note: Met at Kew.");
  PersonSpec john = Lived("John", "Smith", 'M', 1900, 1980);  // 1
  john.notes = "Poet.   " + york + "   " + leeds;
  db.AddPerson(john);
  PersonSpec mary = Lived("Mary", "Jones", 'F', 1902, 1940);  // 2
  mary.notes = york;
  db.AddPerson(mary);
  PersonSpec lisa = Lived("Lisa", "Gray", 'F', 1950);  // 3
  lisa.notes = "Nurse.   " + leeds;
  db.AddPerson(lisa);
  db.AddPerson(Lived("Anna", "Smith", 'F', 1926, 2010));  // 4
  db.AddPerson(Lived("Paul", "Smith", 'M', 1976));        // 5
  PersonSpec ann = Lived("Ann", "Smith", 'F', 1982);      // 6
  ann.notes = "Vet.";
  db.AddPerson(ann);
  db.AddPerson(Lived("Susan", "Brown", 'F', 1978));             // 7
  PersonSpec peter = Lived("Peter", "Smith", 'M', 1998, 2015);  // 8
  peter.notes = "Band.";
  db.AddPerson(peter);
  db.AddPerson(Lived("Tom", "Gray", 'M', 1920, 1990));   // 9
  db.AddPerson(Lived("Rose", "Hill", 'F', 1925, 2000));  // 10
  MarriageSpec first = Couple(1, 2, {4});
  first.date = MakeDate(1925, 6, 12);
  first.place = {"York"};
  db.AddMarriage(first);
  MarriageSpec second = Couple(1, 3, {6, 5});  // listed Paul, Ann
  second.date = MakeDate(1975);
  second.place = {"Leeds"};
  db.AddMarriage(second);
  MarriageSpec pauls = Couple(5, 7, {8});
  pauls.date = MakeDate(1997);
  pauls.place = {"Hull"};
  db.AddMarriage(pauls);
  db.AddMarriage(Couple(9, 10, {3}));
}

std::string MarriedFamilyBook(const std::string& mode, const std::string& file = "Printout.Rpt",
                              bool marked = true) {
  return FamilyBook([marked](DatabaseWriter& db) { AddMarriedFamily(db, marked); }, mode, file,
                    {{"IncludeMRINinBook=", "1"}, {"IndexType=", "7"}});
}

const std::string kThirdGeneration = "\r\n" + Spaces(32) + "THIRD GENERATION\r\n";

// The text books of that family in each mode, worked out line by line: what
// the book tells of the first marriage, of the dead and of their notes stays;
// of the second marriage (its place, date, record number, the family's note
// and the date as given, kept in the notes of both), of the living, of Lisa's
// parents and of Ann's note, nothing is left, nor a "+" for Ann, who would
// have nothing to show.
TEST(LivingBookTest, APrivateMarriageAndThePrivateLeaveNothingInTheTextBook) {
  const std::string johnAndMary =
      "\r\n1     John SMITH, born 1900, died 1980; married {MRIN:1}, York, 12 Jun. 1925, \r\n";
  const std::string anna = "\r\n      2        i Anna SMITH, b 1926, d 2010\r\n";
  const std::string peterLine = "\r\n+     5        i Peter SMITH, b 1998, d 2015\r\n";
  const std::string peter =
      kThirdGeneration +
      "\r\n 5     Peter SMITH, son of Paul and Susan (BROWN) SMITH, born 1998, died 2015.  \r\n"
      "Band.\r\n";
  const std::string namedJohn =
      johnAndMary +
      "Mary JONES, born 1902, died 1940; married 2nd, Lisa GRAY.  Poet.\r\n"
      "     Family note: Banns read.  John and Mary (JONES) SMITH had the following \r\n"
      "child:\r\n" +
      anna + "\r\n          John and Lisa (GRAY) SMITH had the following children:\r\n\r\n" +
      "+     3        i Paul SMITH; m Susan BROWN\r\n";
  const std::string namedPaul =
      kSecondGeneration +
      "\r\n 3     Paul SMITH; married Susan BROWN.  Paul and Susan (BROWN) SMITH had the\r\n"
      "following child:\r\n" +
      peterLine;
  const std::string mary = "JONES\r\n" + IndexLine("Mary (1902-1940)", "1=W1");
  const std::string namedIndex = kIndexPage +                                     //
                                 "BROWN\r\n" + IndexLine("Susan", "3=W1") +       //
                                 "GRAY\r\n" + IndexLine("Lisa", "1=W2") + mary +  //
                                 "SMITH\r\n";
  const std::string deadSmiths =
      IndexLine("Anna (1926-2010)", "2") + IndexLine("John (1900-1980)", "1");
  struct Row {
    const char* mode;
    std::string book;
  };
  const std::vector<Row> rows = {
      {"all",
       kPageOne + kFirstGeneration + johnAndMary +
           "Mary JONES, born 1902, died 1940; married 2nd, {MRIN:2}, Leeds, 1975, Lisa GRAY,\r\n"
           "daughter of Tom and Rose (HILL) GRAY, born 1950.  Poet.\r\n"
           "     Family note: Banns read.\r\n"
           "     Marriage date as given: spring 1975\r\n"
           "     Family note: Met at Kew.  John and Mary (JONES) SMITH had the following \r\n"
           "child:\r\n" +
           anna + "\r\n          John and Lisa (GRAY) SMITH had the following children:\r\n\r\n" +
           "+     3        i Paul SMITH, b 1976; m {MRIN:3}, Susan BROWN\r\n"
           "+     4       ii Ann SMITH, b 1982\r\n" +
           kSecondGeneration +
           "\r\n 3     Paul SMITH, son of John and Lisa (GRAY) SMITH, born 1976; married\r\n"
           "{MRIN:3}, Hull, 1997, Susan BROWN, born 1978.  Paul and Susan (BROWN) SMITH had\r\n"
           "the following child:\r\n" +
           peterLine +
           "\r\n 4     Ann SMITH, daughter of John and Lisa (GRAY) SMITH, born 1982.  Vet.\r\n" +
           peter + kIndexPage +                                          //
           "BROWN\r\n" + IndexLine("Susan (1978-)", "3=W1") +            //
           "GRAY\r\n" + IndexLine("Lisa (1950-)", "1=W2") +              //
           IndexLine("Tom (1920-1990)", "1=W2F") +                       //
           "HILL\r\n" + IndexLine("Rose (1925-2000)", "1=W2M") + mary +  //
           "SMITH\r\n" + IndexLine("Ann (1982-)", "4") + deadSmiths +    //
           IndexLine("Paul (1976-)", "3") + IndexLine("Peter (1998-2015)", "5") + "\f"},
      {"names", kPageOne + kFirstGeneration + namedJohn + "      4       ii Ann SMITH\r\n" +
                    namedPaul + peter + namedIndex + IndexLine("Ann", "4") + deadSmiths +
                    IndexLine("Paul", "3") + IndexLine("Peter (1998-2015)", "5") + "\f"},
      {"living",
       kPageOne + kFirstGeneration + johnAndMary +
           "Mary JONES, born 1902, died 1940; married 2nd, Living GRAY.  Poet.\r\n"
           "     Family note: Banns read.  John and Mary (JONES) SMITH had the following \r\n"
           "child:\r\n" +
           anna + "\r\n          John and Living (GRAY) SMITH had the following children:\r\n\r\n" +
           "+     3        i Living SMITH; m Living BROWN\r\n"
           "      4       ii Living SMITH\r\n" +
           kSecondGeneration +
           "\r\n 3     Living SMITH; married Living BROWN.  Living and Living (BROWN) SMITH had\r\n"
           "the following child:\r\n" +
           peterLine + kThirdGeneration +
           "\r\n 5     Peter SMITH, son of Living and Living (BROWN) SMITH, born 1998, died "
           "2015.\r\n"
           "  Band.\r\n" +
           kIndexPage +                                                        //
           "BROWN\r\n" + IndexLine("Living", "3=W1") +                         //
           "GRAY\r\n" + IndexLine("Living", "1=W2") + mary + "SMITH\r\n" +     //
           deadSmiths + IndexLine("Living", "3") + IndexLine("Living", "4") +  //
           IndexLine("Peter (1998-2015)", "5") + "\f"},
      {"omit", kPageOne + kFirstGeneration + namedJohn + Spaces(17) + "and 1 living child\r\n" +
                   namedPaul + peter + namedIndex + deadSmiths + IndexLine("Paul", "3") +
                   IndexLine("Peter (1998-2015)", "5") + "\f"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    EXPECT_EQ(MarriedFamilyBook(row.mode), row.book);
  }
  // The marks never show: the book of the unmarked notes is the same.
  EXPECT_EQ(MarriedFamilyBook("all", "Printout.Rpt", false), rows[0].book);
}

// The same family as a PDF and as a web page, in each mode: every private
// fact is gone, every public one is there.
TEST(LivingBookTest, APrivateMarriageAndThePrivateLeaveNothingInThePdfOrWebBook) {
  const std::vector<std::string> privateFacts = {
      "Leeds", "1975", "spring", "Kew",  "{MRIN:2}", "{MRIN:3}", "Hull", "1997",
      "Tom",   "Rose", "HILL",   "1950", "1976",     "1978",     "1982", "Vet"};
  const std::vector<std::string> publicFacts = {"York", "1925",  "{MRIN:1}", "Banns",
                                                "Poet", "Band",  "Peter",    "1998",
                                                "2015", "JONES", "Anna",     "2010"};
  struct Row {
    const char* mode;
    bool shown;   // the private facts are shown
    int entries;  // John, Paul and Peter; Ann's too when her note is shown
  };
  const std::vector<Row> rows = {
      {"all", true, 4}, {"names", false, 3}, {"living", false, 3}, {"omit", false, 3}};
  std::vector<std::string> files = {"Book.html"};
  if (testing::PdfToolsPresent()) files.push_back("Book.pdf");
  for (const std::string& file : files) {
    for (const Row& row : rows) {
      SCOPED_TRACE(file + " " + row.mode);
      std::string text = MarriedFamilyBook(row.mode, file);
      if (file.ends_with(".html")) {
        EXPECT_EQ(testing::CheckHtml(text).errors, std::vector<std::string>{});
        text.erase(0, text.find("<body>"));  // the style sheet names no person
        size_t entries = 0;
        for (size_t at = text.find("<article class=\"entry\""); at != std::string::npos;
             at = text.find("<article class=\"entry\"", at + 1)) {
          ++entries;
        }
        EXPECT_EQ(entries, static_cast<size_t>(row.entries));
      }
      for (const std::string& fact : publicFacts) {
        EXPECT_NE(text.find(fact), std::string::npos) << fact;
      }
      for (const std::string& fact : privateFacts) {
        EXPECT_EQ(text.find(fact) != std::string::npos, row.shown) << fact;
      }
    }
  }
}

TEST(LivingBookTest, PrivateListOverridesTheRule) {
  ReferenceYear2026 year;
  testing::CompactBook book;
  AddFamily(book.db);
  book.Set("LivingPersons=", "names");
  book.Set("NumberofGenerations=", "1,1");
  std::filesystem::create_directories(book.Folder() / "family");
  // Anna, dead, is kept private; Mark, living, is shown in full.
  testing::WriteBytes(book.Folder() / "family" / "Private.Ini", "5 private\n7 public\n");
  const std::string report = book.Report();
  EXPECT_NE(report.find("      3       ii Anna SMITH\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("      5       iv Mark SMITH, b 1945; m Lisa GRAY\r\n"), std::string::npos)
      << report;

  testing::WriteBytes(book.Folder() / "family" / "Private.Ini", "5 secret\n");
  SilentStatus status;
  BookRun run(book.Folder(), status);
  try {
    run.GenerateBook();
    ADD_FAILURE() << "a malformed line was taken";
  } catch (const KindrexError& error) {
    EXPECT_NE(std::string(error.what()).find("Private.Ini, line 1 \"5 secret\""), std::string::npos)
        << error.what();
  }
}

TEST(LivingBookTest, AgeAtDeathFollowsTheDeathDateWhenAsked) {
  constexpr int kAbout = 1;
  struct Row {
    PackedDate born;
    const char* option;
    std::string entry;
  };
  const std::vector<Row> rows = {
      {MakeDate(1850), "1", "1     Al LI, born 1850, died 1924, aged 74."},
      {MakeDate(1850, 0, 0, kAbout), "1", "1     Al LI, born Abt 1850, died 1924, aged about 74."},
      {MakeDate(1850), "0", "1     Al LI, born 1850, died 1924."},
      {PackedDate{}, "1", "1     Al LI, died 1924."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entry);
    testing::CompactBook book;
    PersonSpec al = Person("Al", "Li");
    al.birthDate = row.born;
    al.deathDate = MakeDate(1924);
    book.db.AddPerson(al);
    book.Set("AgeatDeath=", row.option);
    EXPECT_EQ(book.Body(), "\r\n" + row.entry + "\r\n");
  }
}

}  // namespace
}  // namespace kindrex
