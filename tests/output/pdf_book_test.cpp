// Whole books typeset as PDF: family databases made with the database writer,
// written by the book run into a PdfDocument and read back with the tools a
// reader's machine has (pdfinfo, pdffonts, pdftotext, pdftoppm).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/setup.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "output/byte_sink.h"
#include "output/pdf_document.h"
#include "pdf_tools.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::InfoField;
using testing::InkedFraction;
using testing::LinesOf;
using testing::LineText;
using testing::PdfPage;
using testing::PdfToolsPresent;
using testing::PdfWord;
using testing::PdfWords;
using testing::Person;
using testing::Quoted;
using testing::RunTool;
using testing::TempDir;

using SettingList = std::vector<std::pair<std::string, std::string>>;

// A status whose Stop is pressed before the entry numbered `stopAt`.
class StoppingStatus : public RunStatus {
 public:
  explicit StoppingStatus(int stopAt) : stopAt_(stopAt) {}
  void Show(std::string_view, std::string_view) override {}
  bool StopRequested() override { return ++checks_ >= stopAt_; }

 private:
  int stopAt_;
  int checks_ = 0;
};

// Writes the book of the family in `db` as a PDF on letter paper (the report
// file's name says PDF), with the default settings changed by `settings`;
// returns the PDF's path.
std::filesystem::path WritePdfBook(const TempDir& dir, const DatabaseWriter& db,
                                   const SettingList& settings, RunStatus* status = nullptr) {
  db.Write(dir.path() / "family");
  WriteSetupFiles(dir.path(), dir.path() / "family");
  testing::SetSettingInFile(dir.path(), "RecordNumber=", "1");
  testing::SetSettingInFile(dir.path(), "Location=", "1,book.pdf,LPT1");
  for (const auto& [key, value] : settings) testing::SetSettingInFile(dir.path(), key, value);
  SilentStatus silent;
  BookRun run(dir.path(), status != nullptr ? *status : silent);
  run.UseOptions({std::nullopt, std::nullopt, "letter"});
  const BookRun::Result result = run.GenerateBook();
  EXPECT_EQ(result == BookRun::Result::kFinished, status == nullptr);
  return dir.path() / "book.pdf";
}

// The words of the pages as one text per page, words separated by blanks.
std::vector<std::string> PageTexts(const std::vector<PdfPage>& pages) {
  std::vector<std::string> texts;
  for (const PdfPage& page : pages) {
    std::string text;
    for (const auto& line : LinesOf(page.words)) text += LineText(line) + "\n";
    texts.push_back(text);
  }
  return texts;
}

// Josiah ASHWORTH (1) married Ruth LOWELL (2), then Abigail DERBY (7). With
// Ruth he had Ezra (3), who married Hannah CABOT (5) and had Asa (6), and
// Mercy (4), who has a note; with Abigail, Lemuel (8).
DatabaseWriter SmallFamily() {
  DatabaseWriter db;
  PersonSpec josiah = Person("Josiah", "ASHWORTH", 'M',
                             "He went to sea at twelve and was master of the schooner Prudence.");
  josiah.title = "Capt.";
  josiah.birthDate = MakeDate(1749, 2, 14, 2, 1);
  josiah.birthPlace = {"Marblehead", "Essex", "Mass.", "USA"};
  josiah.deathDate = MakeDate(1821, 11, 30);
  db.AddPerson(josiah);                         // 1
  db.AddPerson(Person("Ruth", "LOWELL", 'F'));  // 2
  db.AddPerson(Person("Ezra", "ASHWORTH"));     // 3
  db.AddPerson(Person("Mercy", "ASHWORTH", 'F',
                      "She never married, and kept house for    her brother Ezra.    "
                      "She died at Salem."));     // 4
  db.AddPerson(Person("Hannah", "CABOT", 'F'));   // 5
  db.AddPerson(Person("Asa", "ASHWORTH"));        // 6
  db.AddPerson(Person("Abigail", "DERBY", 'F'));  // 7
  db.AddPerson(Person("Lemuel", "ASHWORTH"));     // 8
  db.AddMarriage(testing::Couple(1, 2, {4, 3}));
  db.AddMarriage(testing::Couple(3, 5, {6}));
  db.AddMarriage(testing::Couple(1, 7, {8}));
  return db;
}

