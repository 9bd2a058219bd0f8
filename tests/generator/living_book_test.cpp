// Whole books of a small family with living, dead and unknown persons, in
// each of the four ways of showing the living: the text book byte for byte,
// the PDF and the web book by their text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "generator/compact_book.h"
#include "output/book_format.h"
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

std::string Book(const std::string& mode) {
  ReferenceYear2026 year;
  testing::CompactBook book;
  AddFamily(book.db);
  book.Set("Title=", "SMITH");
  book.Set("IncludeRINinBook=", "1");
  book.Set("Notes=", "5");
  book.Set("IndexColumns=", "1");
  book.Set("IndexType=", "7");
  book.Set("Index-IncludeBirthDeath=", "1");
  book.Set("LivingPersons=", mode);
  return book.Report();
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
      IndexLine("Paul (1935-)", "2") +
      IndexLine("Peter (1960-2000)", "6") + IndexLine("Ruth", "4") + "\f";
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
      IndexLine("Living", "5") + IndexLine("Peter (1960-2000)", "6") +
      "\f";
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
  auto book = [](const std::string& file, const std::string& mode) {
    ReferenceYear2026 year;
    testing::CompactBook book;
    AddFamily(book.db);
    book.Set("Title=", "SMITH");
    book.Set("IncludeRINinBook=", "1");
    book.Set("Notes=", "5");
    book.Set("IndexColumns=", "1");
    book.Set("Index-IncludeBirthDeath=", "1");
    book.Set("LivingPersons=", mode);
    const std::string bytes = book.Report(file);
    if (file.ends_with(".html")) return bytes;
    std::string text;
    for (const std::string& page : testing::PdfPageTexts(book.Folder() / file)) text += page;
    return text;
  };
  std::vector<std::string> files = {"Book.html"};
  if (testing::PdfToolsPresent()) files.push_back("Book.pdf");
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string text = book(file, "");
    EXPECT_NE(text.find("Paul"), std::string::npos);
    EXPECT_NE(text.find("1980"), std::string::npos);
    EXPECT_NE(text.find("Living persons shown by name only"), std::string::npos);
    for (const std::string& word : living) EXPECT_EQ(text.find(word), std::string::npos) << word;
    // Asked for, everything is shown.
    const std::string all = book(file, "all");
    for (const std::string& word : living) EXPECT_NE(all.find(word), std::string::npos) << word;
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
