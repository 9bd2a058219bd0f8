// Texts for message boxes, which do not wrap lines themselves.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kindrex::ui {

// `text` with its lines wrapped at blanks to at most `width` characters
// (UTF-8 sequences count as one); its own line breaks stay, and a word
// longer than a line is cut.
std::string WrapText(std::string_view text, std::size_t width);

}  // namespace kindrex::ui