TEST(PdfBookTest, ASmallFamilyIsAWholePdfWithItsEntriesInOrder) {
  if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  TempDir dir;
  const auto pdf = WritePdfBook(dir, SmallFamily(),
                                {{"Title=", "The Ashworths of Marblehead"},
                                 {"IncludeIntroductory=", "1"},
                                 {"Notes=", "5"},
                                 {"CapitalizeSurname=", "1"},
                                 {"NumberAt=", "11"}});
  const std::string info = RunTool("pdfinfo " + Quoted(pdf));
  EXPECT_EQ(InfoField(info, "Title"), "The Ashworths of Marblehead") << info;
  EXPECT_EQ(InfoField(info, "Page size"), "612 x 792 pts (letter)");

  // Every face is embedded, as a subset.
  std::istringstream fonts(RunTool("pdffonts " + Quoted(pdf)));
  std::string line;
  std::getline(fonts, line);
  std::getline(fonts, line);
  int faces = 0;
  while (std::getline(fonts, line)) {
    ++faces;
    EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;
  }
  EXPECT_GE(faces, 3);

  // The title, the introduction, the entries and their children in order,
  // each child's number and roman numeral once in their columns, the index.
  const std::vector<PdfPage> pages = PdfWords(pdf);
  std::string text;
  for (const std::string& page : PageTexts(pages)) text += page;
  const std::vector<std::string> expected = {
      "The Ashworths of Marblehead",
      "FIRST GENERATION",
      "1 Josiah ASHWORTH, Capt., born Marblehead, Essex, Mass., USA",
      "married Ruth LOWELL",
      "married 2nd, Abigail DERBY",
      "He went to sea at twelve",
      "Josiah and Ruth (LOWELL) ASHWORTH had the following children:",
      "+ 2 i Ezra ASHWORTH",
      "+ 3 ii Mercy ASHWORTH",
      "Josiah and Abigail (DERBY) ASHWORTH had the following child:",
      "4 i Lemuel ASHWORTH",
      "SECOND GENERATION",
      "2 Ezra ASHWORTH",
      "married Hannah CABOT",
      "5 i Asa ASHWORTH",
      "3 Mercy ASHWORTH",
      // A note's line that goes on with a small letter joins the one before.
      "\nShe never married, and kept house for her brother Ezra.\nShe died at Salem.\n",
      "ASHWORTH",
      "Asa",
      "Ezra",
  };
  std::size_t at = 0;
  for (const std::string& piece : expected) {
    const std::size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << "\"" << piece << "\" after " << text.substr(at, 400);
    at = found + piece.size();
  }
  EXPECT_GT(InkedFraction(dir, pdf, 3), 0.005);
}

TEST(PdfBookTest, AStoppedRunLeavesAValidPdfOfTheEntriesWritten) {
  if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  TempDir dir;
  StoppingStatus status(3);  // Stop before the third entry
  std::filesystem::path pdf = WritePdfBook(dir, SmallFamily(), {{"Notes=", "5"}}, &status);
  // A stopped book may be kept beside the name it would have had.
  if (!std::filesystem::exists(pdf)) pdf = PartialBookName(pdf);
  const std::string info = RunTool("pdfinfo " + Quoted(pdf));
  EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
  const std::string text = RunTool("pdftotext " + Quoted(pdf) + " -");
  EXPECT_NE(text.find("Ezra ASHWORTH, son of"), std::string::npos) << text;
  EXPECT_EQ(text.find("Mercy ASHWORTH, daughter of"), std::string::npos) << text;
}

