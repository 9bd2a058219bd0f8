// How the dialogs read the values of their section's lines.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/text.h"
#include "settings/settings.h"

namespace kindrex::ui {

// A check box value read from a line's value: its leading number when that
// is 0 (clear), 1 (checked) or 2 (greyed); any other value leaves the box
// clear, as it is designed.
inline int CheckValue(std::string_view value) {
  const long n = NumberAtStart(value);
  return n >= 0 && n <= 2 ? static_cast<int>(n) : 0;
}

// The text part of a check+text value: everything after the first ",";
// empty when there is no ",".
inline std::string TextAfterFirstComma(std::string_view value) {
  const size_t comma = value.find(',');
  return comma == std::string_view::npos ? std::string() : std::string(value.substr(comma + 1));
}

// Why `read` (a reading of the settings that a run makes, throwing
// KindrexError) refuses a section made of `lines`; none when it takes them.
template <typename Read>
std::optional<std::string> RefusalOf(const std::vector<std::string>& lines, Read read) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  try {
    read(Settings(std::move(text)));
  } catch (const KindrexError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

}  // namespace kindrex::ui
