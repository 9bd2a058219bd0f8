// Tests of line composition and pages: the column arithmetic of the wrap, the
// punctuation rule, codes around every segment, and the page layout.
#include "output/book_writer.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "data/embedded.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::SettingsWith;
using testing::Spaces;
using testing::StringSink;

// A writer on a string, with visible stand-ins for the control strings.
class Page {
 public:
  explicit Page(std::initializer_list<std::pair<std::string, std::string>> values)
      : settings_(SettingsWith(values)), writer_(settings_, codes_, status_) {
    codes_.BoldOn = "<b>";
    codes_.BoldOff = "</b>";
    codes_.NormalPitch = "<n>";
    codes_.SixLinesPerInch = "<6>";
    writer_.SetBookOutput(&sink_);
  }
  BookWriter& writer() { return writer_; }
  std::string& bytes() { return sink_.bytes; }

 private:
  Settings settings_;
  PrinterCodes codes_;
  SilentStatus status_;
  StringSink sink_;
  BookWriter writer_;
};

TEST(AppendTextTest, MissingTextGivesBlanksOrTheAlternativeOrNothing) {
  struct Case {
    int blankCount;
    std::string altText;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {5, "", "     , _____!"},   // prefix, five underscores, suffix
      {0, "alt", "     [alt]"},   // altText alone, between the codes
      {-3, "alt", "     [alt]"},  // a negative count counts as 0
      {0, "", ""},                // nothing at all
  };
  for (const Case& c : cases) {
    Page page({});
    page.writer().AppendText(", ", "", "!", c.blankCount, c.altText, c.altText.empty() ? "" : "[",
                             c.altText.empty() ? "" : "]");
    EXPECT_EQ(page.bytes(), c.expected) << c.blankCount << c.altText;
  }
  Page page({});
  page.writer().PrintBookLine("end.", "", "", false, false, 80, false);
  page.writer().AppendText(", ", "", "", 0, "", "", "");
  EXPECT_TRUE(page.writer().EndedWithPeriod());
}

TEST(PrintBookLineTest, WrapsAtTheLastSpaceThatFits) {
  struct Case {
    const char* name;
    int startColumn;  // text written first, so that the line is under way
    std::string fragment;
    std::string expected;  // what follows the first text
  };
  const std::string b25(25, 'b');
  const std::vector<Case> cases = {
      // The space at position 2 lies within the five free columns: the comma
      // stays and the rest starts the next line after the margin.
      {"comma stays", 70, ", " + b25, ",\r\n" + Spaces(5) + b25},
      // No space within the one free column: the comma is carried back as the
      // 75th character and the word starts the next line.
      {"comma carried back", 74, ",word", ",\r\n" + Spaces(5) + "word"},
      {"semicolon after break", 70, "abc ;def", "abc;\r\n" + Spaces(5) + "def"},
      {"fits exactly", 70, "abcde", "abcde"},
      {"breaks at last space", 60, "aaaa bbbb cccc dddd",
       "aaaa bbbb cccc\r\n" + Spaces(5) + "dddd"},
      {"word moves whole", 70, "abcdefgh", "\r\n" + Spaces(5) + "abcdefgh"},
  };
  for (const Case& c : cases) {
    Page page({});
    page.writer().PrintBookLine(std::string(c.startColumn - 5, 'a'), "", "", false, false, 80,
                                false);
    const size_t before = page.bytes().size();
    page.writer().PrintBookLine(c.fragment, "", "", false, false, 80, false);
    EXPECT_EQ(page.bytes().substr(before), c.expected) << c.name;
  }
}

TEST(PrintBookLineTest, CodesSurroundEverySegmentOfABrokenFragment) {
  Page page({});
  page.writer().PrintBookLine(std::string(60, 'a'), "", "", false, false, 80, false);
  page.writer().PrintBookLine(" one two three four five six seven eight nine ten eleven twelve",
                              "<i>", "</i>", false, false, 80, false);
  const std::string expected = Spaces(5) + std::string(60, 'a') + "<i> one two</i>\r\n" +
                               Spaces(5) +
                               "<i>three four five six seven eight nine ten eleven twelve</i>";
  EXPECT_EQ(page.bytes(), expected);
}

TEST(PrintBookLineTest, WordLongerThanTheLineIsBrokenAtTheRightLimit) {
  Page page({});
  page.writer().PrintBookLine("start " + std::string(150, 'x'), "", "", false, false, 80, false);
  EXPECT_EQ(page.bytes(), Spaces(5) + "start\r\n" + Spaces(5) + std::string(70, 'x') + "\r\n" +
                              Spaces(5) + std::string(70, 'x') + "\r\n" + Spaces(5) +
                              std::string(10, 'x'));
  EXPECT_EQ(page.writer().CurrentColumn(), 15);
}

