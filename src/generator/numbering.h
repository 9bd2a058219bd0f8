// Numbering of the persons of the book: the generation words, the digit set
// of the Henry systems, and the generation that a starting number stands for.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "database/records.h"
#include "settings/book_options.h"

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

// The count of Henry digits in `number`. A group in braces, such as "{62}"
// (a 62nd child) or "{21=3}" (a 21st marriage), stands for one digit.
int CountDigits(std::string_view number);
// The word of the generation that a Henry number stands for.
std::string GenerationOfNumber(std::string_view number);

// The number with "-" appended when its count of digits is a multiple of 3.
std::string MarkThirdGeneration(std::string_view number);
// The lower-case roman numeral of n (1 to 50) right-aligned in 9 characters;
// nine blanks for any other n.
std::string RomanNumeral(int n);

// The numbers of the children listed in a book run.
class Numbering {
 public:
  // `startNumber` is the number of the book's first person; the separator is
  // written after every third generation of a Henry number when it is on.
  Numbering(NumberingSystem system, std::string startNumber, bool separatorOn, char separator);

  // The prefix of the numbers of the children of one marriage of a parent.
  std::string FormatParentNumber(std::string_view parentNumber, int marriage) const;

  struct ChildNumbers {
    std::string stored;  // the child's number in the work file and the index
    std::string label;   // what the child line shows in front of the name
  };
  // The numbers of the k-th child listed for a marriage. `listedBefore` counts
  // the children of the parent's earlier marriages; `annotation` is the
  // child's record annotation, which carries the ID number.
  ChildNumbers ChildNumber(std::string_view prefix, int k, Rin rin, int listedBefore,
                           std::string_view annotation);

 private:
  // The Henry digit of position p: "1" to "z", then the position in braces.
  static std::string HenryDigit(long p);

  NumberingSystem system_;
  std::string startNumber_;
  bool separatorOn_;
  char separator_;
  long long childCounter_ = 0;  // children numbered by the register and straight systems
};

}  // namespace kindrex
