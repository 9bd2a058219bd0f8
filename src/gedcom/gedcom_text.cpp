// GEDCOM character sets, and Unicode written as code page 437.
#include "gedcom/gedcom_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <unordered_map>

namespace kindrex {
namespace {

// Code page 437, bytes 128 to 255.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,
    0xEF,   0xEE,   0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,
    0xFB,   0xF9,   0xFF,   0xD6,   0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,
    0xED,   0xF3,   0xFA,   0xF1,   0xD1,   0xAA,   0xBA,   0xBF,   0x2310, 0xAC,   0xBD,
    0xBC,   0xA1,   0xAB,   0xBB,   0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x3B1,  0xDF,   0x393,
    0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,  0x3A6,  0x398,  0x3A9,  0x3B4,  0x221E, 0x3C6,
    0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320, 0x2321, 0xF7,   0x2248, 0xB0,
    0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0};

// Windows-1252, bytes 128 to 159 (0 where the code page has no character).
constexpr std::array<char32_t, 32> kAnsiHigh = {
    0x20AC, 0,      0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
    0x2039, 0x152,  0,      0x17D,  0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0,      0x17E,  0x178};

// Plain forms of the letters and marks code page 437 lacks.
const std::unordered_map<char32_t, std::string_view>& PlainForms() {
  static const std::unordered_map<char32_t, std::string_view> kForms = {
      {0xC0, "A"},  {0xC1, "A"},   {0xC2, "A"},  {0xC3, "A"},  {0xC8, "E"},   {0xCA, "E"},
      {0xCB, "E"},  {0xCC, "I"},   {0xCD, "I"},  {0xCE, "I"},  {0xCF, "I"},   {0xD0, "D"},
      {0xD2, "O"},  {0xD3, "O"},   {0xD4, "O"},  {0xD5, "O"},  {0xD7, "x"},   {0xD8, "O"},
      {0xD9, "U"},  {0xDA, "U"},   {0xDB, "U"},  {0xDD, "Y"},  {0xDE, "Th"},  {0xE3, "a"},
      {0xF0, "d"},  {0xF5, "o"},   {0xF8, "o"},  {0xFD, "y"},  {0xFE, "th"},  {0x152, "OE"},
      {0x153, "oe"}, {0x132, "IJ"}, {0x133, "ij"}, {0x160, "S"}, {0x161, "s"}, {0x178, "Y"}, {0x17D, "Z"},  {0x17E, "z"},
      {0x141, "L"}, {0x142, "l"},  {0x110, "D"}, {0x111, "d"}, {0x131, "i"},  {0x130, "I"},
      {0x2018, "'"}, {0x2019, "'"}, {0x201A, ","}, {0x201C, "\""}, {0x201D, "\""},
      {0x201E, "\""}, {0x2013, "-"}, {0x2014, "-"}, {0x2026, "..."}, {0x2022, "*"},
      {0x2039, "<"}, {0x203A, ">"}, {0x2C6, "^"}, {0x2DC, "~"}, {0x2122, "TM"}, {0x2020, "+"},
      {0x2021, "+"}, {0x2030, "%"}, {0xA9, "(C)"}, {0xAE, "(R)"}, {0x20AC, "EUR"},
      {0x2B9, "'"}, {0x2BA, "\""}, {0x2BB, "'"}, {0x2BC, "'"}, {0x2113, "l"}, {0x1A0, "O"},
      {0x1A1, "o"}, {0x1AF, "U"}, {0x1B0, "u"}, {0xA6, "|"}, {0xA8, "\""}, {0xAD, "-"},
      {0xAF, "-"}, {0xB3, "3"}, {0xB4, "'"}, {0xB8, ","}, {0xB9, "1"}, {0xBE, "3/4"}};
  return kForms;
}

// The base letter of a Latin letter with a mark (U+0100 to U+017F), in
// pairs: capital then small, for each base in order.
char32_t LatinExtendedBase(char32_t c) {
  static const char kBases[] =
      "AaAaAa" "CcCcCcCc" "DdDd" "EeEeEeEeEe" "GgGgGgGg" "HhHh" "IiIiIiIiIi" "Ii" "Jj" "Kkk"
      "LlLlLlLlLl" "NnNnNnn" "Nn" "OoOoOo" "Oo" "RrRrRr" "SsSsSsSs" "TtTtTt" "UuUuUuUuUuUu" "Ww"
      "YyY" "ZzZzZz" "s";
  static_assert(sizeof kBases - 1 == 128, "one base letter for each of U+0100 to U+017F");
  if (c < 0x100 || c > 0x17F) return 0;
  const size_t at = c - 0x100;
  return at < sizeof kBases - 1 ? static_cast<unsigned char>(kBases[at]) : 0;
}

// A base letter and a combining mark made into one letter, when there is one.
char32_t Compose(char32_t base, char32_t mark) {
  struct Pair {
    char32_t mark;
    const char* bases;
    const char32_t* results;
  };
  static const char32_t kGrave[] = {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9};
  static const char32_t kAcute[] = {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xDD, 0xE1, 0xE9, 0xED, 0xF3,
                                    0xFA, 0xFD, 0x106, 0x107, 0x143, 0x144, 0x15A, 0x15B, 0x179,
                                    0x17A};
  static const char32_t kCircumflex[] = {0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB};
  static const char32_t kTilde[] = {0xC3, 0xD1, 0xD5, 0xE3, 0xF1, 0xF5};
  static const char32_t kDiaeresis[] = {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC,
                                        0xFF};
  static const char32_t kRing[] = {0xC5, 0xE5};
  static const char32_t kCedilla[] = {0xC7, 0xE7};
  static const Pair kPairs[] = {
      {0x300, "AEIOUaeiou", kGrave},        {0x301, "AEIOUYaeiouyCcNnSsZz", kAcute},
      {0x302, "AEIOUaeiou", kCircumflex},   {0x303, "ANOano", kTilde},
      {0x308, "AEIOUaeiouy", kDiaeresis},   {0x30A, "Aa", kRing},
      {0x327, "Cc", kCedilla}};
  for (const Pair& pair : kPairs) {
    if (pair.mark != mark || base > 0x7F) continue;
    const char* at = std::strchr(pair.bases, static_cast<char>(base));
    if (at != nullptr && base != 0) return pair.results[at - pair.bases];
  }
  return 0;
}

// ANSEL bytes 0xA1 to 0xC8.
char32_t AnselSpecial(unsigned char byte) {
  static const char32_t kSpecial[] = {
      0x141, 0xD8,  0x110, 0xDE,  0xC6,  0x152, 0x2B9, 0xB7,  0x266D, 0xAE,  0xB1,  0x1A0,
      0x1AF, 0x2BC, 0,     0x2BB, 0x142, 0xF8,  0x111, 0xFE,  0xE6,   0x153, 0x2BA, 0x131,
      0xA3,  0xF0,  0,     0x1A1, 0x1B0, 0,     0,     0xB0,  0x2113, 0x2117, 0xA9, 0x266F,
      0xBF,  0xA1,  0xDF,  0x20AC};
  if (byte < 0xA1 || byte > 0xC8) return 0;
  return kSpecial[byte - 0xA1];
}

// ANSEL combining marks 0xE0 to 0xFE, as Unicode combining marks.
char32_t AnselMark(unsigned char byte) {
  switch (byte) {
    case 0xE1: return 0x300;
    case 0xE2: return 0x301;
    case 0xE3: return 0x302;
    case 0xE4: return 0x303;
    case 0xE5: return 0x304;
    case 0xE6: return 0x306;
    case 0xE7: return 0x307;
    case 0xE8: return 0x308;
    case 0xE9: return 0x30C;
    case 0xEA: return 0x30A;
    case 0xF0: return 0x327;
    case 0xF1: return 0x328;
    case 0xF2: return 0x323;
    default: return byte >= 0xE0 ? 0x30F : 0;  // any other mark
  }
}

bool IsCombining(char32_t c) { return c >= 0x300 && c <= 0x36F; }

}  // namespace

