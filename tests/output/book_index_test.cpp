// Tests of the name index: the store, the entry lines and the index pages.
#include "output/book_index.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "data/embedded.h"
#include "output/text_index.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::SettingsWith;
using testing::Spaces;
using testing::StringSink;
using testing::TempDir;

// Builds an index entry for the cases below. The years are narrowed to 16 bits, and 0 stands for
// an unknown year, as the cases that print (1850-) and (-1921) show.
IndexEntry Entry(std::string given, std::string title, int birth, int death, std::string number,
                 int page) {
  IndexEntry e;
  e.GivenName = std::move(given);
  e.Title = std::move(title);
  e.BirthDate = static_cast<std::int16_t>(birth);
  e.DeathDate = static_cast<std::int16_t>(death);
  e.BookNumber = std::move(number);
  e.PageNumber = page;
  return e;
}

// Each case sets the three index settings and checks the line at a width of 70. In the first case
// the name part "     <i>John</i>" is 16 bytes, so 70 - 16 - 2 - 1 = 51 dots fit between the two
// single spaces and the one-digit page, for 70 bytes in all.
TEST(IndexEntryLineTest, TypesFillersAndYears) {
  PrinterCodes codes;
  codes.ItalicOn = "<i>";
  codes.ItalicOff = "</i>";
  struct Case {
    const char* type;
    const char* dots;
    const char* years;
    IndexEntry entry;
    std::string expected;
  };
  // Type 7 ends with the book number, type 8 with the page, and type 9 with both. In the second
  // case "     <i>John</i>, Jr. " is 22 bytes, and 44 spaces plus "  12" bring it to 70.
  const std::vector<Case> cases = {
      // Type 8 with dot leaders: exactly 70 bytes, codes counted, the page at the end.
      {"8", "1", "0", Entry("John", "", 0, 0, "12", 7),
       "     <i>John</i> " + std::string(70 - 16 - 2 - 1, '.') + " 7"},
      {"7", "0", "0", Entry("John", "Jr.", 0, 0, " 12", 7),
       "     <i>John</i>, Jr. " + Spaces(70 - 21 - 3 - 2) + "  12"},
      // Type 9 lines come out one byte short of the column: its filler count
      // leaves room for three separators where two are written.
      {"9", "1", "1", Entry("", "", 1850, 1921, "1.2", 30),
       "     <i>_____</i> (1850-1921) 1.2 " + std::string(70 - 29 - 3 - 3 - 3, '.') + " 30"},
      {"8", "0", "1", Entry("Ann", "", 1850, 0, "3", 1),
       "     <i>Ann</i> (1850-) " + Spaces(70 - 23 - 2 - 1) + " 1"},
      {"8", "0", "1", Entry("Ann", "", 0, 1921, "3", 1),
       "     <i>Ann</i> (-1921) " + Spaces(70 - 23 - 2 - 1) + " 1"},
      {"8", "0", "1", Entry("Ann", "", 0, 0, "3", 1),
       "     <i>Ann</i> " + Spaces(70 - 15 - 3) + " 1"},
      // Too long for the column: no fillers under types 7 and 8; type 9 grows.
      {"7", "1", "0", Entry(std::string(60, 'g'), "", 0, 0, "123", 1),
       "     <i>" + std::string(60, 'g') + "</i>  123"},
      {"8", "1", "0", Entry(std::string(60, 'g'), "", 0, 0, "123", 1),
       "     <i>" + std::string(60, 'g') + "</i>  1"},
      {"9", "1", "0", Entry(std::string(60, 'g'), "", 0, 0, "123", 1),
       "     <i>" + std::string(60, 'g') + "</i> 123 " + std::string(72 + 3 + 2 + 3 - 70, '.') +
           " 1"},
  };
  for (const Case& c : cases) {
    const Settings s = SettingsWith({{"IndexType=", c.type},
                                     {"Index-UseDotLeaders=", c.dots},
                                     {"Index-IncludeBirthDeath=", c.years}});
    const std::string line = IndexEntryLine(c.entry, s, codes, 70);
    EXPECT_EQ(line, c.expected) << c.type << " " << c.entry.GivenName;
    // Names of 60 letters overflow the column, so the length check is made only for the shorter
    // names.
    if (c.entry.GivenName.size() < 60) {
      EXPECT_EQ(line.size(), std::string(c.type) == "9" ? 69u : 70u) << c.type;
    }
  }
}