// A face that fontconfig cannot find ends `kindrex book` with a message that
// names the Debian package to install, and nothing is left behind.
TEST(PdfBookTest, AMissingFaceNamesItsPackageAndLeavesNothingBehind) {
  const std::string bookFaceFile =
      RunTool("fc-match -f '%{file}' '" + std::string(kBookFace) + "'");
  if (bookFaceFile.empty()) GTEST_SKIP() << "fc-match missing";
  TempDir dir;
  SmallFamily().Write(dir.path() / "family");
  WriteSetupFiles(dir.path(), dir.path() / "family");
  testing::SetSettingInFile(dir.path(), "RecordNumber=", "1");
  struct Case {
    std::string fontFolder;  // the only folder fontconfig may search
    std::string_view package;
  };
  const std::vector<Case> cases = {
      {(dir.path() / "no-fonts").string(), kBookFacePackage},
      {std::filesystem::path(bookFaceFile).parent_path().string(), kFallbackFacePackage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontFolder);
    const auto config = dir.path() / "fonts.conf";
    testing::WriteBytes(config, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + c.fontFolder +
                                    "</dir><cachedir>" + (dir.path() / "cache").string() +
                                    "</cachedir></fontconfig>\n");
    const auto pdf = dir.path() / "book.pdf";
    const std::string output =
        RunTool("(FONTCONFIG_FILE=" + Quoted(config) + " " + KINDREX_EXE + " book --quiet --dir " +
                Quoted(dir.path()) + " --output " + Quoted(pdf) + ") 2>&1; echo \"exit $?\"");
    EXPECT_NE(output.find("apt-get install " + std::string(c.package)), std::string::npos)
        << output;
    EXPECT_NE(output.find("exit 1"), std::string::npos) << output;
    for (const char* left : {"book.pdf", "book.part.pdf", "BookNdx.BDB", "Wtg.Wtg"}) {
      EXPECT_FALSE(std::filesystem::exists(dir.path() / left)) << left;
    }
  }
}

// A generated family of `descendants` descendants of person 1, numbered as the
// book numbers them (breadth first): descendant i is called DescendantName(i)
// and has a spouse called SpouseName(i); every fifth has a note; the first
// half have one to three children each.
std::string Letters(int n) {
  std::string word;
  for (; n > 0; n /= 26) word.insert(word.begin(), static_cast<char>('a' + n % 26));
  return word;
}
std::string DescendantName(int i) { return "Zeb" + Letters(i); }
std::string SpouseName(int i) { return "Ada" + Letters(i); }

struct GeneratedFamily {
  DatabaseWriter db;
  std::vector<bool> hasEntry;  // by descendant: the book gives him an entry
};

GeneratedFamily MakeGeneratedFamily(int descendants) {
  static const char* const kSpouseSurnames[] = {"LOWELL", "CABOT", "DERBY", "PEABODY",
                                                "CROWNINSHIELD"};
  std::vector<std::vector<int>> children(descendants + 1);
  std::vector<int> depth(descendants + 1, 0);
  for (int i = 1, next = 2; next <= descendants; ++i) {
    for (int k = 0; k < 1 + (i * 5) % 3 && next <= descendants; ++k) {
      children[i].push_back(next);
      depth[next++] = depth[i] + 1;
    }
  }
  GeneratedFamily family;
  DatabaseWriter& db = family.db;
  family.hasEntry.assign(descendants + 1, false);
  std::vector<Rin> rin(descendants + 1), spouse(descendants + 1);
  std::vector<std::string> surname(descendants + 1, "ASHWORTH");
  for (int i = 1; i <= descendants; ++i) {
    const char sex = i % 2 == 1 ? 'M' : 'F';
    PersonSpec person = Person(DescendantName(i), surname[i], sex);
    person.birthDate = MakeDate(1700 + 25 * depth[i], 1 + i % 12, 1 + i % 28);
    person.birthPlace = {"Marblehead", "Essex", "Mass.", "USA"};
    if (i % 5 == 0) {
      person.notes = DescendantName(i) +
                     " kept the chandlery on Derby Street in Salem for "
                     "forty years, and was remembered as the last of the family to go to sea.";
    }
    rin[i] = db.AddPerson(person);
    family.hasEntry[i] = i == 1 || !person.notes.empty() || !children[i].empty();
    const std::string spouseSurname = kSpouseSurnames[i % 5];
    spouse[i] = db.AddPerson(Person(SpouseName(i), spouseSurname, sex == 'M' ? 'F' : 'M'));
    for (int c : children[i]) surname[c] = sex == 'M' ? surname[i] : spouseSurname;
  }
  for (int i = 1; i <= descendants; ++i) {
    // The book lists a marriage's children from the last of the sibling chain.
    std::vector<Rin> chain;
    for (auto c = children[i].rbegin(); c != children[i].rend(); ++c) chain.push_back(rin[*c]);
    if (i % 2 == 1) {
      db.AddMarriage(testing::Couple(rin[i], spouse[i], chain));
    } else {
      db.AddMarriage(testing::Couple(spouse[i], rin[i], chain));
    }
  }
  return family;
}

