// GEDCOM dates as packed dates of the family database.
#include "gedcom/gedcom_date.h"

#include <cctype>
#include <string>
#include <vector>

namespace kindrex {
namespace {

constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int MonthNumber(std::string_view word) {
  static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 0; m < 12; ++m) {
    if (word == kMonths[m]) return m + 1;
  }
  return 0;
}

// A plain date of 1 to 3 words: [[day] month] year[/yy].
std::optional<PackedDate> PlainDate(const std::vector<std::string>& words, int qualifier) {
  if (words.empty() || words.size() > 3) return std::nullopt;
  int day = 0, month = 0;
  size_t at = 0;
  if (words.size() == 3) {
    if (!AllDigits(words[0]) || words[0].size() > 2) return std::nullopt;
    day = std::stoi(words[0]);
    ++at;
  }
  if (words.size() - at == 2) {
    month = MonthNumber(words[at++]);
    if (month == 0) return std::nullopt;
  }
  std::string yearText = words[at];
  int alternate = 0;
  if (const size_t slash = yearText.find('/'); slash != std::string::npos) {
    const std::string second = yearText.substr(slash + 1);
    yearText = yearText.substr(0, slash);
    if (!AllDigits(yearText) || !AllDigits(second) || second.size() > 4) return std::nullopt;
    const int year = std::stoi(yearText);
    int full = std::stoi(second);
    if (second.size() <= 2) {
      const int modulus = second.size() == 1 ? 10 : 100;
      full = year - year % modulus + full;
      if (full <= year) full += modulus;
    }
    alternate = full - year;
  }
  if (!AllDigits(yearText) || yearText.size() > 4) return std::nullopt;
  const int year = std::stoi(yearText);
  if (year < 1 || year > 4095 || day > 31 || (day != 0 && month == 0) || alternate < 0 ||
      alternate > 255) {
    return std::nullopt;
  }
  return MakeDate(year, month, day, qualifier, alternate);
}

}  // namespace

std::optional<PackedDate> ParseGedcomDate(std::string_view text) {
  std::string cleaned;
  // Calendar escapes (@#DGREGORIAN@, @#DJULIAN@) and phrases in parentheses
  // carry nothing a packed date can hold.
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == '#') {
      const size_t close = text.find('@', i + 2);
      if (close == std::string_view::npos) return std::nullopt;
      i = close;
      continue;
    }
    if (text[i] == '(') ++depth;
    if (depth == 0) cleaned += text[i];
    if (text[i] == ')' && depth > 0) --depth;
  }
  std::vector<std::string> words = Words(cleaned);
  if (words.empty()) return std::nullopt;

  int qualifier = kPlain;
  const std::string first = words.front();
  if (first == "ABT" || first == "CAL" || first == "EST" || first == "ABOUT") {
    qualifier = kAbout;
  } else if (first == "BEF" || first == "BEFORE" || first == "TO") {
    qualifier = kBefore;
  } else if (first == "AFT" || first == "AFTER") {
    qualifier = kAfter;
  } else if (first == "BET") {
    qualifier = kAbout;
  }
  if (qualifier != kPlain || first == "FROM" || first == "INT") words.erase(words.begin());
  // "BET x AND y" and "FROM x TO y": the first date.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "AND" || words[i] == "TO") {
      words.resize(i);
      break;
    }
  }
  return PlainDate(words, qualifier);
}

}  // namespace kindrex
