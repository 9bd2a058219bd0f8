// What the next book will be, as the main window shows it: the family
// database in use with its number of persons, the starting person, the
// numbering system and where the book goes, each from the settings that the
// dialogs saved; a choice not made yet says where it is made.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kindrex::ui {

// One line of the summary: what it tells, and its value (UTF-8).
struct NextBookLine {
  std::string label;
  std::string value;
  bool operator==(const NextBookLine&) const = default;
};

// The summary of the book that File ▸ Print... would make from the settings
// file in `dir`. A settings file that cannot be read gives one line saying
// why.
std::vector<NextBookLine> DescribeNextBook(const std::filesystem::path& dir);

// The smallest terminal in which every dialog shows whole.
inline constexpr std::size_t kSmallestScreenWidth = 80;
inline constexpr std::size_t kSmallestScreenHeight = 24;

// The main window's text in `width` columns: a word when the terminal of
// `screenWidth` x `screenHeight` is too small for the dialogs, the lines
// of the summary under "The next book" with their values aligned (a folder
// too long for its line shortened in the middle), and the way to make it.
std::string NextBookText(const std::vector<NextBookLine>& lines, std::size_t width,
                         std::size_t screenWidth, std::size_t screenHeight);

}  // namespace kindrex::ui
