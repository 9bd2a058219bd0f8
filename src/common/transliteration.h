// Text of any script in plain Latin letters, through ICU's "Any-Latin;
// Latin-ASCII" ("Ł" becomes "L", "—" becomes "-", "Петров" becomes
// "Petrov"): for the family database's code page, and for a terminal that
// shows no more than ASCII.
#pragma once
#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace kindrex {

// Rewrites `text` in Latin letters; characters without a Latin form stay.
void ToLatinLetters(icu::UnicodeString& text);

// UTF-8 `text` as ASCII: Latin letters without their accents, other scripts
// in Latin letters, the few signs the windows use in a plain form ("▸" as
// ">", "√" as "*"), and "?" for anything else.
std::string PlainAscii(std::string_view text);

}  // namespace kindrex
