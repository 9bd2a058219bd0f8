// Code page 437 and UTF-8. Names, places, notes and tags are single-byte text
// of the PC code page; they are converted only where they meet the terminal.
#pragma once
#include <string>
#include <string_view>

namespace kindrex {

// The Unicode code point that code page 437 shows for `byte`. Bytes 1 to 31
// and 127 are given their graphic forms (smiley, hearts, arrows ... house),
// as the PC screen shows them; byte 0 shows as a blank.
char32_t Cp437CodePoint(unsigned char byte);

// Code page 437 text as UTF-8, byte by byte through Cp437CodePoint.
std::string Cp437ToUtf8(std::string_view text);

// UTF-8 text as code page 437, for text that is data (names, places, notes,
// tags, the values of the settings): printable ASCII stays as it is, and a
// character that the code page holds above 127 becomes its byte. The result
// never holds a byte below 32 or 127, which a printer takes as a command:
// tabs and line ends become blanks, the other control characters (C0, DEL,
// C1) are left out, and the graphic forms that the code page shows for
// bytes 1 to 31 and 127 become their plain forms (ControlGlyphPlainForm). Any
// other character, and any malformed UTF-8 sequence, becomes '?'.
std::string Utf8ToCp437(std::string_view text);

// The plain form in printable ASCII of a character that code page 437 shows
// only at a control byte (1 to 31, 127): "(f)" for the female sign, "<-" for
// the left arrow, "*" for a bullet ... Empty for any other character.
std::string_view ControlGlyphPlainForm(char32_t c);

// Decoding and encoding of UTF-8 for the terminal side. A malformed sequence
// decodes to U+FFFD, one per offending byte.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace kindrex
