// Tests of the PDF renderer over scripted books: the calls a generator makes
// for a small family, checked with the tools a reader's machine has
// (pdfinfo, pdffonts, pdftotext, pdftoppm from poppler-utils).
#include "output/pdf_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "common/cp437.h"
#include "common/error.h"
#include "output/book_index.h"
#include "pdf_tools.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::InfoField;
using testing::InkedFraction;
using testing::PdfPageTexts;
using testing::PdfToolsPresent;
using testing::Quoted;
using testing::ReadBytes;
using testing::RunTool;
using testing::SettingsWith;
using testing::TempDir;

// Each row is checked against LinesForFrame(fit, remaining, started, frameEmpty). Together the
// rows show that a split never leaves a single line of a paragraph alone on either side, except
// where the frame is still empty and something must go into it.
TEST(PdfPaginationTest, FirstAndLastLinesNeverStandAlone) {
  struct Case {
    int fit, remaining;
    bool started, frameEmpty;
    int expected;
  };
  // Traced on the last row: 5 of 6 lines fit, but placing 5 would carry one line over alone, so 4
  // go here and 2 move on. In the {3, 6} row, placing 3 leaves 3 for the next frame, so nothing
  // needs adjusting.
  const std::vector<Case> cases = {
      {10, 4, false, false, 4},  // everything fits
      {3, 6, false, false, 3},
      {1, 6, false, false, 0},  // a first line alone: the paragraph moves on
      {0, 1, false, false, 0},
      {4, 5, false, false, 3},  // the last line would stand alone over there
      {2, 3, false, false, 0},  // ... and then the first here: all of it moves
      {1, 3, true, true, 1},    // a continued paragraph on a fresh page goes on
      {0, 3, false, true, 1},   // a frame too small still takes a line
      {5, 6, true, false, 4},
  };
  // The streamed message names the row's fit and remaining counts, so a failing case can be told
  // apart from the others.
  for (const Case& c : cases) {
    EXPECT_EQ(LinesForFrame(c.fit, c.remaining, c.started, c.frameEmpty), c.expected)
        << c.fit << " of " << c.remaining;
  }
}

// Bytes 1 to 255 of the code page are converted to UTF-8, and every one of them must be drawable
// in the book's faces; byte 0 is not part of the string.
TEST(PdfFontTest, EveryCodePageCharacterHasAGlyph) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(UnknownGlyphCount(Cp437ToUtf8(all)), 0);
  EXPECT_GT(UnknownGlyphCount("\U000F0001"), 0);  // the check itself sees a missing glyph
}

