// Tests of wrapping the texts of message boxes.
#include "ui/model/message_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace kindrex::ui {
namespace {

TEST(WrapTextTest, WrapsAtBlanksAndKeepsLineBreaks) {
  struct Row {
    std::string text;
    std::size_t width;
    std::string wrapped;
  };
  const std::vector<Row> rows = {
      {"short", 10, "short"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"exactly nine", 12, "exactly nine"},
      {"a  b", 1, "a\nb"},
      {"keep\n\nbreaks here", 6, "keep\n\nbreaks\nhere"},
      {"/a/very/long/path/name end", 8, "/a/very/\nlong/pat\nh/name\nend"},
      // UTF-8 characters count as one each.
      {"\xC3\xA9t\xC3\xA9 \xC3\xA0 Paris", 5, "\xC3\xA9t\xC3\xA9 \xC3\xA0\nParis"},
  };
  for (const Row& row : rows) EXPECT_EQ(WrapText(row.text, row.width), row.wrapped) << row.text;
}

}  // namespace
}  // namespace kindrex::ui
