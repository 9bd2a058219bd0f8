// Tests of text in plain letters for a terminal that shows only ASCII.
#include "common/transliteration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kindrex {
namespace {

TEST(PlainAsciiTest, LettersWithoutAccentsOtherScriptsInLatinSignsPlain) {
  struct Row {
    std::string text, ascii;
  };
  const std::vector<Row> rows = {
      {"Anne Zo\u00eb M\u00fcller", "Anne Zoe Muller"},
      {"\u0141\u00f3d\u017a, Stra\u00dfe", "Lodz, Strasse"},
      {"\u041f\u0435\u0442\u0440\u043e\u0432", "Petrov"},
      {"File \u25b8 Print\u2026", "File > Print..."},
      {"\u221a BIRTH", "* BIRTH"},
      {"/home/\u2026/family/", "/home/.../family/"},
      {"snow \u2603", "snow ?"},
      {"plain", "plain"},
  };
  for (const Row& row : rows) EXPECT_EQ(PlainAscii(row.text), row.ascii) << row.text;
}

}  // namespace
}  // namespace kindrex