// RequireFontFamily passes for the book face and for its fallback. For an unknown face it throws a
// KindrexError whose message names both the face and the package passed with it.
TEST(PdfFontTest, AMissingFaceNamesItsPackage) {
  EXPECT_NO_THROW(RequireFontFamily(kBookFace, kBookFacePackage));
  EXPECT_NO_THROW(RequireFontFamily(kFallbackFace, kFallbackFacePackage));
  try {
    RequireFontFamily("Kindrex No Such Face", "fonts-kindrex-missing");
    // This line is reached only if the call returns instead of throwing.
    FAIL() << "no error";
  } catch (const KindrexError& e) {
    EXPECT_NE(std::string(e.what()).find("fonts-kindrex-missing"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Kindrex No Such Face"), std::string::npos) << e.what();
  }
}

// Sizes are in points: A4 comes out near 595.3 by 841.9 and letter at 612 by 792, so a height of
// 792 tells letter apart from A4.
TEST(PdfPaperTest, NamedAndSystemPaper) {
  const PaperSize a4 = LookUpPaper("A4");
  EXPECT_NEAR(a4.width, 595.3, 0.5);
  EXPECT_NEAR(a4.height, 841.9, 0.5);
  const PaperSize letter = LookUpPaper("letter");
  EXPECT_NEAR(letter.width, 612, 0.5);
  EXPECT_NEAR(letter.height, 792, 0.5);
  TempDir dir;
  testing::WriteBytes(dir.path() / "papersize", "letter\n");
  ::setenv("PAPERCONF", (dir.path() / "papersize").c_str(), 1);
  EXPECT_NEAR(LookUpPaper("").height, 792, 0.5);
  ::unsetenv("PAPERCONF");
  // A name that is neither known nor empty is refused with a KindrexError.
  EXPECT_THROW(LookUpPaper("napkin"), KindrexError);
}

// A scripted book of `persons` entries: person k (from 1) has the children
// 2k and 2k+1 while they are within the book; each person is mentioned in
// the index as a child and with the entry. Given names are unique words, so
// a page can be searched for them.
std::string GivenName(int k) {
  // Builds the digits of k in base 26, most significant first, with a for 0 up to z for 25: k = 1
  // gives b, and k = 28 gives bc.
  std::string word;
  for (int n = k; n > 0; n /= 26) word.insert(word.begin(), static_cast<char>('a' + n % 26));
  // Capitalizing the first letter gives names like ZebB for k = 1 and ZebBc for k = 28. A leading
  // digit is never 0, so each k from 1 upward yields its own word.
  word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return "Zeb" + word;
}

// Makes the index mark for person k. Its surname follows the same rule as the entry text in
// WriteScriptedBook, TRASK for multiples of 3, so the mark and the printed name always agree.
IndexMark MarkOf(int k, const std::string& reference) {
  IndexMark mark;
  mark.rin = static_cast<Rin>(k);
  mark.reference = reference;
  mark.surname = k % 3 == 0 ? "TRASK" : "ASHWORTH";
  mark.givenNames = GivenName(k);
  mark.birthYear = 1700 + k;
  return mark;
}

// Describes one scripted book. The defaults give 12 persons in four generations, with centred
// entry numbers and no title page or introduction.
struct ScriptOptions {
  int persons = 12;
  bool centredNumbers = true;
  int stopAfter = 0;  // entries written before Stop; 0: the whole book
  std::string title;
  std::vector<std::string> introduction;
  std::optional<long> firstPage;  // the number of the first numbered page
};

// Writes the scripted book through `document`; returns false when stopped.
bool WriteScriptedBook(BookDocument& document, BookIndex& index, const ScriptOptions& options) {
  // The section begins at person 1 and carries a pointer to the same index that document.Index is
  // handed after the last entry.
  SectionStart section;
  section.startingPerson = 1;
  section.startingName = "Josiah Ashworth";
  section.index = &index;
  document.StartSection(section);
  // The title page and the introduction come before StartBody, and only when the options supply
  // them.
  if (!options.title.empty()) document.TitlePage(options.title, "");
  if (!options.introduction.empty()) document.Introduction(options.introduction);
  document.StartBody();
  int generation = 0;
  for (int k = 1; k <= options.persons; ++k) {
    // Stopping returns before Index and EndSection, so the section is left open; BuildBook then
    // closes the document with finished set to false.
    if (options.stopAfter != 0 && k > options.stopAfter) return false;
    // The generation is g = floor(log2 k) + 1: person 1 is in generation 1, persons 2 and 3 in
    // generation 2, persons 4 to 7 in generation 3, and person 300 in generation 9.
    const int g = static_cast<int>(std::log2(k)) + 1;
    if (g != generation) {
      generation = g;
      // Nine words cover generations up to 9, that is k up to 511, which is enough for the 300
      // persons of the largest case.
      static const char* const kWords[] = {"FIRST", "SECOND",  "THIRD",  "FOURTH", "FIFTH",
                                           "SIXTH", "SEVENTH", "EIGHTH", "NINTH"};
      document.GenerationHeading(std::string(kWords[g - 1]) + " GENERATION", g, false);
    }
    // Each person is marked with its own number as reference just before its entry starts.
    // Children are marked again below, so every person except person 1 carries two marks.
    document.Mark(MarkOf(k, std::to_string(k)));
    document.StartEntry({std::to_string(k), static_cast<Rin>(k), g, options.centredNumbers});
    const std::string surname = k % 3 == 0 ? "TRASK" : "ASHWORTH";
    document.WritePhrase({{GivenName(k), TextStyle::kGivenName, 0},
                          {" ", TextStyle::kPlain, 0},
                          {surname, TextStyle::kSurname, 0}});
    // The same long text in every entry fills pages quickly, so a few hundred persons run across
    // many page breaks.
    document.Write(
        ", born in Marblehead, Essex, Mass., USA, 14 Feb. 1749/1750, christened in "
        "Marblehead, 4 Mar. 1750, died in Salem, Essex, Mass., USA, 30 Nov. 1821, "
        "buried in Harmony Grove, Salem.");
    // Persons 1, 5, 9 and so on get notes in two paragraphs, so note text and note paragraph
    // breaks are rendered too.
    if (k % 4 == 1) {
      document.StartNotes(NotesKind::kPlain, false);
      document.NoteText(
          " He went to sea at twelve and was master of the schooner Prudence by "
          "the age of twenty-five. During the war he sailed as a privateer out of "
          "Marblehead.");
      document.NoteParagraphBreak();
      document.NoteText(
          "In 1795 he gave up the sea and kept a chandlery on Derby Street in "
          "Salem, which his son carried on after him.");
      document.EndNotes();
    }
    std::vector<int> children;
    // Children 2k and 2k+1 are kept only while they are within the book: with 12 persons, person 6
    // has only child 12, and persons 7 to 12 have none.
    for (int c : {2 * k, 2 * k + 1}) {
      if (c <= options.persons) children.push_back(c);
    }
    if (!children.empty()) {
      document.StartChildren(true);
      document.Write("He and his wife had the following children:");
      int ordinal = 0;
      // Two ordinals suffice, because no person has more than two children.
      static const char* const kRoman[] = {"i", "ii"};
      for (int c : children) {
        document.Mark(MarkOf(c, std::to_string(c)));
        // Each child item carries the child's number as reference and its roman ordinal. The
        // phrase parts below carry the child's Rin, whereas the entry's own name parts carry 0.
        document.StartChildItem(
            {static_cast<Rin>(c), true, true, std::to_string(c), kRoman[ordinal++]});
        document.WritePhrase(
            {{GivenName(c), TextStyle::kGivenName, static_cast<Rin>(c)},
             {" ", TextStyle::kPlain, 0},
             {c % 3 == 0 ? "TRASK" : "ASHWORTH", TextStyle::kSurname, static_cast<Rin>(c)}});
        document.Write(", b 9 Apr. 1773, d 1 Aug. 1840; m Ruth LOWELL");
        document.EndChildItem();
      }
      document.EndChildren();
    }
    document.EndEntry();
  }
  // The result of Index is returned as the book's finished flag.
  const bool finished = document.Index(index);
  document.EndSection();
  return finished;
}

struct BuiltBook {
  std::filesystem::path pdf;
  bool finished = false;
};

// Builds one letter-size PDF in dir from the script, with a fresh index store beside it named
// after the PDF. It reports the file and whether the script ran to its end.
BuiltBook BuildBook(const TempDir& dir, const Settings& settings, const ScriptOptions& options,
                    const std::string& name = "book.pdf") {
  SilentStatus status;
  BookIndex index(status, [] { return 0; });
  index.CreateIndexStore(dir.path() / (name + ".BDB"));
  BuiltBook book;
  book.pdf = dir.path() / name;
  FileSink sink(book.pdf, "the PDF book");
  {
    PdfDocument document(settings, sink, status, {"letter", options.firstPage});
    book.finished = WriteScriptedBook(document, index, options);
    document.Close(book.finished);
  }
  sink.Close();
  index.Close();
  return book;
}

TEST(PdfDocumentTest, ASmallBookParsesWithEmbeddedSubsetsAndItsEntriesInOrder) {
  if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  TempDir dir;
  const Settings settings = SettingsWith({{"Title=", "The Descendants of Josiah Ashworth"},
                                          {"IndexType=", "9"},
                                          {"Index-UseDotLeaders=", "1"}});
  ScriptOptions options;
  options.title = "The Descendants of Josiah Ashworth";
  options.introduction = {"HOW TO READ THIS BOOK", "", "This book follows the descendants",
                          "of one person.",        "", "A plus sign marks a child with an entry."};
  BuiltBook book = BuildBook(dir, settings, options);
  ASSERT_TRUE(book.finished);

  const std::string info = RunTool("pdfinfo " + Quoted(book.pdf));
  EXPECT_EQ(InfoField(info, "Title"), "The Descendants of Josiah Ashworth") << info;
  EXPECT_EQ(InfoField(info, "Creator"), "Kindrex");
  // The paper name letter that BuildBook passes to the document shows up in the page size.
  EXPECT_EQ(InfoField(info, "Page size"), "612 x 792 pts (letter)");

  // Every font is embedded as a subset.
  const std::string fonts = RunTool("pdffonts " + Quoted(book.pdf));
  std::istringstream lines(fonts);
  std::string line;
  int faces = 0;
  // pdffonts prints a column header and a rule before one line per font. In each font line, the
  // emb and sub columns must both read yes.
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    ++faces;
    EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;
    EXPECT_NE(line.find('+'), std::string::npos) << line;  // a subset's name: ABCDEF+Face
  }
  EXPECT_GE(faces, 3) << fonts;  // regular, italic, bold

  // The title page, the introduction, then the entries in order.
  const std::string text = RunTool("pdftotext " + Quoted(book.pdf) + " -");
  // Each search starts where the previous one matched, so these finds pass only if the parts
  // appear in this order.
  std::size_t at = text.find("The Descendants of Josiah Ashworth");
  ASSERT_NE(at, std::string::npos);
  at = text.find("HOW TO READ THIS BOOK", at);
  ASSERT_NE(at, std::string::npos);
  at = text.find("FIRST GENERATION", at);
  ASSERT_NE(at, std::string::npos);
  for (int k = 1; k <= options.persons; ++k) {
    // The trailing blank keeps a short name such as ZebB from matching inside a longer one such as
    // ZebBa.
    at = text.find(GivenName(k) + " ", at);
    ASSERT_NE(at, std::string::npos) << "entry " << k;
  }
  // Person 8 opens the fourth generation, and person 1's notes contain the chandlery text.
  EXPECT_NE(text.find("FOURTH GENERATION"), std::string::npos);
  EXPECT_NE(text.find("chandlery on Derby Street"), std::string::npos);
}

TEST(PdfDocumentTest, SourceDateEpochMakesTwoRunsIdentical) {
  TempDir dir;
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  const Settings settings = SettingsWith({{"DateinHeader=", "1"}, {"TimeinHeader=", "1"}});
  const BuiltBook first = BuildBook(dir, settings, {}, "a.pdf");
  const BuiltBook second = BuildBook(dir, settings, {}, "b.pdf");
  ::unsetenv("SOURCE_DATE_EPOCH");
  // The byte comparison needs no poppler tool, so it runs before the skip below.
  EXPECT_EQ(ReadBytes(first.pdf), ReadBytes(second.pdf));
  if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  const std::string info = RunTool("pdfinfo -isodates " + Quoted(first.pdf));
  EXPECT_EQ(InfoField(info, "CreationDate"), "2023-11-14T22:13:20Z") << info;
  EXPECT_EQ(InfoField(info, "ModDate"), "2023-11-14T22:13:20Z");
  const std::string header = RunTool("pdftotext -l 1 " + Quoted(first.pdf) + " -");
  EXPECT_NE(header.find("11-14-2023"), std::string::npos) << header;
  EXPECT_NE(header.find("22:13:20"), std::string::npos) << header;
}

TEST(PdfDocumentTest, StopLeavesAValidPdfOfTheEntriesWritten) {
  if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  TempDir dir;
  ScriptOptions options;
  options.persons = 40;
  options.stopAfter = 5;
  BuiltBook book = BuildBook(dir, SettingsWith({}), options);
  EXPECT_FALSE(book.finished);
  const std::string text = RunTool("pdftotext " + Quoted(book.pdf) + " -");
  // Entry 5 is an ASHWORTH and was written; entry 6 is a TRASK and was not. Person 6 also appears
  // as a child of person 3, followed by ", b", so ", born" matches only the entry itself.
  EXPECT_NE(text.find(GivenName(5) + " ASHWORTH, born"), std::string::npos) << text;
  EXPECT_EQ(text.find(GivenName(6) + " TRASK, born"), std::string::npos);
}

// Every page the index cites holds the name it cites, across page breaks,
// in one and two columns, with numbers inline or centred.
TEST(PdfDocumentTest, EveryCitedPageHoldsThePerson) {
  if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  struct Case {
    const char* columns;
    bool centred;
    int firstPage;
  };
  // The first case uses one column, centred numbers and numbering from 1; the second uses two
  // columns, inline numbers and numbering from 7.
  for (const Case& c : {Case{"1", true, 1}, Case{"2", false, 7}}) {
    TempDir dir;
    const Settings settings = SettingsWith({{"IndexColumns=", c.columns},
                                            {"IndexType=", "8"},
                                            {"IncludePrintControlCodes=", "1"},
                                            {"Index-UseDotLeaders=", "1"},
                                            {"Header=", "1,The Ashworth Family"}});
    ScriptOptions options;
    // 300 persons spread across many pages and reach generation 9.
    options.persons = 300;
    options.centredNumbers = c.centred;
    options.firstPage = c.firstPage;
    BuiltBook book = BuildBook(dir, settings, options, std::string("cited") + c.columns + ".pdf");
    const std::vector<std::string> pages = PdfPageTexts(book.pdf);
    // The first PDF page carries the number firstPage, so the page index is cited minus
    // firstNumber: with numbering from 7, a citation of page 9 is pages[2].
    const int firstNumber = c.firstPage;
    // The index starts on the first page where the first ASHWORTH ends a line and no ", born"
    // appears, since entry pages show ", born" after each entry's name. The second clause stops a
    // page without any ASHWORTH, where both finds return npos, from matching.
    const std::size_t indexPage =
        std::find_if(pages.begin(), pages.end(),
                     [](const auto& page) {
                       return page.find("ASHWORTH") == page.find("ASHWORTH\n") &&
                              page.find("ASHWORTH") != std::string::npos &&
                              page.find(", born") == std::string::npos;
                     }) -
        pages.begin();
    ASSERT_LT(indexPage, pages.size());
    // A citation is a Zeb name, then blanks or leader dots taken as few as possible, one
    // whitespace and the page number, as in "ZebB .... 3".
    const std::regex citation("(Zeb[A-Za-z]+)[ .]*?\\s(\\d+)");
    std::map<std::string, int> citations;
    int checked = 0;
    for (std::size_t p = indexPage; p < pages.size(); ++p) {
      for (std::sregex_iterator it(pages[p].begin(), pages[p].end(), citation), end; it != end;
           ++it) {
        const std::string name = (*it)[1];
        const int cited = std::stoi((*it)[2]);
        const int pdfPage = cited - firstNumber;
        // Every cited page must lie before the index and contain the name followed by a blank.
        ASSERT_GE(pdfPage, 0) << name << " " << cited;
        ASSERT_LT(static_cast<std::size_t>(pdfPage), indexPage) << name << " " << cited;
        EXPECT_NE(pages[pdfPage].find(name + " "), std::string::npos)
            << name << " is cited on page " << cited;
        ++citations[name];
        ++checked;
      }
    }
    // Person 1 has one mark and every other person has two, so 300 persons give 599 citations.
    EXPECT_EQ(checked, 2 * options.persons - 1) << "columns " << c.columns;
    // Person 2 is cited twice: once as a child of person 1 and once at its own entry.
    EXPECT_EQ(citations[GivenName(2)], 2);
  }
}

// When page 1 is rendered in grey at 30 dpi, more than 1% of its pixels must be darker than half
// the maximum value.
TEST(PdfDocumentTest, ARenderedPageIsNotBlank) {
  if (!PdfToolsPresent()) GTEST_SKIP() << "poppler-utils missing";
  TempDir dir;
  BuiltBook book = BuildBook(dir, SettingsWith({}), {});
  EXPECT_GT(InkedFraction(dir, book.pdf, 1), 0.01);
}

}  // namespace
}  // namespace kindrex
