// Tests of the text helpers that guard what reaches the terminal.
#include "common/text.h"

#include <gtest/gtest.h>

namespace kindrex {
namespace {

TEST(EscapeForTerminalTest, ControlBytesAndInvalidUtf8AreShownEscaped) {
  struct Case {
    std::string text, shown;
  };
  const std::vector<Case> cases = {
      {"plain text, 100%", "plain text, 100%"},
      {"\x1b]0;any title\x07", "\\x1b]0;any title\\x07"},  // sets the window title
      {"\x1b[2J", "\\x1b[2J"},                             // clears the screen
      {"one\ntwo\r\nthree", "one\ntwo\r\nthree"},          // line ends are kept
      {"over\rwrite\tx", "over\\x0dwrite\\x09x"},          // a lone CR and a tab are not
      {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb3", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\xb3"},
      {"M\x81ller", "M\\x81ller"},                              // a code page 437 byte
      {"\xc2\x9b[2J", "\\xc2\\x9b[2J"},                         // C1 control (CSI) in UTF-8
      {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},             // beyond U+10FFFF
      {"cut \xe2\x82", "cut \\xe2\\x82"},                       // sequence cut short
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeForTerminal(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace kindrex
