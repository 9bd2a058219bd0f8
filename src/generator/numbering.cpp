// Numbering of the persons of the book.
#include "generator/numbering.h"

#include "common/text.h"

namespace kindrex {

// Built once, on the first call. Index 0 is generation 1.
const std::array<std::string_view, 50>& GenerationOrdinals() {
  static const std::array<std::string_view, 50> kWords = {
      "FIRST",        "SECOND",         "THIRD",         "FOURTH",        "FIFTH",
      "SIXTH",        "SEVENTH",        "EIGHTH",        "NINTH",         "TENTH",
      "ELEVENTH",     "TWELFTH",        "THIRTEENTH",    "FOURTEENTH",    "FIFTEENTH",
      "SIXTEENTH",    "SEVENTEENTH",    "EIGHTEENTH",    "NINETEENTH",    "TWENTIETH",
      "TWENTY-FIRST", "TWENTY-SECOND",  "TWENTY-THIRD",  "TWENTY-FOURTH", "TWENTY-FIFTH",
      "TWENTY-SIXTH", "TWENTY-SEVENTH", "TWENTY-EIGHTH", "TWENTY-NINETH", "THIRTIETH",
      "THIRTY-FIRST", "THIRTY-SECOND",  "THIRTY-THIRD",  "THIRTY-FOURTH", "THIRTY-FIFTH",
      "THIRTY-SIXTH", "THIRTY-SEVENTH", "THIRTY-EIGHTH", "THIRTY-NINETH", "FORTIETH",
      "FORTY-FIRST",  "FORTY-SECOND",   "FORTY-THIRD",   "FORTY-FOURTH",  "FORTY-FIFTH",
      "FORTY-SIXTH",  "FORTY-SEVENTH",  "FORTY-EIGHTH",  "FORTY-NINETH",  "FIFTIETH"};
  return kWords;
}

// Values below 1 count as 1. Past 50 the suffix follows English ordinals: 101 gives "101ST", 111
// and 112 give "111TH" and "112TH" because their last two digits are 11 to 13, and 122 gives
// "122ND".
std::string GenerationWord(int generation) {
  if (generation < 1) generation = 1;
  if (generation <= 50) return std::string(GenerationOrdinals()[generation - 1]);
  const int lastTwo = generation % 100;
  const char* suffix = "TH";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (generation % 10) {
      case 1:
        suffix = "ST";
        break;
      case 2:
        suffix = "ND";
        break;
      case 3:
        suffix = "RD";
        break;
      default:
        break;
    }
  }
  return std::to_string(generation) + suffix;
}

