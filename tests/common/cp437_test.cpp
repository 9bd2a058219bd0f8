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

TEST(Cp437Test, EveryByteHasItsOwnCharacterAndThePrintableOnesComeBack) {
  std::set<char32_t> seen;
  std::string printable;
  for (int b = 1; b < 256; ++b) {
    seen.insert(Cp437CodePoint(static_cast<unsigned char>(b)));
    if (b >= 32 && b != 127) printable += static_cast<char>(b);
  }
  EXPECT_EQ(seen.size(), 255u);  // byte 0 shares the blank with byte 32
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(printable)), printable);
  EXPECT_EQ(DecodeUtf8(Cp437ToUtf8(printable)).size(), printable.size());
}

// Bytes 1 to 31 and 127 are printer commands (escape, form feed ...): the
// graphic forms the screen shows for them come back as plain text, and no
// character at all becomes such a byte.
TEST(Cp437Test, NoCharacterBecomesAControlByte) {
  for (int b = 1; b < 256; ++b) {
    if (b >= 32 && b != 127) continue;
    const char32_t glyph = Cp437CodePoint(static_cast<unsigned char>(b));
    const std::string plain = Utf8ToCp437(EncodeUtf8(std::u32string(1, glyph)));
    EXPECT_FALSE(plain.empty()) << "byte " << b;
    EXPECT_EQ(plain, ControlGlyphPlainForm(glyph)) << "byte " << b;
  }
  for (char32_t c = 0; c < 0x3000; ++c) {
    for (const char byte : Utf8ToCp437(EncodeUtf8(std::u32string(1, c)))) {
      const auto value = static_cast<unsigned char>(byte);
      ASSERT_TRUE(value >= 32 && value != 127) << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST(Cp437Test, ControlCharactersAndTheirGlyphsInUtf8) {
  struct Row {
    std::string utf8;
    std::string cp437;
  };
  const std::vector<Row> rows = {
      {"Anna \u2640", "Anna (f)"},                         // female sign, drawn at 0x0C (form feed)
      {"\u2642 John", "(m) John"},                         // male sign, 0x0B
      {"\u2190 back \u2192", "<- back ->"},                // arrows, 0x1B (escape) and 0x1A
      {"\u263A\u2022\u2302\u00A7\u00B6", ":)*^Sec.Par."},  // 0x01, 0x07, 0x7F, 0x15, 0x14
      {"\x1B[1mBold\x1B[0m", "[1mBold[0m"},                // escape left out
      {"a\fb\177c", "abc"},                                // form feed, DEL
      {std::string("x\0y", 3), "xy"},                      // NUL
      {"\u0085next\u009B1m", "next1m"},         // C1: next line, control sequence introducer
      {"Tag\tX", "Tag X"},                      // a tab is a blank
      {"one\r\ntwo\nthree", "one  two three"},  // and so are line ends
  };
  for (const Row& row : rows) EXPECT_EQ(Utf8ToCp437(row.utf8), row.cp437) << row.utf8;
}

TEST(Cp437Test, Utf8WithoutAByteInTheCodePageBecomesAQuestionMark) {
  struct Row {
    std::string utf8;
    std::string cp437;
  };
  const std::vector<Row> rows = {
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
