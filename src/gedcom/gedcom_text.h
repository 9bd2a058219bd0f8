// The character sets of GEDCOM files (UTF-8, ANSEL, ASCII, ANSI) read into
// Unicode, and Unicode written as code page 437, the character set of the
// family database. A character without an equivalent becomes its closest
// plain form ("Ł" becomes "L", "—" becomes "-"), or "?" when it has none.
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

// Code page 437 text; `lossy` counts the characters that were replaced.
std::string ToCodePage437(std::u32string_view text, std::size_t* lossy);

}  // namespace kindrex
