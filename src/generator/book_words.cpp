// How the book dresses the words of the database.
#include "generator/book_words.h"

#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "generator/book_privacy.h"

namespace kindrex {
namespace {

// Looks the list up in `dir` by name regardless of case, throws with a hint to run setup when it
// is not there, and makes each text line of the file one entry.
std::vector<std::string> ReadList(const std::filesystem::path& dir, std::string_view name) {
  auto path = FindFileNoCase(dir, name);
  if (!path) {
    throw KindrexError("The abbreviation list " + std::string(name) + " is missing in " +
                       dir.string() + ". Run 'kindrex setup' to create it.");
  }
  return TextLines(ReadWholeFile(*path, "the abbreviation list"));
}

}  // namespace

// Entries are tried in list order, and the first one that contains the word anywhere wins, even as
// part of a longer word. The text after its first comma is returned, or the whole entry when it
// has no comma. Example: "Doctor" against "Doctor,Dr." gives "Dr.", and against "Doctor" alone
// gives "Doctor". An empty list returns the word unchanged.
std::string AbbreviateWord(const std::vector<std::string>& list, const std::string& word) {
  // Without this, find("") would match position 0 of the first entry, so an empty word would come
  // back as that entry's short form.
  if (word.empty()) return word;
  for (const std::string& entry : list) {
    if (entry.find(word) == std::string::npos) continue;
    const size_t comma = entry.find(',');
    return comma == std::string::npos ? entry : entry.substr(comma + 1);
  }
  return word;
}

BookWords::BookWords(const BookOptions& options, const FamilyDatabase& database)
    : options_(options), database_(database) {
  // Only the abbreviated defaults are replaced; the third slot stays empty in both sets.
  if (options_.spellOutDatePrefix) qualifierWords_ = {"Before", "About", "", "After"};
}

// Until this is called both lists are empty, so titles and places pass through AbbreviateWord
// unchanged.
void BookWords::LoadAbbreviationLists(const std::filesystem::path& dir) {
  titleList_ = ReadList(dir, "Title.Ini");
  locationList_ = ReadList(dir, "Location.Ini");
}

std::pair<std::string, std::string> BookWords::EventText(const PackedDate& date,
                                                         const PlaceRefs& place) const {
  std::string dateText = DecodeDate(date, qualifierWords_, monthNames_);
  std::string placeText;
  if (options_.abbreviatePlaces) {
    // Each word the database hands to the callback is shortened through Location.Ini.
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
  // A reference of 0 means no surname, and the surname stays empty.
  if (ind.SurnameRef != 0) person.surname = database_.ReadNameText(ind.SurnameRef);
  if (options_.capitalizeSurname) person.surname = ToUpperCodePage(person.surname);
  if (ind.TitleRef != 0) person.title = database_.ReadNameText(ind.TitleRef);
  if (options_.abbreviateTitle && !person.title.empty()) {
    person.title = AbbreviateWord(titleList_, person.title);
  }
  person.birthYear = DateYear(ind.BirthDate);
  std::tie(person.birthDate, person.birthPlace) = EventText(ind.BirthDate, ind.BirthPlace);
  std::tie(person.christeningDate, person.christeningPlace) =
      EventText(ind.ChristeningDate, ind.ChristeningPlace);
  person.deathYear = DateYear(ind.DeathDate);
  std::tie(person.deathDate, person.deathPlace) = EventText(ind.DeathDate, ind.DeathPlace);
  std::tie(person.burialDate, person.burialPlace) = EventText(ind.BurialDate, ind.BurialPlace);
  // Privacy is applied after all texts are built, so the record and names stay. Dates and places
  // are emptied and the years set to 0. The surname is kept even when "Living" replaces the given
  // names and the title.
  if (privacy_ != nullptr && privacy_->IsConcealed(rin)) {
    person.concealed = true;
    for (std::string* text :
         {&person.birthDate, &person.birthPlace, &person.christeningDate, &person.christeningPlace,
          &person.deathDate, &person.deathPlace, &person.burialDate, &person.burialPlace}) {
      text->clear();
    }
    person.birthYear = person.deathYear = 0;
    if (privacy_->ShowsLivingWord()) {
      person.givenNames = "Living";
      person.title.clear();
    }
  }
  return person;
}

}  // namespace kindrex

namespace kindrex {
// The field has a fixed size. "AB12\0  " gives "AB12" through the NUL branch, and "AB12  " gives
// "AB12" by trimming. Trailing blanks are trimmed only when the field holds no NUL.
std::string IdText(const IndividualRecord& individual) {
  const std::string_view field(individual.IdNumber.data(), individual.IdNumber.size());
  const size_t nul = field.find('\0');
  if (nul != std::string_view::npos) return std::string(field.substr(0, nul));
  std::string text(field);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
std::string OrBlank(std::string_view text, std::size_t count) {
  return text.empty() ? std::string(count, '_') : std::string(text);
}

}  // namespace kindrex
