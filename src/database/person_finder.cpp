// Finding persons of a family database by name.
#include "database/person_finder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "common/error.h"
#include "common/text.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// The plain small letters of code page 437's letters 128 to 165 ("" for signs).
constexpr const char* kFoldedUpper[] = {
    "c", "u", "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "a", "a", "e", "ae", "ae",
    "o", "o", "o", "u", "u", "y", "o", "u", "",  "",  "",  "",  "f", "a", "i", "o", "u", "n",  "n"};

// Splits at single spaces only and drops empty pieces, so "  anna  maria " gives two words while a
// tab stays inside its word.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Given names, a space, then the surname; either part alone when the other is empty, and an empty
// string when both are.
std::string FullName(const PersonListing& person) {
  if (person.givenNames.empty()) return person.surname;
  return person.surname.empty() ? person.givenNames : person.givenNames + " " + person.surname;
}

// An empty text does not count as a number, so ChoosePerson passes it on to the cross-reference
// and name search.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PersonListing ListingOf(const FamilyDatabase& database, const std::vector<std::string>& xrefs,
                        Rin rin) {
  const IndividualRecord record = database.ReadIndividual(rin);
  PersonListing person;
  person.rin = rin;
  person.givenNames = database.AssembleGivenNames(record);
  person.surname = database.ReadNameText(record.SurnameRef);
  person.birthYear = DateYear(record.BirthDate);
  person.deathYear = DateYear(record.DeathDate);
  // RIN 1 sits at index 0; a RIN past the end of the list keeps an empty cross-reference. The
  // privacy mark is not set here.
  if (rin <= xrefs.size()) person.xref = xrefs[rin - 1u];
  return person;
}

}  // namespace

std::vector<std::string> ReadXrefs(const fs::path& folder) {
  std::vector<std::string> xrefs;
  // When the file is missing the stream fails, the loop reads nothing, and the list comes back
  // empty.
  std::ifstream in(folder / std::string(kXrefFile), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    // The text before the tab is the cross-reference and the number after it is the RIN: "@I7@", a
    // tab, "7" stores "@I7@" at index 6.
    const long rin = NumberAtStart(line.substr(tab + 1));
    if (rin < 1 || rin > 65535) continue;
    // The list grows to the highest RIN seen. RINs the file skips stay empty strings, and a RIN
    // listed twice keeps its last line.
    if (xrefs.size() < static_cast<size_t>(rin)) xrefs.resize(static_cast<size_t>(rin));
    xrefs[static_cast<size_t>(rin) - 1] = line.substr(0, tab);
  }
  return xrefs;
}

std::string FoldName(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (char c : text) {
    // Works byte by byte. Capital ASCII letters become small, bytes 0x80 to 0xA5 go through
    // kFoldedUpper, where an entry can be two letters or empty, 0xE1 becomes "ss", and every other
    // byte passes through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') {
      folded += static_cast<char>(byte - 'A' + 'a');
    } else if (byte >= 0x80 && byte <= 0xA5) {
      folded += kFoldedUpper[byte - 0x80];
    } else if (byte == 0xE1) {
      folded += "ss";
    } else {
      folded += c;
    }
  }
  return folded;
}

std::vector<PersonListing> FindPersons(const FamilyDatabase& database,
                                       const std::vector<std::string>& xrefs,
                                       std::string_view query) {
  // The query is folded the same way as each name. An empty query gives no words, and all_of over
  // no words is true, so every person matches.
  const std::vector<std::string> words = Words(FoldName(query));
  std::vector<PersonListing> found;
  const unsigned count = std::min(database.IndividualCount(), 65535u);
  for (unsigned rin = 1; rin <= count; ++rin) {
    PersonListing person = ListingOf(database, xrefs, static_cast<Rin>(rin));
    const std::string name = FoldName(FullName(person));
    // Each word is a substring test on the whole folded name, so "ann" matches "joanna smith";
    // word order does not matter.
    if (std::all_of(words.begin(), words.end(), [&](const std::string& word) {
          return name.find(word) != std::string::npos;
        })) {
      found.push_back(std::move(person));
    }
  }
  return found;
}

Rin ChoosePerson(const FamilyDatabase& database, const std::vector<std::string>& xrefs,
                 std::string_view choice) {
  // Tried in turn: a RIN when all digits, then an exact cross-reference, then a name search.
  const std::string text = TrimRight(TrimLeft(choice));
  if (AllDigits(text)) {
    const long rin = NumberAtStart(text);
    // An all-digit choice that is out of range or names no record fails here; it never falls back
    // to a name search.
    if (rin < 1 || rin > 65535 || !database.HasIndividual(static_cast<Rin>(rin))) {
      throw KindrexError("The database has no person with the record number " + text + ".");
    }
    return static_cast<Rin>(rin);
  }
  const auto xref = std::find(xrefs.begin(), xrefs.end(), text);
  // The empty check keeps an empty choice from matching a gap in `xrefs`; the found index plus one
  // is the RIN.
  if (!text.empty() && xref != xrefs.end()) return static_cast<Rin>(xref - xrefs.begin() + 1);

  const std::vector<PersonListing> matches = FindPersons(database, xrefs, text);
  std::vector<PersonListing> whole;
  for (const PersonListing& person : matches) {
    // Keeps the matches whose folded words equal the choice's words in the same order, so "anna
    // smith" picks "Anna Smith" over "Anna Smithson".
    if (Words(FoldName(FullName(person))) == Words(FoldName(text))) whole.push_back(person);
  }
  const std::vector<PersonListing>& candidates = whole.empty() ? matches : whole;
  if (candidates.size() == 1) return candidates.front().rin;
  if (candidates.empty()) throw KindrexError("No person's name matches \"" + text + "\".");
  std::string message = std::to_string(candidates.size()) + " persons match \"" + text +
                        "\"; choose one by its record number:";
  // At most 20 candidates are listed, followed by "..." when there are more; the first line still
  // gives the full count.
  for (size_t i = 0; i < candidates.size() && i < 20; ++i) {
    message += "\n" + ListingLine(candidates[i]);
  }
  if (candidates.size() > 20) message += "\n...";
  throw KindrexError(message);
}

std::string ListingLine(const PersonListing& person) {
  char rin[16];
  std::snprintf(rin, sizeof rin, "%5u", static_cast<unsigned>(person.rin));
  std::string line = std::string(rin) + "  " + FullName(person);
  // A missing year leaves its side of the dash empty: "1820-" or "-1890". When both years are 0,
  // nothing is added.
  if (person.birthYear != 0 || person.deathYear != 0) {
    line += "  " + (person.birthYear != 0 ? std::to_string(person.birthYear) : std::string()) +
            "-" + (person.deathYear != 0 ? std::to_string(person.deathYear) : std::string());
  }
  if (!person.xref.empty()) line += "  " + person.xref;
  if (!person.privacy.empty()) line += "  (" + person.privacy + ")";
  return line;
}

}  // namespace kindrex
