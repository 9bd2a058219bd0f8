// Tests of reading the colour file controlp.ini.
#include "ui/model/screen_colours.h"

#include <gtest/gtest.h>

#include "data/embedded.h"
#include "test_support.h"

namespace kindrex::ui {
namespace {

TEST(ScreenColoursTest, TakesEntriesFiveAndSixteen) {
  struct Row {
    std::string text;
    std::optional<int> desktop, titleBar;
  };
  const std::vector<Row> rows = {
      {std::string(EmbeddedFile("controlp.ini")), 7, 1},
      {"9,9,9,9,9,3,9,9,9,9,9,9,9,9,9,9,4,9\r\n", 3, 4},
      // One number a line, blanks around them, an empty line in between.
      {"0\r\n1\r\n2\r\n 3 \r\n4\r\n14\r\n\r\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n12\n0", 14, 12},
      // Numbers beyond the sixteen colours leave the default.
      {"0,0,0,0,0,16,0,0,0,0,0,0,0,0,0,0,-1,0", std::nullopt, std::nullopt},
      // An empty item between two commas reads as 0.
      {"1,1,1,1,1,,1,1,1,1,1,1,1,1,1,1,2.4,1", 0, 2},
  };
  for (const Row& row : rows) {
    const std::optional<ScreenColours> colours = ParseScreenColours(row.text);
    ASSERT_TRUE(colours.has_value()) << row.text;
    EXPECT_EQ(colours->desktop, row.desktop) << row.text;
    EXPECT_EQ(colours->titleBar, row.titleBar) << row.text;
  }
}

TEST(ScreenColoursTest, MissingOrShortFileGivesNothing) {
  testing::TempDir dir;
  EXPECT_FALSE(ReadScreenColours(dir.path()).has_value());
  testing::WriteBytes(dir.path() / "controlp.ini", "0,0,0,0,0,7,0,0,0,0,0,0,0,0,0,0,1\r\n");
  EXPECT_FALSE(ReadScreenColours(dir.path()).has_value());
  testing::WriteBytes(dir.path() / "controlp.ini", "0,0,0,0,0,7,0,0,0,0,0,0,0,0,0,0,1,0\r\n");
  ASSERT_TRUE(ReadScreenColours(dir.path()).has_value());
  EXPECT_EQ(ReadScreenColours(dir.path())->desktop, 7);
}

}  // namespace
}  // namespace kindrex::ui