namespace {
// The end of the brace group that starts at `open`, or npos when unbalanced.
size_t GroupEnd(std::string_view number, size_t open) {
  // Counts nesting, so in "{21={62}}" the inner closing brace does not end the group that opens at
  // 0.
  int depth = 0;
  for (size_t i = open; i < number.size(); ++i) {
    if (number[i] == '{') ++depth;
    if (number[i] == '}' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// The bracket pairs that mark the children of a parent's 2nd to 20th marriage.
struct Brackets {
  const char* open;
  const char* close;
};
// Indexed by the marriage's count. Entries 0 and 1 are empty because a first marriage is not
// marked. For a third marriage, the last digit "2" becomes "[2]".
constexpr Brackets kMarriageBrackets[21] = {
    {"", ""},   {"", ""},   {"(", ")"},  {"[", "]"},   {"{", "}"}, {"<", ">"}, {":", ":"},
    {"|", "|"}, {"`", "'"}, {"\\", "/"}, {"\"", "\""}, {"!", "!"}, {"#", "#"}, {"%", "%"},
    {"&", "&"}, {"*", "*"}, {"^", "^"},  {"~", "~"},   {"$", "$"}, {"?", "?"}, {"@", "@"}};
}  // namespace

// Each balanced brace group counts once. Any other byte counts only when it is in kDigitSet, so
// marks and marriage brackets are skipped: "12{62}(3)" counts 4.
int CountDigits(std::string_view number) {
  int count = 0;
  for (size_t i = 0; i < number.size(); ++i) {
    if (number[i] == '{') {
      const size_t end = GroupEnd(number, i);
      if (end != std::string_view::npos) {
        ++count;
        i = end;
        continue;
      }
    }
    if (kDigitSet.find(number[i]) != std::string_view::npos) ++count;
  }
  return count;
}

std::string GenerationOfNumber(std::string_view number) {
  return GenerationWord(CountDigits(number));
}

std::string MarkThirdGeneration(std::string_view number) {
  std::string marked(number);
  // "123" becomes "123-", while "1234" stays as it is.
  if (CountDigits(number) % 3 == 0) marked += '-';
  return marked;
}

std::string RomanNumeral(int n) {
  static const char* kNumerals[50] = {
      "i",    "ii",    "iii",    "iv",    "v",    "vi",    "vii",    "viii",    "ix",    "x",
      "xi",   "xii",   "xiii",   "xiv",   "xv",   "xvi",   "xvii",   "xviii",   "xix",   "xx",
      "xxi",  "xxii",  "xxiii",  "xxiv",  "xxv",  "xxvi",  "xxvii",  "xxviii",  "xxix",  "xxx",
      "xxxi", "xxxii", "xxxiii", "xxxiv", "xxxv", "xxxvi", "xxxvii", "xxxviii", "xxxix", "xl",
      "xli",  "xlii",  "xliii",  "xliv",  "xlv",  "xlvi",  "xlvii",  "xlviii",  "xlix",  "l"};
  // Outside 1 to 50 the numeral is empty, so the result is nine blanks.
  const std::string numeral = n >= 1 && n <= 50 ? kNumerals[n - 1] : "";
  return std::string(9 - numeral.size(), ' ') + numeral;
}

Numbering::Numbering(NumberingSystem system, std::string startNumber, bool separatorOn,
                     char separator)
    : system_(system),
      startNumber_(std::move(startNumber)),
      separatorOn_(separatorOn),
      separator_(separator) {}

// Positions 1 to 61 give one character. Position 62 gives "{62}", and 0 or less is also put in
// braces.
std::string Numbering::HenryDigit(long p) {
  if (p >= 1 && p <= static_cast<long>(kDigitSet.size())) {
    return std::string(1, kDigitSet[static_cast<size_t>(p - 1)]);
  }
  return "{" + std::to_string(p) + "}";
}

// Non-Henry systems use the parent number as is. Otherwise a trailing "-" mark is taken off and
// the last digit is split from the rest. In the Mormem system the last digit is then wrapped in
// the brackets of the marriage. For example, parent "12-" in its third marriage gives "1[2]",
// followed by the separator when it is on.
std::string Numbering::FormatParentNumber(std::string_view parentNumber, int marriage) const {
  const bool henry =
      system_ == NumberingSystem::kHenryModified || system_ == NumberingSystem::kHenryMormem;
  if (!henry) return std::string(parentNumber);

  std::string_view number = parentNumber;
  const bool marked = !number.empty() && number.back() == '-';
  if (marked) number.remove_suffix(1);
  // The last digit may be a brace group standing for one digit.
  size_t lastStart = number.empty() ? 0 : number.size() - 1;
  if (!number.empty() && number.back() == '}') {
    // Searches the opening braces from the right for the one whose group closes at the end. This
    // way a nested group such as "{21={62}}" is taken whole.
    for (size_t open = number.rfind('{'); open != std::string_view::npos;
         open = open == 0 ? std::string_view::npos : number.rfind('{', open - 1)) {
      if (GroupEnd(number, open) == number.size() - 1) {
        lastStart = open;
        break;
      }
    }
  }
  const std::string head(number.substr(0, lastStart));
  const std::string last(number.substr(lastStart));

  std::string prefix;
  // The modified system tells marriages apart by the digit itself, which keeps counting through
  // later marriages.
  if (system_ == NumberingSystem::kHenryModified || marriage <= 1) {
    prefix = head + last;
  } else if (marriage <= 20) {
    prefix = head + kMarriageBrackets[marriage].open + last + kMarriageBrackets[marriage].close;
  } else {
    // Past the twentieth marriage: the marriage's number in braces.
    prefix = head + "{" + std::to_string(marriage) + "=" + last + "}";
  }
  if (marked && separatorOn_) prefix += separator_;
  return prefix;
}

// The register and straight systems number every child of the run from one counter, added to
// NumberAtStart(startNumber_). The register label pads that number to five places and adds the
// roman numeral of k. The other systems build the number from the prefix, the RIN or the ID, and
// show it unchanged.
Numbering::ChildNumbers Numbering::ChildNumber(std::string_view prefix, int k, Rin rin,
                                               int listedBefore, std::string_view annotation) {
  ChildNumbers numbers;
  switch (system_) {
    case NumberingSystem::kRegister:
    case NumberingSystem::kStraight: {
      ++childCounter_;
      const long long n = NumberAtStart(startNumber_) + childCounter_;
      numbers.stored = " " + std::to_string(n);
      if (system_ == NumberingSystem::kRegister) {
        std::string count = std::to_string(n);
        if (count.size() < 5) count.insert(0, 5 - count.size(), ' ');
        numbers.label = count + RomanNumeral(k);
      } else {
        numbers.label = numbers.stored;
      }
      return numbers;
    }
    case NumberingSystem::kHenryModified:
      // With three children listed from the first marriage, the first child of the second marriage
      // has k 1 and gets digit "4".
      numbers.stored = std::string(prefix) + HenryDigit(k + listedBefore);
      break;
    case NumberingSystem::kHenryMormem:
      // Restarts at 1 for each marriage. The brackets in the prefix tell the marriages apart.
      numbers.stored = std::string(prefix) + HenryDigit(k);
      break;
    case NumberingSystem::kRinNumber:
      numbers.stored = std::to_string(rin);
      break;
    case NumberingSystem::kIdNumber: {
      // From the annotation "{ID:A17}" the number is "A17". Without "ID:" the number stays empty,
      // as it does for an unknown system.
      const size_t id = annotation.find("ID:");
      if (id != std::string_view::npos) {
        std::string_view text = annotation.substr(id + 3);
        if (!text.empty() && text.back() == '}') text.remove_suffix(1);
        numbers.stored = std::string(text);
      }
      break;
    }
    case NumberingSystem::kUnknown:
      break;
  }
  numbers.label = numbers.stored;
  return numbers;
}

}  // namespace kindrex