TEST(PrintBookLineTest, MarginsWithoutRoomStillPlaceEveryCharacter) {
  // The left margin lies beyond the right limit (column 2): one character on
  // each line.
  Page narrow({{"LeftMargin=", "3"}, {"RightMargin=", "78"}});
  narrow.writer().PrintBookLine("abc", "<i>", "</i>", false, false, 80, false);
  EXPECT_EQ(narrow.bytes(), "   <i>a</i>\r\n   <i>b</i>\r\n   <i>c</i>");

  // Margins and indents that leave no room or a little, with words, a long
  // number and empty texts: every call ends and no character is lost.
  struct Case {
    const char *left, *right;
    int indent, width;
  };
  const Case cases[] = {{"35", "35", 0, 80}, {"35", "35", 10, 80}, {"5", "79", 0, 80},
                        {"0", "80", 0, 80},  {"0", "79", 0, 80},   {"70", "0", 20, 80}};
  const std::string words = "Alpha beta, gamma; delta. " + std::string(300, '7') + " end.";
  // The characters of the text, without blanks, line ends and header lines
  // (which the margins may cut to nothing).
  auto visible = [](std::string_view text) {
    std::string kept;
    for (const std::string& line : TextLines(text)) {
      if (line.find("<n><6><b>") != std::string::npos) continue;
      for (char c : line) {
        if (c != ' ' && c != '\f') kept += c;
      }
    }
    return kept;
  };
  for (const Case& c : cases) {
    Page page({{"LeftMargin=", c.left}, {"RightMargin=", c.right}, {"PageSize=", "40"}});
    page.writer().PrintBookLine(words, "", "", false, false, c.width, false, c.indent);
    page.writer().PrintBookLine("", "", "", false, false, c.width, false, c.indent);
    page.writer().PrintBookLine(words, "", "", true, true, c.width, false, c.indent);
    EXPECT_EQ(visible(page.bytes()), visible(words + words))
        << c.left << "/" << c.right << " indent " << c.indent;
  }
}

TEST(PrintBookLineTest, CentringMarginsAndCarriageReturn) {
  Page zero({{"LeftMargin=", "0"}, {"RightMargin=", "0"}});
  zero.writer().PrintBookLine(std::string(80, 'c'), "", "", false, false, 80, false);
  EXPECT_EQ(zero.bytes(), std::string(80, 'c'));  // runs to column 80

  Page centred({});
  centred.writer().PrintBookLine(std::string(80, 'c'), "", "", false, false, 80, true);
  centred.writer().PrintBookLine(std::string(81, 'c'), "", "", false, false, 80, true);
  EXPECT_EQ(centred.bytes(), std::string(80, 'c') + "\r\n");  // the longer text is not written
  EXPECT_EQ(centred.writer().PageLineCount(), 1);

  Page cr({});
  cr.writer().PrintBookLine("abc\r", "", "", false, false, 80, false);
  EXPECT_EQ(cr.writer().CurrentColumn(), 0);
  EXPECT_EQ(cr.writer().PageLineCount(), 0);
}

TEST(PageTest, HeaderLineWithMarginsAndPageNumberSides) {
  Page page({{"Header=", "1,Smith Family"}});
  page.writer().NewPage(0);
  page.writer().EndPage(80, 0);
  std::string odd(70, ' ');
  odd.replace(26, 17, "Smith Family     ");
  odd.replace(61, 7, "Page: 1");
  std::string even(70, ' ');
  even.replace(26, 17, "Smith Family     ");
  even.replace(0, 7, "Page: 2");
  const std::string top = (Spaces(41) + "\r\n") + (Spaces(41) + "\r\n") + (Spaces(41) + "\r\n") +
                          (Spaces(41) + "\r\n") + (Spaces(41) + "\r\n");
  EXPECT_EQ(page.bytes(), top + "<n><6><b>" + Spaces(5) + odd + "</b>\r\n\r\n\f" + top +
                              "<n><6><b>" + Spaces(5) + even + "</b>\r\n\r\n" + Spaces(5));

  Page wide({{"LeftMargin=", "0"},
             {"RightMargin=", "0"},
             {"TopBlankLines=", "0"},
             {"IndexHeader=", "INDEX"}});
  wide.writer().NewPage(1);
  std::string line(80, ' ');
  line.replace(34, 10, "INDEX     ");  // position 40 - 10 div 2
  line.replace(80 - 2 - 7, 7, "Page: 1");
  EXPECT_EQ(wide.bytes(), "<n><6><b>" + line + "</b>\r\n\r\n");
}

TEST(PageTest, TooLongHeaderIsShortenedToFit) {
  Page page({{"TopBlankLines=", "0"}, {"Header=", "1," + std::string(100, 'h')}});
  page.writer().NewPage(0);
  const std::string& bytes = page.bytes();
  ASSERT_GE(bytes.size(), 9 + 5 + 70u);
  const std::string line = bytes.substr(9 + 5, 70);
  EXPECT_EQ(line.substr(0, 61), std::string(61, 'h'));
  // 69 characters start at position 1; the page number is written over them.
  EXPECT_EQ(line.substr(61), "Page: 1h ");
}

