// The character sets of GEDCOM files (UTF-8, ANSEL, ASCII, ANSI) read into
// Unicode, and Unicode written as code page 437, the character set of the
// family database. A letter that code page 437 holds is kept; a character it
// lacks is written in Latin letters (ICU's "Any-Latin; Latin-ASCII": "Ł"
// becomes "L", "—" becomes "-", "Петров" becomes "Petrov"), or as "?" when it
// has no Latin form.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kindrex {

enum class GedcomEncoding { kUtf8, kAnsel, kAscii, kAnsi };

// The encoding named by a "CHAR" value of the header ("UTF-8", "ANSEL",
// "ASCII", "ANSI", "IBMPC" ...); UTF-8 for values it does not know.
GedcomEncoding EncodingNamed(std::string_view name);

// The Unicode text of one line's bytes.
std::u32string DecodeGedcomText(std::string_view bytes, GedcomEncoding encoding);

// A control character, which no text of the database keeps: C0 but the tab
// (line ends never stand inside a line), DEL and C1.
constexpr bool IsControlCharacter(char32_t c) {
  return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F);
}
// Removes the control characters of `text`; returns how many there were.
std::size_t RemoveControlCharacters(std::u32string& text);

// What writing a text as code page 437 changed, in characters.
struct TextChanges {
  std::size_t plainForms = 0;      // Latin letters and signs written in a plainer form
  std::size_t transliterated = 0;  // characters of other scripts written in Latin letters
  std::size_t questionMarks = 0;   // characters without any Latin form, written as "?"
};

// Code page 437 text; `changes` (when given) adds up what was changed.
std::string ToCodePage437(std::u32string_view text, TextChanges* changes);

}  // namespace kindrex
