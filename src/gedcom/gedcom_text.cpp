// GEDCOM character sets, and Unicode written as code page 437.
#include "gedcom/gedcom_text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "common/transliteration.h"

namespace kindrex {
namespace {

// Code page 437, bytes 128 to 255.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,   0xEF,
    0xEE,   0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,   0xFB,   0xF9,
    0xFF,   0xD6,   0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,   0xED,   0xF3,   0xFA,
    0xF1,   0xD1,   0xAA,   0xBA,   0xBF,   0x2310, 0xAC,   0xBD,   0xBC,   0xA1,   0xAB,   0xBB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x3B1,  0xDF,   0x393,  0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,  0x3A6,  0x398,  0x3A9,  0x3B4,
    0x221E, 0x3C6,  0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320, 0x2321, 0xF7,   0x2248,
    0xB0,   0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0};

// Windows-1252, bytes 128 to 159 (0 where the code page has no character).
constexpr std::array<char32_t, 32> kAnsiHigh = {
    0x20AC, 0,      0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
    0x2039, 0x152,  0,      0x17D,  0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0,      0x17E,  0x178};

// ANSEL bytes 0xA1 to 0xC8.
char32_t AnselSpecial(unsigned char byte) {
  // The 40 entries are bytes 0xA1 to 0xC8 in order, so byte 0xA3 reads kSpecial[2]; a 0 entry
  // means no character here, and DecodeGedcomText then tries AnselMark.
  static const char32_t kSpecial[] = {0x141,  0xD8,   0x110, 0xDE,   0xC6,  0x152, 0x2B9, 0xB7,
                                      0x266D, 0xAE,   0xB1,  0x1A0,  0x1AF, 0x2BC, 0,     0x2BB,
                                      0x142,  0xF8,   0x111, 0xFE,   0xE6,  0x153, 0x2BA, 0x131,
                                      0xA3,   0xF0,   0,     0x1A1,  0x1B0, 0,     0,     0xB0,
                                      0x2113, 0x2117, 0xA9,  0x266F, 0xBF,  0xA1,  0xDF,  0x20AC};
  if (byte < 0xA1 || byte > 0xC8) return 0;
  return kSpecial[byte - 0xA1];
}

// ANSEL combining marks 0xE0 to 0xFE, as Unicode combining marks.
char32_t AnselMark(unsigned char byte) {
  // Only bytes from 0xE0 up are marks: each listed one has its own combining mark, every other
  // byte from 0xE0 gets one shared mark, and bytes below 0xE0 give 0.
  switch (byte) {
    case 0xE1:
      return 0x300;
    case 0xE2:
      return 0x301;
    case 0xE3:
      return 0x302;
    case 0xE4:
      return 0x303;
    case 0xE5:
      return 0x304;
    case 0xE6:
      return 0x306;
    case 0xE7:
      return 0x307;
    case 0xE8:
      return 0x308;
    case 0xE9:
      return 0x30C;
    case 0xEA:
      return 0x30A;
    case 0xF0:
      return 0x327;
    case 0xF1:
      return 0x328;
    case 0xF2:
      return 0x323;
    default:
      return byte >= 0xE0 ? 0x30F : 0;  // any other mark
  }
}

}  // namespace

GedcomEncoding EncodingNamed(std::string_view name) {
  // Compared in upper case, so "utf-8" or "Ansel" match too; any name not listed, "IBMPC"
  // included, is read as UTF-8.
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
  // Each byte yields at most one character, so the byte count is enough room.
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
        // Bytes from 0xA0 are their own code points; 0x80 to 0x9F go through kAnsiHigh, where a 0
        // entry, such as the one for byte 0x81, becomes U+FFFD.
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
        // The lead byte fixes how many continuation bytes follow and which of its bits count; 0x80
        // to 0xBF give -1 and are never valid. Example: C3 A9 gives extra 1, c = 0x03, then (0x03
        // << 6) | 0x29 = 0xE9.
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
          // Only the lead byte is consumed, so the bytes after it are decoded again one by one.
          text += U'\uFFFD';
        }
        break;
      }
    }
  }
  return text;
}

