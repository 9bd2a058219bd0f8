// How the book dresses the words of the database.
#include "generator/book_words.h"

#include "common/error.h"
#include "common/files.h"

namespace kindrex {
namespace {

unsigned char UpperCodePage(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x81: return 0x9A;  // u umlaut
    case 0x82: return 0x90;  // e acute
    case 0x84: return 0x8E;  // a umlaut
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    case 0x91: return 0x92;  // ae
    case 0x94: return 0x99;  // o umlaut
    case 0xA4: return 0xA5;  // n tilde
    case 0x83: case 0x85: case 0xA0: return 'A';
    case 0x88: case 0x89: case 0x8A: return 'E';
    case 0x8B: case 0x8C: case 0x8D: case 0xA1: return 'I';
    case 0x93: case 0x95: case 0xA2: return 'O';
    case 0x96: case 0x97: case 0xA3: return 'U';
    case 0x98: return 'Y';
    default: return c;
  }
}

std::vector<std::string> ReadList(const std::filesystem::path& dir, std::string_view name) {
  auto path = FindFileNoCase(dir, name);
  if (!path) {
    throw KindrexError("The abbreviation list " + std::string(name) + " is missing in " +
                       dir.string() + ". Run 'kindrex setup' to create it.");
  }
  const std::string bytes = ReadWholeFile(*path, "the abbreviation list");
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string ToUpperCodePage(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCodePage(static_cast<unsigned char>(c)));
  return out;
}

std::string AbbreviateWord(const std::vector<std::string>& list, const std::string& word) {
  if (word.empty()) return word;
  for (const std::string& entry : list) {
    if (entry.find(word) == std::string::npos) continue;
    const size_t comma = entry.find(',');
    return comma == std::string::npos ? entry : entry.substr(comma + 1);
  }
  return word;
}

void BookWords::SetUpBookWords() {
  if (settings_.Number("SpellOutDatePrefix=") != 0) {
    qualifierWords_ = {"Before", "About", "", "After"};
  } else {
    qualifierWords_ = {"Bef", "Abt", "", "Aft"};
  }
}

void BookWords::LoadAbbreviationLists(const std::filesystem::path& dir) {
  titleList_ = ReadList(dir, "Title.Ini");
  locationList_ = ReadList(dir, "Location.Ini");
}

std::pair<std::string, std::string> BookWords::EventText(const PackedDate& date,
                                                         const PlaceRefs& place) const {
  std::string dateText = DecodeDate(date, qualifierWords_, monthNames_);
  std::string placeText;
  if (settings_.Number("AbbreviateThird&FourthFields=") != 0) {
    placeText = database_.AssemblePlace(
        place, [this](const std::string& word) { return AbbreviateWord(locationList_, word); });
  } else {
    placeText = database_.AssemblePlace(place);
  }
  return {std::move(dateText), std::move(placeText)};
}

CurrentPerson BookWords::LoadPerson(Rin rin) const {
  CurrentPerson person;
  person.rin = rin;
  person.individual = database_.ReadIndividual(rin);
  const IndividualRecord& ind = person.individual;
  person.givenNames = database_.AssembleGivenNames(ind);
  if (ind.SurnameRef != 0) person.surname = database_.ReadNameText(ind.SurnameRef);
  if (settings_.Number("CapitalizeSurname=") != 0) person.surname = ToUpperCodePage(person.surname);
  if (ind.TitleRef != 0) person.title = database_.ReadNameText(ind.TitleRef);
  if (settings_.Number("AbbreviateTitleField=") != 0 && !person.title.empty()) {
    person.title = AbbreviateWord(titleList_, person.title);
  }
  person.birthYear = DateYear(ind.BirthDate);
  std::tie(person.birthDate, person.birthPlace) = EventText(ind.BirthDate, ind.BirthPlace);
  std::tie(person.christeningDate, person.christeningPlace) =
      EventText(ind.ChristeningDate, ind.ChristeningPlace);
  person.deathYear = DateYear(ind.DeathDate);
  std::tie(person.deathDate, person.deathPlace) = EventText(ind.DeathDate, ind.DeathPlace);
  std::tie(person.burialDate, person.burialPlace) = EventText(ind.BurialDate, ind.BurialPlace);
  return person;
}

std::string BookWords::PlacePreposition() const {
  switch (settings_.Number("Preposition=")) {
    case 5: return "in ";
    case 6: return "at ";
    default: return "";
  }
}

}  // namespace kindrex

namespace kindrex {
std::string IdText(const IndividualRecord& individual) {
  const std::string_view field(individual.IdNumber.data(), individual.IdNumber.size());
  const size_t nul = field.find('\0');
  if (nul != std::string_view::npos) return std::string(field.substr(0, nul));
  std::string text(field);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace kindrex
