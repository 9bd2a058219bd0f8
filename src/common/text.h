// Text helpers over single-byte strings (PC code page 437 bytes pass through).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kindrex {

// Removes trailing blanks (character 32 only).
std::string TrimRight(std::string_view text);
// Removes leading blanks (character 32 only).
std::string TrimLeft(std::string_view text);

// The number at the start of `text`, as the settings and dialogs read numbers:
// leading blanks skipped, an optional sign, decimal digits with an optional
// fraction, conversion stopping at the first other character; rounded to the
// nearest whole number (halves away from zero). Empty or non-numeric text is 0.
// Values beyond the range of a 32-bit integer are clamped to it.
long NumberAtStart(std::string_view text);

// The lines of a text, without their line ends (LF or CR LF); a last line
// without a line end counts, an empty text has no lines.
std::vector<std::string> TextLines(std::string_view text);

// A text made safe to show on a terminal: control bytes (a lone carriage
// return and tabs included), DEL, the C1 control characters and bytes that
// are not valid UTF-8 are shown as \xNN, so that a quoted file name or line
// can never move the cursor, clear the screen or set the window title.
// Valid UTF-8 and line ends (LF, CR LF) are kept.
std::string EscapeForTerminal(std::string_view text);

// A byte of code page 437 text that a printer takes as a command and that
// no text of the data may carry to a book: below 32, other than tab, line
// feed and carriage return, and 127 (DEL).
bool IsControlByte(unsigned char c);
// `text` without its control bytes.
std::string WithoutControlBytes(std::string_view text);

// The capital of one byte of the PC code page: a to z, and the accented
// small letters; those without a capital of their own in the code page
// become the plain capital letter.
unsigned char UpperCodePage(unsigned char c);
// The text in capitals, byte by byte.
std::string ToUpperCodePage(std::string_view text);

}  // namespace kindrex