struct PageGeometry {
  double left = 0, right = 0;  // margins in points
};

struct CitedBook {
  std::vector<PdfPage> pages;
  std::vector<std::string> texts;
  std::size_t firstBodyPage = 0;  // the page of "FIRST GENERATION"
  std::size_t firstIndexPage = 0;
};

CitedBook ReadBook(const std::filesystem::path& pdf, const std::string& indexHeader) {
  CitedBook book;
  book.pages = PdfWords(pdf);
  book.texts = PageTexts(book.pages);
  book.firstBodyPage = book.texts.size();
  book.firstIndexPage = book.texts.size();
  for (std::size_t p = 0; p < book.texts.size(); ++p) {
    if (book.firstBodyPage == book.texts.size() &&
        book.texts[p].find("FIRST GENERATION") != std::string::npos) {
      book.firstBodyPage = p;
    }
    if (book.firstIndexPage == book.texts.size() &&
        book.texts[p].find(indexHeader) != std::string::npos) {
      book.firstIndexPage = p;
    }
  }
  return book;
}

// The references of the index: for every name of the family in the index, the
// last number that follows it on its line before the next name (its page).
std::vector<std::pair<std::string, int>> IndexCitations(const CitedBook& book) {
  std::vector<std::pair<std::string, int>> citations;
  const std::regex name("(Zeb|Ada)[a-z]+");
  const std::regex number("\\d+");
  for (std::size_t p = book.firstIndexPage; p < book.pages.size(); ++p) {
    for (const auto& line : LinesOf(book.pages[p].words)) {
      std::string cited;
      int page = 0;
      auto cite = [&] {
        if (!cited.empty() && page > 0) citations.emplace_back(cited, page);
        page = 0;
      };
      for (const PdfWord& word : line) {
        if (std::regex_match(word.text, name)) {
          cite();
          cited = word.text;
        } else if (std::regex_match(word.text, number)) {
          page = std::stoi(word.text);
        }
      }
      cite();
    }
  }
  return citations;
}

