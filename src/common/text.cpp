// Text helpers over single-byte strings.
#include "common/text.h"

#include <algorithm>
#include <cstdint>

namespace kindrex {

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return std::string(text.substr(start));
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

long NumberAtStart(std::string_view text) {
  // Digits beyond the 32-bit range only matter as "too large": the magnitude
  // stops growing there, so a number of any length is read without overflow.
  constexpr std::int64_t kCeiling = std::int64_t{INT32_MAX} + 1;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  std::int64_t magnitude = 0;
  bool any = false;
  for (; isDigit(i); ++i) {
    magnitude = std::min(kCeiling, magnitude * 10 + (text[i] - '0'));
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    // The first digit of the fraction decides the rounding, halves away from zero.
    if (isDigit(i)) {
      if (text[i] >= '5') magnitude = std::min(kCeiling, magnitude + 1);
      any = true;
    }
  }
  if (!any) return 0;
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<long>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

unsigned char UpperCodePage(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x81: return 0x9A;  // u umlaut
    case 0x82: return 0x90;  // e acute
    case 0x84: return 0x8E;  // a umlaut
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    case 0x91: return 0x92;  // ae
    case 0x94: return 0x99;  // o umlaut
    case 0xA4: return 0xA5;  // n tilde
    case 0x83: case 0x85: case 0xA0: return 'A';
    case 0x88: case 0x89: case 0x8A: return 'E';
    case 0x8B: case 0x8C: case 0x8D: case 0xA1: return 'I';
    case 0x93: case 0x95: case 0xA2: return 'O';
    case 0x96: case 0x97: case 0xA3: return 'U';
    case 0x98: return 'Y';
    default: return c;
  }
}

std::string ToUpperCodePage(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCodePage(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace kindrex
