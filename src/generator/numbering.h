// Numbering of the persons of the book: the generation words, the digit set
// of the Henry systems, and the generation that a starting number stands for.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace kindrex {

// The 61 Henry digits; the character at position p (from 1) is the digit for p.
inline constexpr std::string_view kDigitSet =
    "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The generation words "FIRST" to "FIFTIETH" (index 0 = generation 1).
const std::array<std::string_view, 50>& GenerationOrdinals();
// The heading word of a generation (1 and up). Past the fiftieth the word is
// built from the number ("51ST", "52ND", ...), so every generation keeps a
// heading of its own.
std::string GenerationWord(int generation);

// The count of characters of `number` that are Henry digits.
int CountDigits(std::string_view number);
// The word of the generation that a Henry number stands for.
std::string GenerationOfNumber(std::string_view number);

// The numbering systems, by their names in the settings.
enum class NumberingSystem {
  kRegister,          // "Registered System", "Modified Registered System"
  kHenryModified,     // "Henry, Modified"
  kHenryMormem,       // "Henry, Mormem"
  kStraight,          // "Straight Numbering"
  kRinNumber,         // "RIN Number"
  kIdNumber,          // "ID Number"
  kUnknown,
};
NumberingSystem NumberingSystemNamed(std::string_view name);

}  // namespace kindrex
