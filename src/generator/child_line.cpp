// The line of one child in a children list, wrapped with a hanging indent.
#include "generator/child_line.h"

#include "common/text.h"
#include "generator/book_run.h"

namespace kindrex {

ChildLinePerson BookRun::ChildLinePersonOf(Rin rin) {
  current_ = words_->LoadPerson(rin);
  const std::string preposition = words_->PlacePreposition();
  auto withPreposition = [&](const std::string& place) {
    return place.empty() ? place : preposition + place;
  };
  ChildLinePerson person;
  person.rin = rin;
  person.sex = current_.individual.Sex;
  person.givenNames = current_.givenNames;
  person.surname = current_.surname;
  person.title = current_.title;
  person.annotation = RecordAnnotation(rin, IdText(current_.individual));
  person.birthDate = current_.birthDate;
  person.christeningDate = current_.christeningDate;
  person.deathDate = current_.deathDate;
  person.burialDate = current_.burialDate;
  person.birthPlace = withPreposition(current_.birthPlace);
  person.christeningPlace = withPreposition(current_.christeningPlace);
  person.deathPlace = withPreposition(current_.deathPlace);
  person.burialPlace = withPreposition(current_.burialPlace);
  person.birthYear = current_.birthYear;
  person.deathYear = current_.deathYear;
  return person;
}

Rin BookRun::LoadChild(ChildEntry& entry, Rin rin) {
  entry.child = ChildLinePersonOf(rin);
  const IndividualRecord child = current_.individual;
  entry.Continues = child.FirstNoteRef != 0;
  if (child.FirstMarriageMrin == 0) return child.NextSiblingRin;

  const MarriageRecord marriage = database_.ReadMarriage(child.FirstMarriageMrin);
  entry.marriage = child.FirstMarriageMrin;
  if (marriage.FirstChildRin != 0) entry.Continues = true;
  Rin spouse = 0;
  if (child.Sex == 'M') {
    if (marriage.HusbandNextMrin != 0) entry.Continues = true;
    spouse = marriage.WifeRin;
  } else if (child.Sex == 'F') {
    if (marriage.WifeNextMrin != 0) entry.Continues = true;
    spouse = marriage.HusbandRin;
  }
  if (spouse != 0) entry.spouse = ChildLinePersonOf(spouse);
  return child.NextSiblingRin;
}

void BookRun::WriteChildLine(const ChildEntry& entry) {
  const ChildLinePerson& child = entry.child;
  WriteText(OrBlank(child.givenNames, 5), TextStyle::kGivenName, child.rin);
  WritePhrase({{" "}, {OrBlank(child.surname, 7), TextStyle::kSurname, child.rin}});
  WriteChildField(",", child.title);
  WriteChildField("", child.annotation);
  if (entry.Continues) {
    WriteChildField(", b", child.birthDate);
    WriteChildField(", d", child.deathDate);
  } else {
    WriteChildEvent(", b", child.birthDate, child.birthPlace);
    WriteChildEvent(", c", child.christeningDate, child.christeningPlace);
    WriteChildEvent(", d", child.deathDate, child.deathPlace);
    WriteChildEvent(", bu", child.burialDate, child.burialPlace);
  }

  const long blankSpouse = settings_.Number("BlankLineforSpouseifNotKnown=");
  const ChildLinePerson& spouse = entry.spouse;
  std::string marker = "; m";
  if (settings_.Number("IncludeMRINinBook=") != 0 && entry.marriage != 0) {
    marker += " {MRIN:" + std::to_string(entry.marriage) + "},";
  }
  bool markerWritten = true;
  if (!spouse.givenNames.empty()) {
    WriteText(marker + " ");
    WriteText(spouse.givenNames, TextStyle::kGivenName, spouse.rin);
  } else if (!spouse.surname.empty()) {
    WriteText(marker + " _____");
  } else if (blankSpouse > 0) {
    WriteText(marker + " _______");
  } else {
    markerWritten = false;
  }
  if (!spouse.surname.empty()) {
    WritePhrase({{" "}, {spouse.surname, TextStyle::kSurname, spouse.rin}});
  } else if (blankSpouse != 0) {
    WriteText(" _______");
  }
  WriteChildField(",", spouse.title);
  WriteChildField("", spouse.annotation);
  // The events of a spouse the line does not name would read as the child's.
  if (!entry.Continues && markerWritten) {
    WriteChildEvent(", b", spouse.birthDate, spouse.birthPlace);
    WriteChildEvent(", c", spouse.christeningDate, spouse.christeningPlace);
    WriteChildEvent(", d", spouse.deathDate, spouse.deathPlace);
    WriteChildEvent(", bu", spouse.burialDate, spouse.burialPlace);
  }
}

void BookRun::WriteChildField(std::string_view label, std::string_view text) {
  if (!text.empty()) {
    WriteText(std::string(label) + " ");
    WriteText(TrimLeft(text));
  } else if (settings_.Number("BlankLineifNoInfo=") > 0 && label.size() > 1) {
    WriteText(std::string(label) + " " + " ____ ___ _____ ________");
  }
}

void BookRun::WriteChildEvent(std::string_view label, std::string_view dateText,
                              std::string_view placeText) {
  const bool blanks = settings_.Number("BlankLineifNoInfo=") != 0;
  std::string date = TrimLeft(dateText);
  std::string place(placeText);
  if (blanks && place.empty()) place = std::string(15, '_');
  if (blanks && date.empty()) date = "____ ___ ____";
  if (place.empty() && date.empty()) return;
  const std::string separator = !place.empty() && !date.empty() ? ", " : "";
  const bool dateFirst = settings_.Number("UseDateFirstinsteadofPlaceFirst=") != 0;
  WriteText(std::string(label) + " " +
            (dateFirst ? date + separator + place : place + separator + date));
}

}  // namespace kindrex
