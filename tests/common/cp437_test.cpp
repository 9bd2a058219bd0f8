// Tests of the code page 437 conversions: the table, its round trip through
// UTF-8, and the characters that the code page does not hold.
#include "common/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kindrex {
namespace {

TEST(Cp437Test, TableRowsGiveTheirUtf8) {
  struct Row {
    unsigned char byte;
    std::string utf8;
  };
  const std::vector<Row> rows = {
      {0x00, " "},      {0x01, "\u263A"}, {0x07, "\u2022"}, {0x0A, "\u25D9"}, {0x1F, "\u25BC"},
      {' ', " "},       {'A', "A"},       {'~', "~"},       {0x7F, "\u2302"}, {0x80, "\u00C7"},
      {0x81, "\u00FC"}, {0x8E, "\u00C4"}, {0x9A, "\u00DC"}, {0x9E, "\u20A7"}, {0xA4, "\u00F1"},
      {0xB0, "\u2591"}, {0xC4, "\u2500"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xEA, "\u03A9"},
      {0xF8, "\u00B0"}, {0xFB, "\u221A"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(row.byte))), row.utf8)
        << "byte " << static_cast<int>(row.byte);
  }
  EXPECT_EQ(Cp437ToUtf8("M\x81ller, Jos\x82"), "M\u00FCller, Jos\u00E9");
}

TEST(Cp437Test, EveryByteHasItsOwnCharacterAndComesBack) {
  std::set<char32_t> seen;
  std::string all;
  for (int b = 1; b < 256; ++b) {
    seen.insert(Cp437CodePoint(static_cast<unsigned char>(b)));
    all += static_cast<char>(b);
  }
  EXPECT_EQ(seen.size(), 255u);  // byte 0 shares the blank with byte 32

  // The graphic forms of bytes 1 to 31 go back to those bytes.
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  EXPECT_EQ(DecodeUtf8(Cp437ToUtf8(all)).size(), all.size());
}

TEST(Cp437Test, Utf8WithoutAByteInTheCodePageBecomesAQuestionMark) {
  struct Row {
    std::string utf8;
    std::string cp437;
  };
  const std::vector<Row> rows = {
      {"Tag\tX", "Tag\tX"},                     // ASCII, control characters too
      {"\u00E9t\u00E9", "\x82t\x82"},           // in the code page
      {"\u0160imon", "?imon"},                  // S caron: not in the code page
      {"\U0001F600!", "?!"},                    // outside the basic plane
      {std::string("a\xC3", 2), "a?"},          // cut sequence
      {std::string("\xE2\x28\xA1", 3), "?(?"},  // bad continuation byte
      {std::string("\xC0\xAF", 2), "??"},       // overlong form of '/'
  };
  for (const Row& row : rows) EXPECT_EQ(Utf8ToCp437(row.utf8), row.cp437) << row.utf8;
}

TEST(Cp437Test, Utf8EncodeAndDecodeAreInverse) {
  const std::u32string text = U"A\u00E9\u2500\U0001F600";
  EXPECT_EQ(EncodeUtf8(text), "A\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80");
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
}

}  // namespace
}  // namespace kindrex