GedcomEncoding EncodingNamed(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "ANSEL") return GedcomEncoding::kAnsel;
  if (upper == "ASCII") return GedcomEncoding::kAscii;
  if (upper == "ANSI" || upper == "WINDOWS-1252" || upper == "CP1252" || upper == "ISO-8859-1" ||
      upper == "LATIN1") {
    return GedcomEncoding::kAnsi;
  }
  return GedcomEncoding::kUtf8;
}

std::u32string DecodeGedcomText(std::string_view bytes, GedcomEncoding encoding) {
  std::u32string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      text += byte;
      continue;
    }
    switch (encoding) {
      case GedcomEncoding::kAscii:
        text += U'\uFFFD';
        break;
      case GedcomEncoding::kAnsi:
        text += byte < 0xA0 ? (kAnsiHigh[byte - 0x80] != 0 ? kAnsiHigh[byte - 0x80] : U'\uFFFD')
                            : static_cast<char32_t>(byte);
        break;
      case GedcomEncoding::kAnsel: {
        if (const char32_t special = AnselSpecial(byte)) {
          text += special;
        } else if (const char32_t mark = AnselMark(byte)) {
          // A mark comes before its letter in ANSEL, after it in Unicode.
          if (i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) < 0x80) {
            text += static_cast<unsigned char>(bytes[++i]);
          }
          text += mark;
        } else {
          text += U'\uFFFD';
        }
        break;
      }
      case GedcomEncoding::kUtf8: {
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
        char32_t c = byte & (extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F);
        bool valid = extra > 0 && i + static_cast<size_t>(extra) < bytes.size() + 0;
        for (int k = 1; valid && k <= extra; ++k) {
          if (i + static_cast<size_t>(k) >= bytes.size()) {
            valid = false;
            break;
          }
          const auto next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
          if ((next & 0xC0) != 0x80) valid = false;
          c = (c << 6) | (next & 0x3F);
        }
        if (valid) {
          text += c;
          i += static_cast<size_t>(extra);
        } else {
          text += U'\uFFFD';
        }
        break;
      }
    }
  }
  return text;
}

std::string ToCodePage437(std::u32string_view text, std::size_t* lossy) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (i + 1 < text.size() && IsCombining(text[i + 1])) {
      if (const char32_t composed = Compose(c, text[i + 1])) {
        c = composed;
        ++i;
      }
    }
    if (IsCombining(c)) {  // a mark that could not be joined to its letter
      if (lossy != nullptr) ++*lossy;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const auto found = std::find(kUpperHalf.begin(), kUpperHalf.end(), c);
    if (found != kUpperHalf.end()) {
      out += static_cast<char>(0x80 + (found - kUpperHalf.begin()));
      continue;
    }
    if (lossy != nullptr) ++*lossy;
    if (auto form = PlainForms().find(c); form != PlainForms().end()) {
      out += form->second;
    } else if (const char32_t base = LatinExtendedBase(c)) {
      out += static_cast<char>(base);
    } else {
      out += '?';
    }
    // A mark after a letter that was not composed is dropped.
    while (i + 1 < text.size() && IsCombining(text[i + 1])) ++i;
  }
  return out;
}

}  // namespace kindrex