// A store with mentions, printed through a writer on a string.
class IndexPages {
 public:
  IndexPages(std::initializer_list<std::pair<std::string, std::string>> values, bool codesOff)
      : settings_(SettingsWith(values)),
        writer_(settings_, codes_, status_),
        index_(status_, [this] { return page_; }) {
    // The printer codes are filled only when codesOff is false. Otherwise the bold and pitch
    // strings stay empty, and the index has to lay out without them.
    if (!codesOff) {
      codes_.BoldOn = "<b>";
      codes_.BoldOff = "</b>";
      codes_.Pitch17 = "<17>";
      codes_.Pitch10 = "<10>";
    }
    codes_.codesOff = codesOff;
    writer_.SetBookOutput(&sink_);
    index_.CreateIndexStore(dir_.path() / "BookNdx.BDB");
  }
  void Add(Rin rin, const std::string& number, const std::string& surname, const std::string& given,
           int page = 1) {
    // This is set before the entry is added, so the callback above returns this page for it.
    page_ = page;
    // Each mention is added with no title and with both years 0.
    index_.AddIndexEntry(rin, number, surname, given, "", 0, 0);
  }
  // The printed index without its page headers.
  std::string Print() {
    // Index.Tmp is a working file in the test's folder. The returned bytes are everything written
    // to the sink, so the tests skip past the header's empty line themselves.
    EXPECT_TRUE(PrintIndex(index_, writer_, settings_, status_, dir_.path() / "Index.Tmp"));
    return sink_.bytes;
  }
  BookIndex& index() { return index_; }

 private:
  TempDir dir_;
  Settings settings_;
  PrinterCodes codes_;
  SilentStatus status_;
  StringSink sink_;
  // The members are declared after settings_, codes_, status_ and sink_ so that those exist when
  // writer_ is built from them. In the same way, index_ follows page_, which its callback reads.
  BookWriter writer_;
  int page_ = 1;
  BookIndex index_;
};

// Six mentions give six rows, and John keeps all three of his in the order they were added.
// Surnames in any case share one upper-case heading followed by ':'. The mention without a surname
// comes first under bare underscores, and a missing given name prints as five underscores.
TEST(BookIndexTest, NameOrderGroupsSurnamesWithoutRegardToCase) {
  IndexPages pages({{"TopBlankLines=", "0"},
                    {"LeftMargin=", "0"},
                    {"RightMargin=", "0"},
                    {"IndexType=", "7"},
                    {"Index-UseSurnameSearchCharacter=", "1,:"}},
                   false);
  pages.Add(5, "5", "Smith", "John");
  pages.Add(7, "7", "SMITH", "Anna");
  pages.Add(5, "2=W1", "Smith", "John");  // John mentioned again...
  pages.Add(9, "9", "", "Carl");          // no surname
  pages.Add(5, "1=F", "Smith", "John");   // ...and a third time
  pages.Add(3, "3", "adams", "");
  EXPECT_TRUE(pages.index().IsIndexed(5));
  EXPECT_FALSE(pages.index().IsIndexed(6));
  EXPECT_EQ(pages.index().RowCount(), 6);

  // This is a type 7 entry across the 80 columns that zero margins leave. For Carl: 9 + 1 + 68
  // spaces + 1 + "9" = 80.
  auto line = [](const std::string& given, const std::string& number) {
    const std::string f = "     " + given;
    return f + " " + Spaces(80 - f.size() - number.size() - 2) + " " + number + "\r\n";
  };
  const std::string printed = pages.Print();
  // The body starts after the header's empty line and ends with the form feed.
  const std::string body = printed.substr(printed.find("\r\n\r\n") + 4);
  EXPECT_EQ(body, "<b>_______</b>\r\n" + line("Carl", "9") +      //
                      "<b>ADAMS</b>:\r\n" + line("_____", "3") +  //
                      "<b>SMITH</b>:\r\n" + line("Anna", "7") +   //
                      line("John", "5") + line("John", "2=W1") + line("John", "1=F") + "\f");
}

