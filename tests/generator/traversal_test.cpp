// Tests of the way a book walks the family: the list of starting persons
// (end-of-line individuals), the generation queue, generation headings and
// limits, numbers of whole books, and the abbreviation of titles and places.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/setup.h"
#include "database/database_writer.h"
#include "database/family_database.h"
#include "generator/book_run.h"
#include "generator/book_words.h"
#include "generator/start_list.h"
#include "settings/settings.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::Person;
using testing::ReadBytes;
using testing::Spaces;
using testing::TempDir;
using testing::WriteBytes;

Mrin Marry(DatabaseWriter& writer, Rin husband, Rin wife, std::vector<Rin> children) {
  return writer.AddMarriage(testing::Couple(husband, wife, std::move(children)));
}

// A working folder with a family database, the default settings and lists,
// surnames in capitals and no blank lines above the page header.
class Folder {
 public:
  explicit Folder(const DatabaseWriter& writer) {
    writer.Write(dir_.path() / "family");
    WriteSetupFiles(dir_.path(), dir_.path() / "family");
    Set("CapitalizeSurname=", "1");
    Set("TopBlankLines=", "0");
  }

  const fs::path& path() const { return dir_.path(); }

  void Set(std::string_view key, std::string_view value) {
    testing::SetSettingInFile(dir_.path(), key, value);
  }

  std::string Book() {
    SilentStatus status;
    BookRun run(dir_.path(), status);
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    return ReadBytes(dir_.path() / "Printout.Rpt");
  }

  std::vector<EndOfLineRecord> StartList(Rin selected, bool endOfLine) {
    FamilyDatabase database;
    database.Open(dir_.path() / "family");
    return BuildStartList(database, dir_.path(), selected, endOfLine);
  }

 private:
  TempDir dir_;
};

// The pieces of a book page with margins 5 and 5, no top blank lines, no
// header text and no footer.

// The header line (70 columns from column 5: the page number at the right
// of an odd page, ending two columns before the line's end, and at the left
// of an even page) and the empty line after it.
std::string PageTop(int page) {
  const std::string number = "Page: " + std::to_string(page);
  std::string header(70, ' ');
  header.replace(page % 2 == 1 ? 68 - number.size() : 0, number.size(), number);
  return Spaces(5) + header + "\r\n\r\n";
}
// An empty line, then the heading centred in 80 columns.
std::string Heading(const std::string& word) {
  const std::string text = word + " GENERATION";
  return "\r\n" + Spaces(40 - text.size() / 2) + text + "\r\n";
}
// An empty line, then the person's number centred in 80 columns.
std::string Number(const std::string& number) {
  return "\r\n" + Spaces(40 - number.size() / 2) + number + "\r\n";
}
// The first line of an entry: margin and the name's indent of 10.
std::string EntryLine(const std::string& text) { return Spaces(15) + text + "\r\n"; }
// A line at the left margin.
std::string Body(const std::string& text) { return Spaces(5) + text + "\r\n"; }

