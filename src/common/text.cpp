// Text helpers over single-byte strings.
#include "common/text.h"

#include <algorithm>
#include <cstdint>

namespace kindrex {

// Only byte 32 counts as a blank, so a trailing tab or carriage return stays: "ab \t" comes back
// unchanged.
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

// A text that ends in LF gives no empty last line: for "a\nb\n" the loop stops once start reaches
// the size, giving {"a", "b"}, while "a\n\nb" keeps its empty middle line.
std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // One carriage return before the cut is dropped, also on a last line without LF ("a\r" gives
    // "a"); a carriage return inside a line stays.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// Worked through: "  -2.5x" skips the blanks, takes the sign, reads magnitude 2, rounds up on the
// '5' and returns -3. The ceiling is one above INT32_MAX so that "-2147483648" negates to
// INT32_MIN exactly, while "3000000000" stops at the ceiling and is clamped to INT32_MAX.
long NumberAtStart(std::string_view text) {
  // Digits beyond the 32-bit range only matter as "too large": the magnitude
  // stops growing there, so a number of any length is read without overflow.
  constexpr std::int64_t kCeiling = std::int64_t{INT32_MAX} + 1;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // A sign with no digits after it ("+", "- 5") leaves `any` false and gives 0.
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
      // Only the first fraction digit is looked at: "2.49" gives 2 and "2.5" gives 3; ".7" gives
      // 1, since a fraction digit alone counts as a number.
      if (text[i] >= '5') magnitude = std::min(kCeiling, magnitude + 1);
      any = true;
    }
  }
  // Text with no digit before or right after the point, such as "abc", "." or "", lands here.
  if (!any) return 0;
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<long>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

namespace {

// The length of the valid UTF-8 sequence of a printable character at the
// start of `text`, or 0 when it is malformed or a C1 control character.
size_t PrintableUtf8Length(std::string_view text) {
  // Called only for a byte of 0x80 or more, so `text` is never empty. Leads 0x80 to 0xC1
  // (continuation bytes and overlong two-byte leads) and 0xF5 up fall into the last branch.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  char32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed, so each of its bytes is then escaped
  // on its own.
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  // Indexed by length. For example E0 80 80 decodes to 0, below 0x800, and is rejected as
  // overlong.
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < shortest[length] || codePoint > 0x10FFFF) return 0;  // overlong, too large
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;            // surrogates
  // These are U+0080 to U+009F, encoded as C2 80 to C2 9F, which some terminals act on as
  // commands.
  if (codePoint >= 0x80 && codePoint <= 0x9F) return 0;                // C1 controls
  return length;
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  // A malformed sequence advances by one byte only, so its following bytes are judged afresh. A
  // stray continuation byte fails as a lead and becomes \xNN.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A carriage return counts as a line end only when LF follows at once; a lone one, or one at
    // the very end, becomes \x0d.
    const bool lineEnd = c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    if ((c >= 0x20 && c < 0x7F) || lineEnd) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Bytes below 0x80 that got this far are control bytes and skip the UTF-8 check.
    const size_t length = c >= 0x80 ? PrintableUtf8Length(text.substr(i)) : 0;
    if (length > 0) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
    ++i;
  }
  return out;
}

bool IsControlByte(unsigned char c) {
  // Bytes of 128 and above are code page letters and signs, never control bytes here.
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

std::string WithoutControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsControlByte(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

unsigned char UpperCodePage(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x81:
      return 0x9A;  // u umlaut
    case 0x82:
      return 0x90;  // e acute
    case 0x84:
      return 0x8E;  // a umlaut
    case 0x86:
      return 0x8F;  // a ring
    case 0x87:
      return 0x80;  // c cedilla
    case 0x91:
      return 0x92;  // ae
    case 0x94:
      return 0x99;  // o umlaut
    case 0xA4:
      return 0xA5;  // n tilde
    // The code page has no capitals for these accented letters, so the accent is dropped and "â"
    // becomes plain 'A'.
    case 0x83:
    case 0x85:
    case 0xA0:
      return 'A';
    case 0x88:
    case 0x89:
    case 0x8A:
      return 'E';
    case 0x8B:
    case 0x8C:
    case 0x8D:
    case 0xA1:
      return 'I';
    case 0x93:
    case 0x95:
    case 0xA2:
      return 'O';
    case 0x96:
    case 0x97:
    case 0xA3:
      return 'U';
    case 0x98:
      return 'Y';
    default:
      return c;
  }
}

// Byte for byte, so the result always has the length of `text`.
std::string ToUpperCodePage(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCodePage(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace kindrex
