// Code page 437 and UTF-8.
#include "common/cp437.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kindrex {
namespace {

// Bytes 0 to 31: blank, then the graphic forms of the PC screen.
constexpr std::array<char32_t, 32> kLow = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Bytes 128 to 255.
constexpr std::array<char32_t, 128> kHigh = {
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// The graphic forms of bytes 1 to 31 and 127 in printable ASCII: those bytes
// are printer commands, so the forms never become them.
constexpr std::array<std::pair<char32_t, std::string_view>, 32> kControlGlyphPlainForms = {{
    {U'\u263A', ":)"},   {U'\u263B', ":)"}, {U'\u2665', "*"},   {U'\u2666', "*"},
    {U'\u2663', "*"},    {U'\u2660', "*"},  {U'\u2022', "*"},   {U'\u25D8', "*"},
    {U'\u25CB', "o"},    {U'\u25D9', "*"},  {U'\u2642', "(m)"}, {U'\u2640', "(f)"},
    {U'\u266A', "*"},    {U'\u266B', "*"},  {U'\u263C', "*"},   {U'\u25BA', ">"},
    {U'\u25C4', "<"},    {U'\u2195', "|"},  {U'\u203C', "!!"},  {U'\u00B6', "Par."},
    {U'\u00A7', "Sec."}, {U'\u25AC', "-"},  {U'\u21A8', "|"},   {U'\u2191', "^"},
    {U'\u2193', "v"},    {U'\u2192', "->"}, {U'\u2190', "<-"},  {U'\u221F', "L"},
    {U'\u2194', "<->"},  {U'\u25B2', "^"},  {U'\u25BC', "v"},   {U'\u2302', "^"},
}};

// The byte of each code point that the code page holds above 127.
const std::unordered_map<char32_t, unsigned char>& HighBytes() {
  // The map is built once, on first use, by reversing kHigh: the entry at index i gets byte 128 +
  // i.
  static const std::unordered_map<char32_t, unsigned char> kMap = [] {
    std::unordered_map<char32_t, unsigned char> map;
    for (unsigned i = 0; i < kHigh.size(); ++i) {
      map.emplace(kHigh[i], static_cast<unsigned char>(128 + i));
    }
    return map;
  }();
  return kMap;
}

// C0 (tab and line ends included), DEL and C1.
bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The number of bytes depends on the range: one below 0x80, two below 0x800, three below 0x10000,
// four otherwise. For example, U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Bytes below 32, and 127, give their screen glyphs rather than control characters. Bytes 32 to
// 126 stay as ASCII, and bytes 128 to 255 index kHigh from 0.
char32_t Cp437CodePoint(unsigned char byte) {
  if (byte < 32) return kLow[byte];
  if (byte == 127) return U'\u2302';
  if (byte < 128) return byte;
  return kHigh[byte - 128];
}

// Every byte maps to a code point, so no input fails. The reserve is only a lower bound, since a
// byte above 127 takes two or three UTF-8 bytes.
std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp437CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The lead byte sets the length and supplies the first payload bits. A stray continuation byte
    // (10xxxxxx), or a lead of 0xF8 or above, leaves length at 0 and so is invalid.
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      c = lead & 0x1F;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0F;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      c = lead & 0x07;
      minimum = 0x10000;
    }
    // A sequence cut short by the end of the text is invalid as well.
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        c = (c << 6) | (next & 0x3F);
      }
    }
    // Overlong forms, values above U+10FFFF and surrogates are refused. For example, C0 80 decodes
    // to 0, which is below the two-byte minimum of 0x80.
    if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (!valid) {
      out += U'\uFFFD';
      // A bad sequence gives one U+FFFD and moves on by a single byte, so the next byte is tried
      // as a new lead. E2 41 at the end of the text gives U+FFFD, then A.
      ++i;
      continue;
    }
    out += c;
    i += static_cast<size_t>(length);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  // Code points are encoded as they come, with no range or surrogate check here.
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::string_view ControlGlyphPlainForm(char32_t c) {
  // This is a linear search over the 32 pairs; an empty view means `c` has no plain form.
  for (const auto& [glyph, plain] : kControlGlyphPlainForms) {
    if (glyph == c) return plain;
  }
  return {};
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : DecodeUtf8(text)) {
    // Tab, line feed and carriage return each become a space, so the text stays on one line.
    if (c == U'\t' || c == U'\n' || c == U'\r') {
      out += ' ';
    } else if (IsControlCharacter(c)) {
      continue;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const std::string_view plain = ControlGlyphPlainForm(c); !plain.empty()) {
      out += plain;
    } else {
      const auto& map = HighBytes();
      const auto found = map.find(c);
      // Any code point that the code page lacks becomes '?'. This includes U+FFFD from bad UTF-8,
      // which kHigh does not hold.
      out += found == map.end() ? '?' : static_cast<char>(found->second);
    }
  }
  return out;
}

}  // namespace kindrex