TEST(PageTest, FooterStandsInTheSamePlaceOnFullAndEarlyEndedPages) {
  Page page({{"Footer=", "1,Foot"},
             {"BottomBlankLines=", "5"},
             {"PageSize=", "60"},
             {"TopBlankLines=", "0"},
             {"LeftMargin=", "0"},
             {"RightMargin=", "0"}});
  BookWriter& w = page.writer();
  w.NewPage(0);
  // LAST is 60 - 5 - 2 = 53: the header line, its empty line and 51 body lines.
  for (int i = 0; i < 51; ++i) w.PrintBookLine("x", "", "", false, true, 80, false);
  // The 51st body line ended the page on its own; the next one ends early.
  w.PrintBookLine("y", "", "", false, true, 80, false);
  w.EndPage(80, 2);

  const std::string& bytes = page.bytes();
  const size_t split = bytes.find('\f');
  ASSERT_NE(split, std::string::npos);
  const std::string first = bytes.substr(0, split), second = bytes.substr(split + 1);
  auto footerLine = [](const std::string& p) {
    const size_t at = p.find("<b>" + Spaces(38) + "Foot</b>");
    return at == std::string::npos ? -1
                                   : static_cast<int>(std::count(p.begin(), p.begin() + at, '\n'));
  };
  EXPECT_EQ(footerLine(first), 53);
  EXPECT_EQ(footerLine(second), 53);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 54);
  EXPECT_EQ(second.back(), '\f');
}

TEST(PageTest, PageSettingsWithoutRoomAreRefused) {
  struct Case {
    std::string pageSize, top, footer;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"60", "5", "0,", false}, {"7", "5", "0,", false},  {"6", "5", "0,", true},
      {"2", "0", "0,", true},   {"10", "5", "1,F", true}, {"abc", "0", "0,", true},
  };
  for (const Case& c : cases) {
    const Settings s =
        SettingsWith({{"PageSize=", c.pageSize}, {"TopBlankLines=", c.top}, {"Footer=", c.footer}});
    if (c.refused) {
      EXPECT_THROW(ValidatePageSettings(s), KindrexError) << c.pageSize << "/" << c.top;
    } else {
      EXPECT_NO_THROW(ValidatePageSettings(s)) << c.pageSize << "/" << c.top;
    }
  }
}

TEST(PageTest, PageSettingsOutsideTheirRangesAreRefused) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> values;
    const char* message;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {{{"LeftMargin=", "35"}, {"RightMargin=", "35"}}, ""},
      {{{"LeftMargin=", "0"}, {"RightMargin=", "79"}}, ""},
      {{{"LeftMargin=", "40"}, {"RightMargin=", "40"}}, "LeftMargin=40 and RightMargin=40"},
      {{{"RightMargin=", "80"}}, "RightMargin= takes a number from 0 to 79"},
      {{{"LeftMargin=", "-2147483649"}}, "\"LeftMargin=-2147483649\" is out of range"},
      {{{"RightMargin=", "-1"}}, "RightMargin= takes a number from 0 to 79"},
      {{{"PageSize=", "2147483647"}}, "PageSize= takes a number from 1 to 500"},
      {{{"PageSize=", std::string(400, '9')}}, "PageSize= takes a number from 1 to 500"},
      {{{"PageSize=", "500"}, {"TopBlankLines=", "498"}}, ""},
      {{{"TopBlankLines=", "-3"}}, "TopBlankLines= takes a number from 0 to 500"},
      {{{"BottomBlankLines=", "501"}}, "BottomBlankLines= takes a number from 0 to 500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.front().first + c.values.front().second);
    std::string text = ToCrLf(EmbeddedFile("KINDREX.INI"));
    for (const auto& [key, value] : c.values) SetSettingValue(text, key, value);
    const Settings settings(text);
    if (*c.message == '\0') {
      EXPECT_NO_THROW(ValidatePageSettings(settings));
      continue;
    }
    try {
      ValidatePageSettings(settings);
      ADD_FAILURE() << "accepted";
    } catch (const KindrexError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(PageTest, LineEndAtTheLastBodyLineWritesFooterAndHeaderBeforeTheMargin) {
  Page page({{"PageSize=", "5"},
             {"TopBlankLines=", "0"},
             {"BottomBlankLines=", "0"},
             {"LeftMargin=", "2"},
             {"RightMargin=", "68"}});
  BookWriter& w = page.writer();
  w.NewPage(0);
  // The right limit is 12. After the header's two lines the text ends lines
  // 3 and 4; the break inside "eee fff ggg" ends line 5, the last of the page.
  w.PrintBookLine("aaa bbb", "", "", false, false, 80, false);
  w.PrintBookLine(" ccc ddd", "", "", false, false, 80, false);
  w.PrintBookLine(" eee fff ggg", "", "", false, false, 80, false);
  const std::string& bytes = page.bytes();
  const size_t feed = bytes.find('\f');
  ASSERT_NE(feed, std::string::npos);
  // After the form feed: the next page's header, then the margin, then text.
  const std::string after = bytes.substr(feed + 1);
  EXPECT_EQ(after.rfind("<n><6><b>", 0), 0u);
  EXPECT_EQ(after.substr(after.find("</b>")), "</b>\r\n\r\n  ggg");
}

}  // namespace
}  // namespace kindrex
