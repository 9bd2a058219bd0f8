// The colour file controlp.ini: eighteen numbered screen settings, of which
// the program applies two, the desktop's background (entry 5) and the title
// bar's background (entry 16). Colours are numbered as on the PC: 0 black,
// 1 blue ... 7 light grey, 8 dark grey ... 15 white.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace kindrex::ui {

inline constexpr std::string_view kColourFileName = "controlp.ini";

struct ScreenColours {
  std::optional<int> desktop;   // entry 5, when it is a colour (0 to 15)
  std::optional<int> titleBar;  // entry 16, likewise
};

// The two settings from the text of a colour file: numbers separated by
// commas or line ends, entry 0 first. Empty when it holds fewer than 18.
std::optional<ScreenColours> ParseScreenColours(std::string_view text);

// The colour file of `dir`; empty when it is missing, unreadable or short.
std::optional<ScreenColours> ReadScreenColours(const std::filesystem::path& dir);

}  // namespace kindrex::ui