std::size_t RemoveControlCharacters(std::u32string& text) {
  // remove_if moves the kept characters forward in order; the tail from `kept` is what was
  // dropped, so "a\x01b\x7F" becomes "ab" and 2 is returned.
  const auto kept = std::remove_if(text.begin(), text.end(), IsControlCharacter);
  const auto removed = static_cast<std::size_t>(text.end() - kept);
  text.erase(kept, text.end());
  return removed;
}

namespace {

// The byte of code page 437 for `c`, or 0 when the code page lacks it.
unsigned char CodePageByte(char32_t c) {
  // ASCII maps to itself; otherwise the table index i stands for byte 0x80 + i, so an entry at
  // index 5 gives 0x85, and a character not in the table gives 0, as NUL does.
  if (c < 0x80) return static_cast<unsigned char>(c);
  const auto found = std::find(kUpperHalf.begin(), kUpperHalf.end(), c);
  return found == kUpperHalf.end()
             ? 0
             : static_cast<unsigned char>(0x80 + (found - kUpperHalf.begin()));
}

// A script that Latin-ASCII only simplifies: Latin, and the marks and signs
// that all scripts share.
bool IsLatinOrCommon(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(c, &status);
  // Inherited is the script of combining marks, so an accented Latin letter still counts as Latin.
  return script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
}

// Writes a run of characters that code page 437 lacks in Latin letters.
void WriteInLatin(const icu::UnicodeString& run, std::string& out, TextChanges* changes) {
  // Judged on the run as given, before ToLatinLetters changes it.
  bool otherScript = false;
  for (int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1)) {
    if (!IsLatinOrCommon(run.char32At(i))) otherScript = true;
  }
  icu::UnicodeString latin = run;
  ToLatinLetters(latin);
  std::size_t written = 0, unknown = 0;
  for (int32_t i = 0; i < latin.length(); i = latin.moveIndex32(i, 1)) {
    const UChar32 c = latin.char32At(i);
    const unsigned char byte = CodePageByte(static_cast<char32_t>(c));
    if (byte != 0 && (c >= 0x20 || c == '\t')) {
      out += static_cast<char>(byte);
      ++written;
    } else if (u_getCombiningClass(c) == 0) {
      out += '?';
      ++unknown;
    }
  }
  if (changes == nullptr) return;
  const auto count = static_cast<std::size_t>(run.countChar32());
  changes->questionMarks += unknown;
  // The whole run is counted one way: marks that were all dropped count as plain forms; once
  // anything is written, the run counts as transliterated if it held another script, else as plain
  // forms. "Петров" adds 6 to transliterated, and "Ł" written as "L" adds 1 to plainForms.
  if (written == 0) {
    if (unknown == 0) changes->plainForms += count;  // marks that were dropped
    return;
  }
  (otherScript ? changes->transliterated : changes->plainForms) += count;
}

}  // namespace

std::string ToCodePage437(std::u32string_view text, TextChanges* changes) {
  std::string out;
  out.reserve(text.size());
  // All-ASCII text is copied byte for byte without ICU.
  if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; })) {
    for (char32_t c : text) out += static_cast<char>(c);
    return out;
  }
  // Letters and their combining marks made into one character first.
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF32(
      reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  // NFC joins a letter and a following combining mark into one character where Unicode has one, so
  // the table can match it; if ICU fails, the text is used unchanged.
  if (U_SUCCESS(status)) {
    icu::UnicodeString composed = nfc->normalize(unicode, status);
    if (U_SUCCESS(status)) unicode = composed;
  }
  icu::UnicodeString run;  // characters the code page lacks, written together
  for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
    const UChar32 c = unicode.char32At(i);
    const unsigned char byte = CodePageByte(static_cast<char32_t>(c));
    // Missing characters gather into a run so that ToLatinLetters gets the run at once; NUL, whose
    // byte 0 is real, is written as is.
    if (byte == 0 && c != 0) {
      run.append(c);
      continue;
    }
    // The run is written before the character that ended it, so the output keeps the text's order.
    if (!run.isEmpty()) {
      WriteInLatin(run, out, changes);
      run.remove();
    }
    out += static_cast<char>(byte);
  }
  if (!run.isEmpty()) WriteInLatin(run, out, changes);
  return out;
}

}  // namespace kindrex
