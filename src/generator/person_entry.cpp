// The first sentence of a person entry: the name in its print styles, the
// ancestry, the record annotation, the parents and the four vital events.
#include "common/text.h"
#include "generator/age_at_death.h"
#include "generator/entry_writer.h"

namespace kindrex {

std::string EntryWriter::RecordAnnotation(Rin rin, const std::string& idText) const {
  const bool withRin = options_.includeRin;
  const bool withId = options_.includeIdNumber;
  const std::string number = std::to_string(rin);
  if (withRin && withId && !idText.empty()) return "{RIN:" + number + ", ID:" + idText + "}";
  if (withRin) return "{RIN:" + number + "}";
  if (withId && !idText.empty()) return "{ID:" + idText + "}";
  return "";
}

void EntryWriter::WritePersonHeading(const CurrentPerson& person, HeadingMode mode,
                                     int marriageOrdinal) {
  const bool spouse = mode == HeadingMode::kSpouse;
  const Rin rin = person.rin;
  // The runs of a spouse's name name the spouse; the entry's own name needs no link.
  const Rin named = spouse ? rin : 0;

  // Given names.
  if (!spouse) {
    WriteText(OrBlank(person.givenNames, 5), TextStyle::kGivenName);
  } else if (!person.givenNames.empty()) {
    WriteText(person.givenNames, TextStyle::kGivenName, named);
  } else if (options_.blankSpouseNames || !person.surname.empty()) {
    WriteText("_____");
  }

  // Surname.
  if (person.surname.empty() && !spouse && options_.blankUnknownPersons) {
    WriteText(" _______");
  } else {
    WritePhrase({{" "}, {OrBlank(person.surname, 7), TextStyle::kSurname, named}});
  }

  if (!person.title.empty()) WriteText(", " + person.title);

  if (!spouse && options_.includeAncestors) {
    const std::string ancestors = TrimRight(place_.ancestors);
    if (!ancestors.empty() && !person.concealed) WriteText(", (" + ancestors + ")");
    childAncestors_ = person.givenNames + (ancestors.empty() ? "" : ", " + ancestors);
  }

  // Of a person the book keeps private it tells the name alone: not the
  // parents, who would then enter the index for that person's sake only.
  const std::string annotation =
      person.concealed ? std::string() : RecordAnnotation(rin, IdText(person.individual));
  if (!annotation.empty()) WriteText(", " + annotation);

  parentIndex_[0] = parentIndex_[1] = ParentIndexData{};
  if (!person.concealed) WriteParentsPhrase(person);

  // The parents appear in the book only inside this sentence: index them for
  // every spouse and for the book's first person.
  if (spouse || place_.number == "1") {
    std::string role;
    if (spouse) {
      role = std::string(person.individual.Sex == 'F' ? "W" : "H") +
             std::to_string(marriageOrdinal == 0 ? 1 : marriageOrdinal);
    }
    const char* kinds[2] = {"F", "M"};
    for (int i = 0; i < 2; ++i) {
      const ParentIndexData& parent = parentIndex_[i];
      if (parent.rin == 0) continue;
      Mention(parent.rin, place_.number + "=" + role + kinds[i], parent.surname, parent.givenNames,
              parent.title, parent.birthYear, parent.deathYear);
    }
  }

  if (person.concealed) return;
  WriteEvent("born", person.birthPlace, person.birthDate);
  WriteEvent("christened", person.christeningPlace, person.christeningDate);
  // The people a book keeps private returned before: they get no age.
  const std::string age =
      ageAtDeath_ ? AgeAtDeath(person.individual.BirthDate, person.individual.DeathDate) : "";
  WriteEvent("died", person.deathPlace, person.deathDate, age);
  WriteEvent("buried", person.burialPlace, person.burialDate);
}

void EntryWriter::WriteParentsPhrase(const CurrentPerson& child) {
  const bool blankParents = options_.blankParents;
  const IndividualRecord& person = child.individual;
  std::string familySurname = child.surname;
  if (person.ParentsMrin == 0 && !blankParents) return;

  Rin father = 0, mother = 0;
  if (person.ParentsMrin != 0) {
    const MarriageRecord parents = database_.ReadMarriage(person.ParentsMrin);
    // A parent the book leaves out is not named; with neither named there is no phrase.
    father = Omitted(parents.HusbandRin) ? 0 : parents.HusbandRin;
    mother = Omitted(parents.WifeRin) ? 0 : parents.WifeRin;
    if (father == 0 && mother == 0 && (parents.HusbandRin != 0 || parents.WifeRin != 0)) return;
  }
  const char* relation = person.Sex == 'M'   ? ", son of "
                         : person.Sex == 'F' ? ", daughter of "
                                             : ", child of ";
  WriteText(relation);

  auto record = [this](int which, const CurrentPerson& parent) {
    parentIndex_[which] = {parent.rin,   parent.surname,   parent.givenNames,
                           parent.title, parent.birthYear, parent.deathYear};
  };

  Rin familyRin = 0;
  if (father != 0) {
    const CurrentPerson dad = words_.LoadPerson(father);
    WriteParentName(1, dad);
    record(0, dad);
    familySurname = dad.surname;
    familyRin = father;
  } else if (blankParents) {
    WriteParentName(1, CurrentPerson{});
  }

  if (mother != 0) {
    const CurrentPerson mum = words_.LoadPerson(mother);
    const bool named = !mum.givenNames.empty() || !mum.surname.empty() || !mum.title.empty();
    if ((father != 0 || blankParents) && (named || blankParents)) {
      WriteText(" and ");
    }
    WriteParentName(2, mum);
    record(1, mum);
  } else if (blankParents) {
    WriteText(" and ");
    WriteParentName(2, CurrentPerson{});
  }

  WritePhrase({{" "}, {OrBlank(familySurname, 7), TextStyle::kSurname, familyRin}});
}

void EntryWriter::WriteParentName(int which, const CurrentPerson& parent) {
  const bool blankParents = options_.blankParents;
  const size_t blankCount = !parent.surname.empty() || blankParents ? 5 : 0;
  const std::string given = OrBlank(parent.givenNames, blankCount);
  if (!given.empty()) WriteText(given, TextStyle::kGivenName, parent.rin);
  if (which == 2) {
    if (!parent.surname.empty()) {
      WritePhrase({{" ("}, {parent.surname, TextStyle::kSurname, parent.rin}, {")"}});
    } else if (blankParents) {
      WriteText(" (_______)");
    }
  }
  if (parent.givenNames.empty() && parent.surname.empty() && !parent.title.empty()) {
    WriteText(parent.title, TextStyle::kPlain, parent.rin);
  }
}

void EntryWriter::WriteEvent(std::string_view word, std::string_view placeText,
                             std::string_view dateText, const std::string& age) {
  const std::string& preposition = words_.PlacePreposition();
  const bool dateFirst = options_.dateFirst;
  const bool blanks = options_.blankEvents;
  const std::string place = TrimLeft(placeText);
  const std::string date = TrimLeft(dateText);
  if (place.empty() && date.empty() && !blanks) {
    // Nothing to tell: writing an empty phrase would only make a period that
    // ends the text before it (", Jr.") look missing.
    return;
  }
  std::string placePart;
  if (!place.empty()) {
    placePart = " " + preposition + place;
  } else if (blanks) {
    placePart = " " + preposition + std::string(20, '_');
  }
  std::string datePart;
  if (!date.empty()) {
    datePart = " " + date;
  } else if (blanks) {
    datePart = " ____ ___ ____ ________";
  }
  const std::string separator = !place.empty() && !date.empty() ? "," : "";
  const std::string phrase =
      ", " + std::string(word) +
      (dateFirst ? datePart + separator + placePart : placePart + separator + datePart) +
      (age.empty() || date.empty() ? "" : ", aged " + age);
  WriteText(phrase);
}

}  // namespace kindrex
