// How the dialogs read the values of their section's lines.
#pragma once
#include <string>
#include <string_view>

#include "common/text.h"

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

}  // namespace kindrex::ui
