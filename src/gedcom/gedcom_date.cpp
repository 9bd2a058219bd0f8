// GEDCOM dates as packed dates of the family database.
#include "gedcom/gedcom_date.h"

#include <cctype>
#include <string>
#include <vector>

namespace kindrex {
namespace {

// Qualifier codes handed to MakeDate; ParseGedcomDate starts at kPlain and changes it only when it
// recognizes the first word.
constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;

// Splits on blanks, tabs and commas and uppercases every word, so "12 jan, 1850" gives 12, JAN and
// 1850; runs of separators give no empty words.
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

// Gives 1 for JAN through 12 for DEC, and 0 for any other word, which PlainDate takes as no date.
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
  // Three words put a day of at most two digits first; with two words left, the next must be a
  // month name; the last word is always the year.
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
  // In a double-dated year, a second part of one or two digits stands for the next year that ends
  // in those digits. For 1750/51, modulus 100 gives 1750 - 50 + 51 = 1751. For 1799/00 it gives
  // 1700, which is not after 1799, so 100 is added to give 1800; both store an alternate of 1.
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
  // Only years 1 to 4095, with a second year 0 to 255 later, are stored; anything else is no date.
  if (year < 1 || year > 4095 || day > 31 || (day != 0 && month == 0) || alternate < 0 ||
      alternate > 255) {
    return std::nullopt;
  }
  return MakeDate(year, month, day, qualifier, alternate);
}

// A calendar escape's name in words: "JULIAN" gives "Julian".
std::string CalendarName(std::string_view escapeName) {
  // Only FRENCH R needs a name of its own; every other name keeps its first letter and lowers the
  // rest, so HEBREW gives Hebrew.
  if (escapeName == "FRENCH R") return "French Republican";
  std::string name(escapeName);
  for (size_t i = 1; i < name.size(); ++i) {
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return name;
}

}  // namespace

GedcomDate ParseGedcomDate(std::string_view text) {
  GedcomDate result;
  // Calendar escapes (@#DGREGORIAN@, @#DJULIAN@) and phrases in parentheses
  // carry nothing a packed date can hold; the phrase keeps them in words.
  std::string cleaned, calendar;
  int depth = 0;
  bool phraseLeftOut = false;
  // Copies the text into the phrase and, outside parentheses, into the text to parse; an escape
  // goes into neither, and an escape with no closing @ ends the parse with no date.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == '#') {
      const size_t close = text.find('@', i + 2);
      if (close == std::string_view::npos) return result;
      std::string name(text.substr(std::min(i + 3, close), close - std::min(i + 3, close)));
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The name starts after the @#D prefix; only a calendar other than GREGORIAN is named, and a
      // named calendar makes the date inexact.
      if (name != "GREGORIAN") calendar = CalendarName(name);
      i = close;
      continue;
    }
    result.phrase += text[i];
    // Depth rises before the check and falls after it, so both parentheses and everything between
    // them stay out of the text to parse.
    if (text[i] == '(') ++depth;
    if (depth == 0) {
      cleaned += text[i];
    } else {
      phraseLeftOut = true;
    }
    if (text[i] == ')' && depth > 0) --depth;
  }
  const size_t begin = result.phrase.find_first_not_of(' ');
  result.phrase =
      begin == std::string::npos
          ? ""
          : result.phrase.substr(begin, result.phrase.find_last_not_of(' ') + 1 - begin);
  if (!calendar.empty()) result.phrase += " (" + calendar + " calendar)";

  std::vector<std::string> words = Words(cleaned);
  if (words.empty()) return result;

  int qualifier = kPlain;
  bool exact = calendar.empty() && !phraseLeftOut;
  const std::string first = words.front();
  if (first == "ABT" || first == "CAL" || first == "EST" || first == "ABOUT") {
    qualifier = kAbout;
  } else if (first == "BEF" || first == "BEFORE") {
    qualifier = kBefore;
  } else if (first == "TO") {
    qualifier = kBefore;  // the end of a period: the date was before
    exact = false;
  } else if (first == "AFT" || first == "AFTER") {
    qualifier = kAfter;
  } else if (first == "BET" || first == "FROM") {
    qualifier = kAfter;  // a range or a period is after its first date
    exact = false;
  }
  // The qualifier word, or INT, is removed before the search below, so "TO 1860" keeps its year
  // while "FROM 1850 TO 1860" is cut to 1850.
  if (qualifier != kPlain || first == "INT") words.erase(words.begin());
  // "BET x AND y" and "FROM x TO y": the first date.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "AND" || words[i] == "TO") {
      words.resize(i);
      break;
    }
  }
  result.date = PlainDate(words, qualifier);
  // A date that could not be read is never exact.
  result.exact = result.date.has_value() && exact;
  return result;
}

}  // namespace kindrex