// Whole books of a generated family of 160 descendants and their spouses,
// under settings that move the pages: every page the index cites holds the
// name it cites, the entries come in order, the first numbered page carries
// the chosen number, no text stands outside the margins.
TEST(PdfBookTest, EveryPageTheIndexCitesHoldsThePersonItCites) {
  if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  constexpr int kDescendants = 160;
  const GeneratedFamily family = MakeGeneratedFamily(kDescendants);
  struct Case {
    const char* name;
    SettingList settings;
    int firstNumber;
    int narrowestMargin;  // in tenths of an inch
  };
  const std::vector<Case> cases = {
      {"one column, centred numbers", {{"IndexColumns=", "1"}, {"NumberAt=", "10"}}, 1, 5},
      {"two columns, numbers inline, starting page, header, footer, title",
       {{"IndexColumns=", "2"},
        {"NumberAt=", "11"},
        {"SelectStartingPageNumber=", "1,17"},
        {"Header=", "1,The Ashworth Family"},
        {"Footer=", "1,Printed for the reunion"},
        {"DateinHeader=", "1"},
        {"Title=", "The Ashworth Family"},
        {"Notes=", "5"}},
       17,
       5},
      {"two-sided, a page per generation, numbers and pages, small type",
       {{"IndexColumns=", "2"},
        {"IndexType=", "9"},
        {"Index-UseDotLeaders=", "1"},
        {"Index-IncludeBirthDeath=", "1"},
        {"PrintonBothSidesofthePaper=", "1"},
        {"PageBreakAfterEachGeneration=", "1"},
        {"LeftMargin=", "12"},
        {"RightMargin=", "3"},
        {"AdultTypeSize=", "Courier 12cpi"},
        {"ChildTypeSize=", "Courier 17cpi"},
        {"Notes=", "5"}},
       1,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SettingList settings = c.settings;
    settings.emplace_back("IndexHeader=", "Index of Names");
    const auto pdf = WritePdfBook(dir, family.db, settings);
    const CitedBook book = ReadBook(pdf, "Index of Names");
    ASSERT_LT(book.firstBodyPage, book.firstIndexPage);
    ASSERT_LT(book.firstIndexPage, book.pages.size());

    // The first numbered page carries the chosen number, the pages after it
    // the numbers that follow.
    for (std::size_t p = book.firstBodyPage; p < book.pages.size(); ++p) {
      const std::string number =
          std::to_string(c.firstNumber + static_cast<int>(p - book.firstBodyPage));
      const auto lines = LinesOf(book.pages[p].words);
      ASSERT_FALSE(lines.empty());
      const auto& header = lines.front();
      EXPECT_TRUE(header.front().text == number || header.back().text == number)
          << "page " << p << ": " << LineText(header);
    }

    // Page numbers stand on the outer side of two-sided pages, alternating
    // from the right otherwise; a generation that asks for a new page begins
    // it under the header.
    const bool twoSided =
        std::count(settings.begin(), settings.end(),
                   std::pair<std::string, std::string>("PrintonBothSidesofthePaper=", "1")) != 0;
    const bool pagePerGeneration =
        std::count(settings.begin(), settings.end(),
                   std::pair<std::string, std::string>("PageBreakAfterEachGeneration=", "1")) != 0;
    int generationPages = 0;
    for (std::size_t p = book.firstBodyPage; p < book.pages.size(); ++p) {
      const auto lines = LinesOf(book.pages[p].words);
      const bool right = twoSided ? p % 2 == 0 : (p - book.firstBodyPage) % 2 == 0;
      const PdfWord& number = right ? lines.front().back() : lines.front().front();
      EXPECT_TRUE(std::regex_match(number.text, std::regex("\\d+")))
          << "page " << p << (right ? " right: " : " left: ") << LineText(lines.front());
      const std::string& text = book.texts[p];
      if (pagePerGeneration && text.find(" GENERATION") != std::string::npos &&
          text.find("FIRST GENERATION") == std::string::npos) {
        ++generationPages;
        EXPECT_NE(LineText(lines[1]).find(" GENERATION"), std::string::npos)
            << "page " << p << " begins with " << LineText(lines[1]);
      }
    }
    if (pagePerGeneration) {
      EXPECT_GE(generationPages, 5);
    }

    // Every cited page holds the name it cites.
    const auto citations = IndexCitations(book);
    std::set<std::string> cited;
    for (const auto& [name, page] : citations) {
      cited.insert(name);
      const long p = static_cast<long>(book.firstBodyPage) + page - c.firstNumber;
      ASSERT_GE(p, static_cast<long>(book.firstBodyPage)) << name << " on " << page;
      ASSERT_LT(p, static_cast<long>(book.firstIndexPage)) << name << " on " << page;
      const auto& words = book.pages[p].words;
      EXPECT_TRUE(
          std::any_of(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == name; }))
          << name << " is cited on page " << page;
    }
    // Every person is in the index: the descendants and their spouses.
    for (int i = 1; i <= kDescendants; ++i) {
      EXPECT_EQ(cited.count(DescendantName(i)), 1u) << DescendantName(i) << " in the index";
      EXPECT_EQ(cited.count(SpouseName(i)), 1u) << SpouseName(i) << " in the index";
    }

    // The entries in the order of their numbers: descendant i has number i.
    std::string body;
    for (std::size_t p = book.firstBodyPage; p < book.firstIndexPage; ++p) body += book.texts[p];
    std::size_t at = 0;
    for (int i = 1; i <= kDescendants; ++i) {
      if (!family.hasEntry[i]) continue;
      const std::regex entry("(^|\\n)" + std::to_string(i) + "\\s+" + DescendantName(i) + " ");
      std::smatch match;
      const std::string rest = body.substr(at);
      ASSERT_TRUE(std::regex_search(rest, match, entry)) << "the entry of " << i << " in order";
      at += static_cast<std::size_t>(match.position(0) + match.length(0));
    }

    // No text stands in the margins.
    const double inner = c.narrowestMargin * 7.2;
    for (std::size_t p = 0; p < book.pages.size(); ++p) {
      for (const PdfWord& word : book.pages[p].words) {
        EXPECT_GE(word.xMin, inner - 0.5) << "page " << p << ": " << word.text;
        EXPECT_LE(word.xMax, book.pages[p].width - inner + 0.5)
            << "page " << p << ": " << word.text;
      }
    }
  }
}

}  // namespace
}  // namespace kindrex
