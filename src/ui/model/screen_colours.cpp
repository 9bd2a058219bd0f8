// Reading the two applied settings of the colour file controlp.ini.
#include "ui/model/screen_colours.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/text.h"

namespace kindrex::ui {

namespace {

constexpr std::size_t kEntryCount = 18;
constexpr std::size_t kDesktopEntry = 5;
constexpr std::size_t kTitleBarEntry = 16;

std::optional<int> Colour(long number) {
  if (number < 0 || number > 15) return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

std::optional<ScreenColours> ParseScreenColours(std::string_view text) {
  // Items as a list of numeric input reads them: separated by commas or line
  // ends, blanks around them ignored; an empty line holds no item.
  std::vector<long> numbers;
  std::string item;
  bool itemStarted = false;
  auto endItem = [&](bool atComma) {
    if (itemStarted || atComma) numbers.push_back(NumberAtStart(item));
    item.clear();
    itemStarted = false;
  };
  for (char c : text) {
    if (c == ',') {
      endItem(true);
    } else if (c == '\n' || c == '\r') {
      endItem(false);
    } else if (c != ' ' && c != '\t') {
      item += c;
      itemStarted = true;
    }
  }
  endItem(false);
  if (numbers.size() < kEntryCount) return std::nullopt;
  return ScreenColours{Colour(numbers[kDesktopEntry]), Colour(numbers[kTitleBarEntry])};
}

std::optional<ScreenColours> ReadScreenColours(const std::filesystem::path& dir) {
  std::ifstream in(dir / std::string(kColourFileName), std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseScreenColours(text);
}

}  // namespace kindrex::ui