// Index lines of a one-column index 70 columns wide, by page number
// ("IndexType=" 8) or by number in the book (7).
std::string IndexByPage(const std::string& name, int page) {
  const std::string entry = Spaces(5) + name;
  const std::string pageText = " " + std::to_string(page);
  return Body(entry + " " + Spaces(70 - entry.size() - pageText.size() - 1) + pageText);
}
std::string IndexByNumber(const std::string& name, const std::string& number) {
  const std::string entry = Spaces(5) + name;
  return Body(entry + " " + Spaces(70 - entry.size() - number.size() - 2) + " " + number);
}
// The index pages of a section: a page break, the index page's header, the
// lines, and the form feed that ends the book's last page.
std::string IndexPage(int page, const std::string& lines) {
  return "\f" + PageTop(page) + lines + "\f";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// The starting-person list.

TEST(StartListTest, EndOfLineIndividualsOfTheSelectedPerson) {
  struct Case {
    const char* name;
    std::function<Rin(DatabaseWriter&)> build;  // builds the family, returns the selected RIN
    bool endOfLine;
    std::vector<Rin> expected;
  };
  const std::vector<Case> cases = {
      {"option off: the selected person alone",
       [](DatabaseWriter& w) {
         const Rin f = w.AddPerson(Person("Fred", "Ash", 'M'));
         const Rin m = w.AddPerson(Person("Mia", "Bo", 'F'));
         const Rin s = w.AddPerson(Person("Sam", "Ash", 'M'));
         Marry(w, f, m, {s});
         return s;
       },
       false,
       {3}},
      {"neither parent has parents: the father alone",
       [](DatabaseWriter& w) {
         const Rin f = w.AddPerson(Person("Fred", "Ash", 'M'));
         const Rin m = w.AddPerson(Person("Mia", "Bo", 'F'));
         const Rin s = w.AddPerson(Person("Sam", "Ash", 'M'));
         Marry(w, f, m, {s});
         return s;
       },
       true,
       {1}},
      {"only the mother has parents: her line is followed, the father dropped",
       [](DatabaseWriter& w) {
         const Rin f = w.AddPerson(Person("Fred", "Ash", 'M'));
         const Rin m = w.AddPerson(Person("Mia", "Bo", 'F'));
         const Rin s = w.AddPerson(Person("Sam", "Ash", 'M'));
         const Rin mf = w.AddPerson(Person("Max", "Bo", 'M'));
         const Rin mm = w.AddPerson(Person("Ida", "Cy", 'F'));
         Marry(w, f, m, {s});
         Marry(w, mf, mm, {m});
         return s;
       },
       true,
       {4}},
      {"both parents have parents: both lines, in the order they are reached",
       [](DatabaseWriter& w) {
         const Rin f = w.AddPerson(Person("Fred", "Ash", 'M'));
         const Rin m = w.AddPerson(Person("Mia", "Bo", 'F'));
         const Rin s = w.AddPerson(Person("Sam", "Ash", 'M'));
         const Rin mf = w.AddPerson(Person("Max", "Bo", 'M'));
         const Rin ff = w.AddPerson(Person("Abe", "Ash", 'M'));
         Marry(w, f, m, {s});
         Marry(w, mf, 0, {m});
         Marry(w, ff, 0, {f});
         return s;
       },
       true,
       {5, 4}},
      {"a mother without a husband is taken",
       [](DatabaseWriter& w) {
         const Rin m = w.AddPerson(Person("Mia", "Bo", 'F'));
         const Rin s = w.AddPerson(Person("Sam", "Bo", 'M'));
         Marry(w, 0, m, {s});
         return s;
       },
       true,
       {1}},
      {"an ancestor reached along two lines is listed twice",
       [](DatabaseWriter& w) {
         const Rin a = w.AddPerson(Person("Abe", "Ash", 'M'));
         const Rin aw = w.AddPerson(Person("Ada", "Cy", 'F'));
         const Rin f = w.AddPerson(Person("Fred", "Ash", 'M'));
         const Rin m = w.AddPerson(Person("Mia", "Ash", 'F'));
         const Rin s = w.AddPerson(Person("Sam", "Ash", 'M'));
         Marry(w, a, aw, {f, m});
         Marry(w, f, m, {s});
         return s;
       },
       true,
       {1, 1}},
      {"no recorded parents: the selected person alone",
       [](DatabaseWriter& w) {
         w.AddPerson(Person("Fred", "Ash", 'M'));
         return w.AddPerson(Person("Sam", "Ash", 'M'));
       },
       true,
       {2}},
      {"parents' marriage without husband and wife: the selected person alone",
       [](DatabaseWriter& w) {
         const Rin s = w.AddPerson(Person("Sam", "Ash", 'M'));
         Marry(w, 0, 0, {s});
         return s;
       },
       true,
       {1}},
      {"a pedigree that loops back ends, and its other line is still climbed",
       [](DatabaseWriter& w) {
         const Rin s = w.AddPerson(Person("Sam", "Ash", 'M'));
         const Rin f = w.AddPerson(Person("Fred", "Ash", 'M'));
         const Rin m = w.AddPerson(Person("Mia", "Bo", 'F'));
         const Rin x = w.AddPerson(Person("Max", "Bo", 'M'));
         Marry(w, f, m, {s});
         Marry(w, s, 0, {f});  // Fred is recorded as a son of Sam
         Marry(w, x, 0, {m});
         return s;
       },
       true,
       {4}},
      {"a loop above the selected person with no end: the selected person alone",
       [](DatabaseWriter& w) {
         const Rin s = w.AddPerson(Person("Sam", "Ash", 'M'));
         const Rin f = w.AddPerson(Person("Fred", "Ash", 'M'));
         const Rin g = w.AddPerson(Person("Gus", "Ash", 'M'));
         Marry(w, f, 0, {s});
         Marry(w, g, 0, {f});
         Marry(w, f, 0, {g});  // Gus is recorded as a son of Fred
         return s;
       },
       true,
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DatabaseWriter writer;
    const Rin selected = c.build(writer);
    Folder folder(writer);
    const std::vector<EndOfLineRecord> list = folder.StartList(selected, c.endOfLine);
    std::vector<Rin> rins;
    std::string bytes;
    for (const EndOfLineRecord& r : list) {
      rins.push_back(r.rin);
      EXPECT_EQ(r.parents, 0);
      bytes += {static_cast<char>(r.rin & 0xFF), static_cast<char>(r.rin >> 8), '\0', '\0'};
    }
    EXPECT_EQ(rins, c.expected);
    // EOLRel.Dat holds the list as 4-byte records; the scratch file is gone.
    EXPECT_EQ(ReadBytes(folder.path() / "EOLRel.Dat"), bytes);
    EXPECT_FALSE(fs::exists(folder.path() / "Temp.Cpy"));
  }
}

// ---------------------------------------------------------------------------
// End-of-line books.

// Ella Ash (7) is the daughter of Carl Ash (3) and Dina Dunn (6); Carl is the
// son of Adam Ash (1) and Eve Bell (2), Dina the daughter of Bert Dunn (4) and
// Cora Fox (5). The lines end in Adam and in Bert.
DatabaseWriter TwoLineFamily() {
  DatabaseWriter w;
  const Rin adam = w.AddPerson(Person("Adam", "Ash", 'M'));
  const Rin eve = w.AddPerson(Person("Eve", "Bell", 'F'));
  const Rin carl = w.AddPerson(Person("Carl", "Ash", 'M'));
  const Rin bert = w.AddPerson(Person("Bert", "Dunn", 'M'));
  const Rin cora = w.AddPerson(Person("Cora", "Fox", 'F'));
  const Rin dina = w.AddPerson(Person("Dina", "Dunn", 'F'));
  const Rin ella = w.AddPerson(Person("Ella", "Ash", 'F'));
  Marry(w, adam, eve, {carl});
  Marry(w, bert, cora, {dina});
  Marry(w, carl, dina, {ella});
  return w;
}

TEST(EndOfLineBookTest, EachEndOfLineIndividualHeadsASectionNumberedFromOne) {
  Folder folder(TwoLineFamily());
  folder.Set("EndofLineIndividuals=", "1");
  folder.Set("RecordNumber=", "7");
  // None of these applies in end-of-line mode.
  folder.Set("StartingSystemNumber=", "1,5");
  folder.Set("NumberofGenerations=", "1,1");
  folder.Set("SelectStartingPageNumber=", "1,7");

  // The register child count runs on from one section to the next (2, 3,
  // then 4, 5), and so do the page numbers.
  const std::string adamSection =
      PageTop(1) + Heading("FIRST") + Number("1") +
      EntryLine("Adam ASH; married Eve BELL.  Adam and Eve (BELL) ASH had") +
      Body("the following child:") + Body("") + Body("+     2        i Carl ASH; m Dina DUNN") +
      Heading("SECOND") + Number(" 2") +
      EntryLine("Carl ASH, son of Adam and Eve (BELL) ASH; married Dina DUNN,") +
      Body("daughter of Bert and Cora (FOX) DUNN.  Carl and Dina (DUNN) ASH had") +
      Body("the following child:") + Body("") +  //
      Body("      3        i Ella ASH") +
      IndexPage(2, Body("ASH") + IndexByPage("Adam", 1) + IndexByPage("Carl", 1) +
                       IndexByPage("Ella", 1) + Body("BELL") + IndexByPage("Eve", 1) +
                       Body("DUNN") + IndexByPage("Bert", 1) + IndexByPage("Dina", 1) +
                       Body("FOX") + IndexByPage("Cora", 1));
  const std::string bertSection =
      PageTop(3) + Heading("FIRST") + Number("1") +
      EntryLine("Bert DUNN; married Cora FOX.  Bert and Cora (FOX) DUNN had") +
      Body("the following child:") + Body("") + Body("+     4        i Dina DUNN; m Carl ASH") +
      Heading("SECOND") + Number(" 4") +
      EntryLine("Dina DUNN, daughter of Bert and Cora (FOX) DUNN; married ") +
      Body("Carl ASH, son of Adam and Eve (BELL) ASH.  Carl and Dina (DUNN) ASH") +
      Body("had the following child:") + Body("") +  //
      Body("      5        i Ella ASH") +
      IndexPage(4, Body("ASH") + IndexByPage("Adam", 3) + IndexByPage("Carl", 3) +
                       IndexByPage("Ella", 3) + Body("BELL") + IndexByPage("Eve", 3) +
                       Body("DUNN") + IndexByPage("Bert", 3) + IndexByPage("Dina", 3) +
                       Body("FOX") + IndexByPage("Cora", 3));
  const std::string book = folder.Book();
  EXPECT_EQ(book, adamSection + bertSection);
  EXPECT_FALSE(fs::exists(folder.path() / "EOLRel.Dat"));
}

TEST(EndOfLineBookTest, AncestorReachedAlongTwoLinesGetsTwoSections) {
  // Sam's parents Fred and Mia are both children of Abe Ash and Ada Cy.
  DatabaseWriter w;
  const Rin abe = w.AddPerson(Person("Abe", "Ash", 'M'));
  const Rin ada = w.AddPerson(Person("Ada", "Cy", 'F'));
  const Rin fred = w.AddPerson(Person("Fred", "Ash", 'M'));
  const Rin mia = w.AddPerson(Person("Mia", "Ash", 'F'));
  const Rin sam = w.AddPerson(Person("Sam", "Ash", 'M'));
  Marry(w, abe, ada, {fred, mia});
  Marry(w, fred, mia, {sam});
  Folder folder(w);
  folder.Set("EndofLineIndividuals=", "1");
  folder.Set("RecordNumber=", "5");
  folder.Set("Numbering=", "Henry, Modified");

  // Each section starts on a page of its own with Abe as "1"; Sam, listed
  // under both parents, does not go on, so there is no third generation.
  auto section = [](int page) {
    return PageTop(page) + Heading("FIRST") + Number("1") +
           EntryLine("Abe ASH; married Ada CY.  Abe and Ada (CY) ASH had the") +
           Body("following children:") + Body("") +  //
           Body("+ 11 Mia ASH; m Fred ASH") +        //
           Body("+ 12 Fred ASH; m Mia ASH") +        //
           Heading("SECOND") + Number("11") +
           EntryLine("Mia ASH, daughter of Abe and Ada (CY) ASH; married Fred ASH,") +
           Body("son of Abe and Ada (CY) ASH.  Fred and Mia (ASH) ASH had the") +
           Body("following child:") + Body("") +  //
           Body("  111 Sam ASH") +                //
           Number("12") + EntryLine("Fred ASH, son of Abe and Ada (CY) ASH; married Mia ASH,") +
           Body("daughter of Abe and Ada (CY) ASH.  Fred and Mia (ASH) ASH had the") +
           Body("following child:") + Body("") +  //
           Body("  121 Sam ASH") +
           IndexPage(page + 1, Body("ASH") + IndexByPage("Abe", page) + IndexByPage("Abe", page) +
                                   IndexByPage("Abe", page) + IndexByPage("Fred", page) +
                                   IndexByPage("Fred", page) + IndexByPage("Mia", page) +
                                   IndexByPage("Mia", page) + IndexByPage("Sam", page) +
                                   IndexByPage("Sam", page) + Body("CY") +
                                   IndexByPage("Ada", page) + IndexByPage("Ada", page) +
                                   IndexByPage("Ada", page));
  };
  EXPECT_EQ(folder.Book(), section(1) + section(3));
}

TEST(EndOfLineBookTest, SelectedPersonWithoutParentsHeadsTheOnlySection) {
  DatabaseWriter w;
  w.AddPerson(Person("Sam", "Ash", 'M'));
  Folder folder(w);
  folder.Set("EndofLineIndividuals=", "1");
  folder.Set("RecordNumber=", "1");
  EXPECT_EQ(folder.Book(), PageTop(1) + Heading("FIRST") + Number("1") + EntryLine("Sam ASH.") +
                               IndexPage(2, Body("ASH") + IndexByPage("Sam", 1)));
}

TEST(EndOfLineBookTest, RecordNumberSystemsNumberEachSectionsFirstPersonByItsRecord) {
  DatabaseWriter family = TwoLineFamily();
  const std::vector<std::string> ids = {"A-1", "E-2", "C-3", "B-4", "F-5", "D-6", "E-7"};
  for (Rin rin = 1; rin <= 7; ++rin) {
    std::copy(ids[rin - 1].begin(), ids[rin - 1].end(), family.Individual(rin).IdNumber.begin());
  }
  struct Case {
    const char* system;
    const char* withId;
    std::vector<std::string> pieces;  // in book order
  };
  const std::vector<Case> cases = {
      {"RIN Number",
       "0",
       {Number("1"), Body("+ 3 Carl ASH; m Dina DUNN"), Number("3"), Body("  7 Ella ASH"),
        Number("4"), Body("+ 6 Dina DUNN; m Carl ASH"), Number("6"), Body("  7 Ella ASH")}},
      {"ID Number",
       "1",
       {Number("A-1"), Body("+ C-3 Carl ASH {ID:C-3}; m Dina DUNN {ID:D-6}"), Number("C-3"),
        Body("  E-7 Ella ASH {ID:E-7}"), Number("B-4"),
        Body("+ D-6 Dina DUNN {ID:D-6}; m Carl ASH {ID:C-3}"), Number("D-6")}},
      // Without the ID in the book the children's numbers are empty; the
      // first person of a section still carries his ID.
      {"ID Number",
       "0",
       {Number("A-1"), Body("+  Carl ASH; m Dina DUNN"), Number(""), Body("   Ella ASH"),
        Number("B-4"), Body("+  Dina DUNN; m Carl ASH"), Number("")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " " + c.withId);
    Folder folder(family);
    folder.Set("EndofLineIndividuals=", "1");
    folder.Set("RecordNumber=", "7");
    folder.Set("Numbering=", c.system);
    folder.Set("IncludeIDNumberinBook=", c.withId);
    const std::string book = folder.Book();
    size_t at = 0;
    for (const std::string& piece : c.pieces) {
      const size_t found = book.find(piece, at);
      EXPECT_NE(found, std::string::npos) << piece;
      if (found == std::string::npos) break;
      at = found + piece.size();
    }
    EXPECT_EQ(Count(book, "FIRST GENERATION"), 2u);
  }
}

// ---------------------------------------------------------------------------
// The generation queue of one section.

// Rolf Kane (1) and Sara Lund (2) have Paul (3) and Ruth (4). Paul and Pia
// Voss (5) have Ivan (7); Olaf Moe (6) and Ruth have Greta (8); the cousins
// Ivan and Greta married and have Tom (9), who has notes.
DatabaseWriter CousinsFamily() {
  DatabaseWriter w;
  const Rin rolf = w.AddPerson(Person("Rolf", "Kane", 'M'));
  const Rin sara = w.AddPerson(Person("Sara", "Lund", 'F'));
  const Rin paul = w.AddPerson(Person("Paul", "Kane", 'M'));
  const Rin ruth = w.AddPerson(Person("Ruth", "Kane", 'F'));
  const Rin pia = w.AddPerson(Person("Pia", "Voss", 'F'));
  const Rin olaf = w.AddPerson(Person("Olaf", "Moe", 'M'));
  const Rin ivan = w.AddPerson(Person("Ivan", "Kane", 'M'));
  const Rin greta = w.AddPerson(Person("Greta", "Moe", 'F'));
  const Rin tom = w.AddPerson(Person("Tom", "Kane", 'M', "Tom kept the mill."));
  Marry(w, rolf, sara, {paul, ruth});
  Marry(w, paul, pia, {ivan});
  Marry(w, olaf, ruth, {greta});
  Marry(w, ivan, greta, {tom});
  return w;
}

TEST(GenerationQueueTest, ChildOfTwoDescendantsIsListedTwiceAndWrittenOnce) {
  Folder folder(CousinsFamily());
  folder.Set("RecordNumber=", "1");
  folder.Set("Numbering=", "Henry, Modified");
  folder.Set("Use3GenerationSeperator=", "1,.");
  folder.Set("IndexType=", "7");

  // The children are listed last child of the sibling chain first, and
  // written in the order they were listed. Tom is listed under his mother
  // (111.1, gets the entry) and under his father (121.1, flagged: he is
  // already in the index); both lines carry the "+".
  const std::string expected =
      PageTop(1) + Heading("FIRST") + Number("1") +
      EntryLine("Rolf KANE; married Sara LUND.  Rolf and Sara (LUND) KANE") +
      Body("had the following children:") + Body("") +  //
      Body("+ 11 Ruth KANE; m Olaf MOE") +              //
      Body("+ 12 Paul KANE; m Pia VOSS") +              //
      Heading("SECOND") + Number("11") +
      EntryLine("Ruth KANE, daughter of Rolf and Sara (LUND) KANE; married ") +
      Body("Olaf MOE.  Olaf and Ruth (KANE) MOE had the following child:") + Body("") +
      Body("+ 111 Greta MOE; m Ivan KANE") +  //
      Number("12") +                          //
      EntryLine("Paul KANE, son of Rolf and Sara (LUND) KANE; married Pia") +
      Body("VOSS.  Paul and Pia (VOSS) KANE had the following child:") + Body("") +
      Body("+ 121 Ivan KANE; m Greta MOE") +  //
      Heading("THIRD") + Number("111") +
      EntryLine("Greta MOE, daughter of Olaf and Ruth (KANE) MOE; married ") +
      Body("Ivan KANE, son of Paul and Pia (VOSS) KANE.  Ivan and Greta (MOE) KANE") +
      Body("had the following child:") + Body("") +  //
      Body("+ 111.1 Tom KANE") +                     //
      Number("121") +                                //
      EntryLine("Ivan KANE, son of Paul and Pia (VOSS) KANE; married Greta") +
      Body("MOE, daughter of Olaf and Ruth (KANE) MOE.  Ivan and Greta (MOE) KANE") +
      Body("had the following child:") + Body("") +  //
      Body("+ 121.1 Tom KANE") +                     //
      Heading("FOURTH") + Number("111.1") +
      EntryLine("Tom KANE, son of Ivan and Greta (MOE) KANE.") +
      IndexPage(2, Body("KANE") + IndexByNumber("Ivan", "121") + IndexByNumber("Ivan", "111=H1") +
                       IndexByNumber("Paul", "12") + IndexByNumber("Paul", "111=H1F") +
                       IndexByNumber("Rolf", "1") + IndexByNumber("Ruth", "11") +
                       IndexByNumber("Ruth", "121=W1M") + IndexByNumber("Tom", "111.1") +
                       IndexByNumber("Tom", "121.1") + Body("LUND") +
                       IndexByNumber("Sara", "1=W1") + Body("MOE") + IndexByNumber("Greta", "111") +
                       IndexByNumber("Greta", "121=W1") + IndexByNumber("Olaf", "11=H1") +
                       IndexByNumber("Olaf", "121=W1F") + Body("VOSS") +
                       IndexByNumber("Pia", "12=W1") + IndexByNumber("Pia", "111=H1M"));
  EXPECT_EQ(folder.Book(), expected);
}

TEST(GenerationQueueTest, GenerationLimitListsTheLastGenerationsChildrenWithoutEntries) {
  struct Case {
    const char* limit;
    std::vector<std::string> headings;  // the headings the book carries
  };
  const std::vector<Case> cases = {
      {"1,1", {"FIRST"}},
      {"1,2  ", {"FIRST", "SECOND"}},
      {"0,1", {"FIRST", "SECOND", "THIRD", "FOURTH"}},  // flag 0: no limit
  };
  const std::vector<std::string> words = {"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    Folder folder(CousinsFamily());
    folder.Set("RecordNumber=", "1");
    folder.Set("Numbering=", "Henry, Modified");
    folder.Set("IndexType=", "7");
    folder.Set("NumberofGenerations=", c.limit);
    const std::string book = folder.Book();
    for (const std::string& word : words) {
      const bool printed =
          std::find(c.headings.begin(), c.headings.end(), word) != c.headings.end();
      EXPECT_EQ(book.find(word + " GENERATION") != std::string::npos, printed) << word;
    }
    // The children of the last generation are listed, with the "+" of those
    // who go on; they are in the index, and so are their spouses.
    EXPECT_NE(book.find(Body("+ 11 Ruth KANE; m Olaf MOE")), std::string::npos);
    EXPECT_NE(book.find(IndexByNumber("Olaf", "11=H1")), std::string::npos);
    EXPECT_NE(book.find(IndexByNumber("Pia", "12=W1")), std::string::npos);
    if (c.headings.size() == 1) {
      EXPECT_EQ(book.find(Number("11")), std::string::npos);
      // Only the first person's entry, then the index.
      EXPECT_EQ(book.find("\f"), book.find(Body("+ 12 Paul KANE; m Pia VOSS")) +
                                     Body("+ 12 Paul KANE; m Pia VOSS").size());
    }
    if (c.headings.size() == 2) {
      // Greta and Ivan are listed at the limit; each is indexed as a child
      // and the other as that child's spouse.
      EXPECT_NE(book.find(Body("+ 111 Greta MOE; m Ivan KANE")), std::string::npos);
      EXPECT_NE(book.find(IndexByNumber("Ivan", "111=H1")), std::string::npos);
      EXPECT_NE(book.find(IndexByNumber("Greta", "121=W1")), std::string::npos);
      EXPECT_EQ(book.find(Number("111")), std::string::npos);
    }
  }
}

TEST(GenerationQueueTest, HenryStartingNumberGivesTheFirstGenerationWord) {
  struct Case {
    const char* system;
    const char* separator;
    std::vector<std::string> numbers;  // Rolf, Ruth, Paul, Greta, Ivan, Tom
  };
  const std::vector<Case> cases = {
      {"Henry, Modified", "0,-", {"123", "1231", "1232", "12311", "12321", "123111"}},
      {"Henry, Mormem", "0,-", {"123", "1231", "1232", "12311", "12321", "123111"}},
      {"Henry, Modified", "1,.", {"123", "123.1", "123.2", "123.11", "123.21", "123.111"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " " + c.separator);
    Folder folder(CousinsFamily());
    folder.Set("RecordNumber=", "1");
    folder.Set("Numbering=", c.system);
    folder.Set("Use3GenerationSeperator=", c.separator);
    folder.Set("StartingSystemNumber=", "1,123  ");
    const std::string book = folder.Book();
    EXPECT_EQ(book.find("FIRST GENERATION"), std::string::npos);
    EXPECT_EQ(book.find("SECOND GENERATION"), std::string::npos);
    const std::vector<std::string> words = {"THIRD", "FOURTH", "FIFTH", "SIXTH"};
    const std::vector<size_t> firstOf = {0, 1, 3, 5};  // the first number under each heading
    size_t at = 0;
    for (size_t g = 0; g < words.size(); ++g) {
      const size_t heading = book.find(Heading(words[g]) + Number(c.numbers[firstOf[g]]), at);
      EXPECT_NE(heading, std::string::npos) << words[g];
      if (heading == std::string::npos) break;
      at = heading;
    }
    for (const std::string& number : c.numbers) {
      EXPECT_EQ(Count(book, Number(number)), 1u) << number;
    }
    EXPECT_EQ(book.find("SEVENTH GENERATION"), std::string::npos);
  }
}

TEST(GenerationQueueTest, PageBreakAfterEachGenerationStartsEveryLaterHeadingOnANewPage) {
  Folder folder(CousinsFamily());
  folder.Set("RecordNumber=", "1");
  folder.Set("Numbering=", "Henry, Modified");
  folder.Set("PageBreakAfterEachGeneration=", "1");
  const std::string book = folder.Book();

  EXPECT_EQ(book.substr(0, PageTop(1).size() + Heading("FIRST").size()),
            PageTop(1) + Heading("FIRST"));
  // The page is ended after the last entry of a generation; the new page
  // starts with its margin, which the heading's line end closes.
  const std::vector<std::pair<std::string, int>> later = {
      {"SECOND", 2}, {"THIRD", 3}, {"FOURTH", 4}};
  for (const auto& [word, page] : later) {
    EXPECT_NE(book.find("\f" + PageTop(page) + Spaces(5) + Heading(word)), std::string::npos)
        << word;
  }
  // Persons of one generation share their page: four generation pages, the
  // index page, and the form feed of the last page.
  EXPECT_EQ(Count(book, "\f"), 5u);
  EXPECT_NE(book.find(Body("+ 111 Greta MOE; m Ivan KANE") + Number("12")), std::string::npos);
  EXPECT_NE(book.find("\f" + PageTop(5) + Body("KANE")), std::string::npos);
}

TEST(GenerationQueueTest, AncestorsTextOfAWorkRecordIsCutAt255Characters) {
  // A line of nine fathers, each with the same three given names; the ninth
  // has notes, so he gets an entry. The ancestors text passed to him would be
  // his eight forefathers' names, 286 characters.
  const std::vector<std::string> given = {"Maximilian", "Bartholomew", "Christopher"};
  const std::string names = "Maximilian Bartholomew Christopher";
  DatabaseWriter w;
  Rin father = 0;
  for (int g = 1; g <= 9; ++g) {
    PersonSpec son = Person("", "Lowe", 'M', g == 9 ? "A note." : "");
    son.givenNames = given;
    const Rin rin = w.AddPerson(son);
    if (father != 0) Marry(w, father, w.AddPerson(Person("Ann", "Ray", 'F')), {rin});
    father = rin;
  }
  Folder folder(w);
  folder.Set("RecordNumber=", "1");
  folder.Set("IncludeAncestors=", "1");
  std::string book = folder.Book();
  // Undo the line breaks: each dropped one blank and added the margin.
  for (size_t at; (at = book.find("\r\n" + Spaces(5))) != std::string::npos;) {
    book.replace(at, 7, " ");
  }

  std::string seven = names;
  for (int i = 0; i < 6; ++i) seven += ", " + names;
  // The eighth generation's entry shows the full seven, the ninth's the
  // eight cut at 255 characters.
  EXPECT_NE(book.find(names + " LOWE, (" + seven + "), son of"), std::string::npos);
  const std::string cut = seven + ", Max";
  ASSERT_EQ(cut.size(), 255u);
  EXPECT_NE(book.find(names + " LOWE, (" + cut + "), son of"), std::string::npos);
  EXPECT_NE(book.find("NINTH GENERATION"), std::string::npos);
}

// The closing period of an entry is left out only when the last text written
// ends with ".". The four event phrases are written even when empty, and an
// empty text does not end with ".", so a title "Jr." before them is followed
// by the closing period.
// An event with nothing to tell writes nothing, so the period of a title
// ends the entry and no second period follows it.
TEST(EntryEndTest, TitlePeriodEndsTheEntryWhenNoEventIsKnown) {
  DatabaseWriter w;
  PersonSpec sam = Person("Sam", "Ash", 'M');
  sam.title = "Jr.";
  w.AddPerson(sam);
  Folder folder(w);
  folder.Set("RecordNumber=", "1");
  EXPECT_EQ(folder.Book(), PageTop(1) + Heading("FIRST") + Number("1") + EntryLine("Sam ASH, Jr.") +
                               IndexPage(2, Body("ASH") + IndexByPage("Sam, Jr.", 1)));
}

// ---------------------------------------------------------------------------
// Titles and places shortened through Title.Ini and Location.Ini.

TEST(AbbreviationTest, FirstListEntryContainingTheWordGivesItsShortForm) {
  const std::vector<std::string> places = {"West Virginia,W. Va.", "Virginia,Va.",
                                           "Massachusetts,Mass.", "New York, N.Y."};
  const std::vector<std::string> titles = {"Reverend,Rev.", "The Honourable"};
  struct Case {
    const std::vector<std::string>* list;
    std::string word, result;
  };
  const std::vector<Case> cases = {
      {&places, "Virginia", "W. Va."},  // the earlier line contains it too
      {&places, "West Virginia", "W. Va."},
      {&places, "Massachusetts", "Mass."},
      {&places, "Mass.", "Mass."},  // a short form matches its own line
      {&places, "Va.", "W. Va."},
      {&places, "New York", " N.Y."},     // everything after the comma, blank included
      {&places, "virginia", "virginia"},  // case counts
      {&places, "Ohio", "Ohio"},
      {&places, "", ""},
      {&titles, "Rev", "Rev."},
      {&titles, "Reverend", "Rev."},
      {&titles, "Honourable", "The Honourable"},  // no comma: the whole line
  };
  for (const Case& c : cases) EXPECT_EQ(AbbreviateWord(*c.list, c.word), c.result) << c.word;
  const std::vector<std::string> reordered = {"Virginia,Va.", "West Virginia,W. Va."};
  EXPECT_EQ(AbbreviateWord(reordered, "Virginia"), "Va.");
  EXPECT_EQ(AbbreviateWord(reordered, "West Virginia"), "W. Va.");
  EXPECT_EQ(AbbreviateWord({}, "Virginia"), "Virginia");
}

// Ann Hale, The Honourable, and the Rev Eli Dodd, with their son Amos. The
// lists put West Virginia before Virginia; Ann's title line has no comma.
class AbbreviationBook : public ::testing::Test {
 protected:
  AbbreviationBook() : folder_(Family()) {
    WriteBytes(folder_.path() / "Title.Ini", "Reverend,Rev.\r\nThe Honourable\r\n");
    WriteBytes(folder_.path() / "Location.Ini",
               "West Virginia,W. Va.\r\nVirginia,Va.\r\nMassachusetts,Mass.\r\n");
    folder_.Set("RecordNumber=", "1");
    folder_.Set("AbbreviateTitleField=", "1");
    folder_.Set("AbbreviateThird&FourthFields=", "1");
    folder_.Set("Preposition=", "5");
  }

  static DatabaseWriter Family() {
    DatabaseWriter w;
    PersonSpec ann = Person("Ann", "Hale", 'F');
    ann.title = "Honourable";
    ann.birthDate = MakeDate(1850, 5, 3);
    ann.birthPlace = {"Wheeling", "Ohio", "Virginia", ""};
    ann.deathDate = MakeDate(1920);
    ann.deathPlace = {"Boston", "Massachusetts", "Mass.", ""};
    PersonSpec eli = Person("Eli", "Dodd", 'M');
    eli.title = "Rev";
    eli.birthDate = MakeDate(1848);
    PersonSpec amos = Person("Amos", "Dodd", 'M');
    amos.birthDate = MakeDate(1875);
    amos.birthPlace = {"Salem", "Essex", "Massachusetts", ""};
    w.AddPerson(ann);
    w.AddPerson(eli);
    w.AddPerson(amos);
    Marry(w, 2, 1, {3});
    return w;
  }

  Folder folder_;
};

TEST_F(AbbreviationBook, TitlesAndThirdAndFourthPlacePartsAreShortened) {
  // Places: part 3 Virginia becomes W. Va., Mass. stays Mass., part 2
  // Massachusetts is kept whole. Titles: Honourable is replaced by its whole
  // line, Rev is found in the Reverend line.
  const std::string expected =
      PageTop(1) + Heading("FIRST") + Number("1") +
      EntryLine("Ann HALE, The Honourable, born in Wheeling, Ohio, W. Va., 3") +
      Body("May 1850, died in Boston, Massachusetts, Mass., 1920; married Eli DODD,") +
      Body("Rev., born 1848.  Eli and Ann (HALE) DODD had the following child:") + Body("") +
      Body("      2        i Amos DODD, b in Salem, Essex, Mass., 1875") +
      IndexPage(2, Body("DODD") + IndexByPage("Amos", 1) + IndexByPage("Eli, Rev.", 1) +
                       Body("HALE") + IndexByPage("Ann, The Honourable", 1));
  EXPECT_EQ(folder_.Book(), expected);
}

TEST_F(AbbreviationBook, WithTheOptionsOffTitlesAndPlacesStayWhole) {
  folder_.Set("AbbreviateTitleField=", "0");
  folder_.Set("AbbreviateThird&FourthFields=", "0");
  const std::string entry =
      Number("1") + EntryLine("Ann HALE, Honourable, born in Wheeling, Ohio, Virginia, 3") +
      Body("May 1850, died in Boston, Massachusetts, Mass., 1920; married Eli DODD,") +
      Body("Rev, born 1848.  Eli and Ann (HALE) DODD had the following child:") + Body("") +
      Body("      2        i Amos DODD, b in Salem, Essex, Massachusetts, 1875");
  EXPECT_NE(folder_.Book().find(entry), std::string::npos);
}

}  // namespace
}  // namespace kindrex
