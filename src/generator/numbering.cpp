// Numbering of the persons of the book.
#include "generator/numbering.h"

namespace kindrex {

const std::array<std::string_view, 50>& GenerationOrdinals() {
  static const std::array<std::string_view, 50> kWords = {
      "FIRST",         "SECOND",        "THIRD",          "FOURTH",        "FIFTH",
      "SIXTH",         "SEVENTH",       "EIGHTH",         "NINTH",         "TENTH",
      "ELEVENTH",      "TWELFTH",       "THIRTEENTH",     "FOURTEENTH",    "FIFTEENTH",
      "SIXTEENTH",     "SEVENTEENTH",   "EIGHTEENTH",     "NINETEENTH",    "TWENTIETH",
      "TWENTY-FIRST",  "TWENTY-SECOND", "TWENTY-THIRD",   "TWENTY-FOURTH", "TWENTY-FIFTH",
      "TWENTY-SIXTH",  "TWENTY-SEVENTH", "TWENTY-EIGHTH", "TWENTY-NINETH", "THIRTIETH",
      "THIRTY-FIRST",  "THIRTY-SECOND", "THIRTY-THIRD",   "THIRTY-FOURTH", "THIRTY-FIFTH",
      "THIRTY-SIXTH",  "THIRTY-SEVENTH", "THIRTY-EIGHTH", "THIRTY-NINETH", "FORTIETH",
      "FORTY-FIRST",   "FORTY-SECOND",  "FORTY-THIRD",    "FORTY-FOURTH",  "FORTY-FIFTH",
      "FORTY-SIXTH",   "FORTY-SEVENTH", "FORTY-EIGHTH",   "FORTY-NINETH",  "FIFTIETH"};
  return kWords;
}

std::string GenerationWord(int generation) {
  if (generation < 1) generation = 1;
  if (generation <= 50) return std::string(GenerationOrdinals()[generation - 1]);
  const int lastTwo = generation % 100;
  const char* suffix = "TH";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (generation % 10) {
      case 1: suffix = "ST"; break;
      case 2: suffix = "ND"; break;
      case 3: suffix = "RD"; break;
      default: break;
    }
  }
  return std::to_string(generation) + suffix;
}

int CountDigits(std::string_view number) {
  int count = 0;
  for (char c : number) {
    if (kDigitSet.find(c) != std::string_view::npos) ++count;
  }
  return count;
}

std::string GenerationOfNumber(std::string_view number) {
  return GenerationWord(CountDigits(number));
}

NumberingSystem NumberingSystemNamed(std::string_view name) {
  if (name == "Registered System" || name == "Modified Registered System") {
    return NumberingSystem::kRegister;
  }
  if (name == "Henry, Modified") return NumberingSystem::kHenryModified;
  if (name == "Henry, Mormem") return NumberingSystem::kHenryMormem;
  if (name == "Straight Numbering") return NumberingSystem::kStraight;
  if (name == "RIN Number") return NumberingSystem::kRinNumber;
  if (name == "ID Number") return NumberingSystem::kIdNumber;
  return NumberingSystem::kUnknown;
}

}  // namespace kindrex