TEST(BookIndexTest, TwoColumnsFillFullPagesThenShareTheLastOne) {
  // R = 10 - 2 - 4 = 4 rows a page; eleven lines: one heading and ten entries.
  IndexPages pages({{"PageSize=", "10"},
                    {"TopBlankLines=", "2"},
                    {"BottomBlankLines=", "4"},
                    {"IndexColumns=", "2"},
                    {"IndexType=", "7"}},
                   false);
  // Given names P0 to P9 sort as the numbers do.
  for (int i = 1; i <= 10; ++i) {
    pages.Add(static_cast<Rin>(i), std::to_string(i), "Ames", "P" + std::to_string(i - 1));
  }
  const std::string printed = pages.Print();
  // Column width (132 - 10) / 2 = 61.
  auto entry = [](int i) {
    const std::string f = "     P" + std::to_string(i - 1);
    const std::string n = std::to_string(i);
    return f + " " + Spaces(61 - f.size() - n.size() - 2) + " " + n;
  };
  // A printed row holds two 61-column halves in condensed pitch, after the 5-column margin, with
  // trailing blanks trimmed.
  auto row = [](const std::string& left, const std::string& right) {
    std::string r(122, ' ');
    r.replace(0, left.size(), left);
    r.replace(61, right.size(), right);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return Spaces(5) + "<17>" + r + "<10>\r\n";
  };
  // Columns fill from top to bottom. The first page takes eight lines: the heading and P0 to P2 on
  // the left, P3 to P6 on the right. The last page splits the remaining three lines two to one.
  const std::string firstPage = row("<b>AMES</b>", entry(4)) + row(entry(1), entry(5)) +
                                row(entry(2), entry(6)) + row(entry(3), entry(7));
  const std::string lastPage = row(entry(8), entry(10)) + row(entry(9), "");
  const size_t first = printed.find("\r\n\r\n") + 4;
  EXPECT_EQ(printed.substr(first, firstPage.size()), firstPage);
  const size_t second = printed.find("\r\n\r\n", first + firstPage.size()) + 4;
  EXPECT_EQ(printed.substr(second), lastPage + "\f");
}

TEST(BookIndexTest, WithoutCodesTwoColumnLinesStandOnePerRow) {
  // Without codes there is no condensed pitch. Each line keeps its 61-column width but stands on a
  // row of its own, and the heading is plain, with no search character.
  IndexPages pages({{"IndexColumns=", "2"}, {"IndexType=", "7"}}, true);
  pages.Add(1, "1", "Ames", "Paul");
  const std::string printed = pages.Print();
  const std::string f = "     Paul";
  EXPECT_NE(printed.find(Spaces(5) + "AMES\r\n" + Spaces(5) + f + " " +
                         Spaces(61 - f.size() - 1 - 2) + " 1\r\n\f"),
            std::string::npos);
}

TEST(BookIndexTest, NoIndexEndsTheBookPageOnly) {
  // With IndexColumns=3 the index prints nothing but the closing form feed, even though the store
  // holds a mention.
  IndexPages pages({{"IndexColumns=", "3"}}, true);
  pages.Add(1, "1", "Ames", "Paul");
  EXPECT_EQ(pages.Print(), "\f");
}

}  // namespace
}  // namespace kindrex
