// Wrapping the texts of message boxes.
#include "ui/model/message_text.h"

#include <vector>

namespace kindrex::ui {

namespace {

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    while (i + length < text.size() &&
           (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

void WrapLine(std::string_view line, std::size_t width, std::string& out) {
  const std::vector<std::string_view> chars = Characters(line);
  std::size_t start = 0;
  while (chars.size() - start > width) {
    // Break at the last blank that leaves a line of at most `width`.
    std::size_t cut = start + width;
    while (cut > start && chars[cut] != " ") --cut;
    std::size_t next = cut + 1;
    if (cut == start) {  // no blank: cut the word
      cut = start + width;
      next = cut;
    }
    std::size_t end = cut;
    while (end > start && chars[end - 1] == " ") --end;
    for (std::size_t i = start; i < end; ++i) out.append(chars[i]);
    out += '\n';
    start = next;
    while (start < chars.size() && chars[start] == " ") ++start;
  }
  for (std::size_t i = start; i < chars.size(); ++i) out.append(chars[i]);
}

}  // namespace

std::string WrapText(std::string_view text, std::size_t width) {
  if (width == 0) return std::string(text);
  std::string out;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find('\n', begin);
    WrapLine(text.substr(begin, end == std::string_view::npos ? end : end - begin), width, out);
    if (end == std::string_view::npos) break;
    out += '\n';
    begin = end + 1;
  }
  return out;
}

}  // namespace kindrex::ui
