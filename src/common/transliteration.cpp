// Text in plain Latin letters.
#include "common/transliteration.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>

#include <array>
#include <utility>

namespace kindrex {
namespace {

// The one transliterator of the process; ICU builds it once, slowly.
const icu::Transliterator* LatinTransliterator() {
  // A function-local static is built once, even with several threads. When ICU fails, null is kept
  // and creation is never tried again.
  static const icu::Transliterator* const kLatin = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::Transliterator* made =
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status);
    return U_SUCCESS(status) ? made : nullptr;
  }();
  return kLatin;
}

// Signs of the windows that ICU leaves as they are.
constexpr std::array<std::pair<UChar32, char>, 4> kPlainSigns = {
    {{0x25B8, '>'}, {0x25BC, 'v'}, {0x221A, '*'}, {0x2022, '*'}}};

}  // namespace

void ToLatinLetters(icu::UnicodeString& text) {
  // Without a transliterator the text is left as it was, and PlainAscii then turns its non-ASCII
  // characters into '?'.
  if (const icu::Transliterator* transliterator = LatinTransliterator()) {
    transliterator->transliterate(text);
  }
}

std::string PlainAscii(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The signs are swapped before transliteration, so only plain ASCII reaches ICU for them.
  for (const auto& [sign, plain] : kPlainSigns) {
    unicode.findAndReplace(icu::UnicodeString(sign), icu::UnicodeString(static_cast<UChar>(plain)));
  }
  ToLatinLetters(unicode);
  std::string ascii;
  for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
    const UChar32 c = unicode.char32At(i);
    if (c < 0x80) {
      ascii += static_cast<char>(c);
    } else if (u_getCombiningClass(c) == 0) {
      ascii += '?';
    }
  }
  return ascii;
}

}  // namespace kindrex
