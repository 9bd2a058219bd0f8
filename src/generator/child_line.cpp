// The line of one child in a children list, wrapped with a hanging indent.
#include "generator/child_line.h"

#include "common/text.h"
#include "generator/entry_writer.h"

namespace kindrex {

// Places get the preposition only when they are not empty, so later emptiness tests on them still
// hold. A concealed person gets no annotation.
ChildLinePerson EntryWriter::ChildLinePersonOf(const CurrentPerson& current) const {
  const std::string& preposition = words_.PlacePreposition();
  auto withPreposition = [&](const std::string& place) {
    return place.empty() ? place : preposition + place;
  };
  ChildLinePerson person;
  person.rin = current.rin;
  person.sex = current.individual.Sex;
  person.givenNames = current.givenNames;
  person.surname = current.surname;
  person.title = current.title;
  person.concealed = current.concealed;
  if (!current.concealed)
    person.annotation = RecordAnnotation(current.rin, IdText(current.individual));
  person.birthDate = current.birthDate;
  person.christeningDate = current.christeningDate;
  person.deathDate = current.deathDate;
  person.burialDate = current.burialDate;
  person.birthPlace = withPreposition(current.birthPlace);
  person.christeningPlace = withPreposition(current.christeningPlace);
  person.deathPlace = withPreposition(current.deathPlace);
  person.burialPlace = withPreposition(current.burialPlace);
  person.birthYear = current.birthYear;
  person.deathYear = current.deathYear;
  return person;
}

// Returns the child's next sibling, so the caller can walk the sibling chain one call per child
// line.
Rin EntryWriter::LoadChild(ChildEntry& entry, Rin rin) const {
  const CurrentPerson current = words_.LoadPerson(rin);
  entry.child = ChildLinePersonOf(current);
  const IndividualRecord& child = current.individual;
  // Notes the book does not show give the child nothing more to tell.
  entry.Continues = HasNotesToShow(current);
  // With no first marriage, `marriage` stays 0 and the spouse stays empty.
  if (child.FirstMarriageMrin == 0) return child.NextSiblingRin;

  const MarriageRecord marriage = database_.ReadMarriage(child.FirstMarriageMrin);
  entry.marriage = child.FirstMarriageMrin;
  // The child goes on to an entry of his own when the first marriage has children, or when the
  // child has a further marriage. The further marriage is read from the husband's or the wife's
  // chain according to the child's sex.
  if (marriage.FirstChildRin != 0) entry.Continues = true;
  Rin spouse = 0;
  // With a sex other than 'M' or 'F', no spouse is picked and the line names none.
  if (child.Sex == 'M') {
    if (marriage.HusbandNextMrin != 0) entry.Continues = true;
    spouse = marriage.WifeRin;
  } else if (child.Sex == 'F') {
    if (marriage.WifeNextMrin != 0) entry.Continues = true;
    spouse = marriage.HusbandRin;
  }
  // A spouse the book leaves out sets `spouseOmitted`, and WriteChildLine then stops after the
  // child's part.
  if (spouse != 0 && Omitted(spouse)) {
    entry.spouseOmitted = true;
  } else if (spouse != 0) {
    entry.spouse = ChildLinePersonOf(words_.LoadPerson(spouse));
  }
  return child.NextSiblingRin;
}

// A concealed child gets no events. A continuing child gets birth and death dates without places,
// since the full events appear in his own entry. Any other child gets all four events with places.
void EntryWriter::WriteChildLine(const ChildEntry& entry) {
  const ChildLinePerson& child = entry.child;
  WriteText(OrBlank(child.givenNames, 5), TextStyle::kGivenName, child.rin);
  WritePhrase({{" "}, {OrBlank(child.surname, 7), TextStyle::kSurname, child.rin}});
  WriteChildField(",", child.title);
  WriteChildField("", child.annotation);
  if (child.concealed) {
    // Of a child kept private: the name, and the spouse's name.
  } else if (entry.Continues) {
    WriteChildField(", b", child.birthDate);
    WriteChildField(", d", child.deathDate);
  } else {
    WriteChildEvent(", b", child.birthDate, child.birthPlace);
    WriteChildEvent(", c", child.christeningDate, child.christeningPlace);
    WriteChildEvent(", d", child.deathDate, child.deathPlace);
    WriteChildEvent(", bu", child.burialDate, child.burialPlace);
  }

  if (entry.spouseOmitted) return;
  const ChildLinePerson& spouse = entry.spouse;
  // Example: with includeMrin and marriage 42, the marker reads "; m {MRIN:42},".
  std::string marker = "; m";
  // The record number of a private marriage is as private as its date.
  if (options_.includeMrin && entry.marriage != 0 &&
      (privacy_ == nullptr || !privacy_->IsPrivateMarriage(entry.marriage))) {
    marker += " {MRIN:" + std::to_string(entry.marriage) + "},";
  }
  // With given names, the marker and the names are written. With only a surname, five underscores
  // stand in for the given names. With neither, the marker and seven underscores are written only
  // under blankUnknownPersons, and otherwise no marker is written at all.
  bool markerWritten = true;
  if (!spouse.givenNames.empty()) {
    WriteText(marker + " ");
    WriteText(spouse.givenNames, TextStyle::kGivenName, spouse.rin);
  } else if (!spouse.surname.empty()) {
    WriteText(marker + " _____");
  } else if (options_.blankUnknownPersons) {
    WriteText(marker + " _______");
  } else {
    markerWritten = false;
  }
  if (!spouse.surname.empty()) {
    WritePhrase({{" "}, {spouse.surname, TextStyle::kSurname, spouse.rin}});
  } else if (options_.blankSpouseNames) {
    WriteText(" _______");
  }
  WriteChildField(",", spouse.title);
  // For a concealed child, the line ends after the spouse's name and title.
  if (child.concealed) return;
  WriteChildField("", spouse.annotation);
  // The events of a spouse the line does not name would read as the child's.
  if (!entry.Continues && markerWritten && !spouse.concealed) {
    WriteChildEvent(", b", spouse.birthDate, spouse.birthPlace);
    WriteChildEvent(", c", spouse.christeningDate, spouse.christeningPlace);
    WriteChildEvent(", d", spouse.deathDate, spouse.deathPlace);
    WriteChildEvent(", bu", spouse.burialDate, spouse.burialPlace);
  }
}

// Only labels longer than one character get blanks, so with the labels used here, title (",") and
// annotation ("") never get them, while ", b" and ", d" do.
void EntryWriter::WriteChildField(std::string_view label, std::string_view text) {
  if (!text.empty()) {
    WriteText(std::string(label) + " ");
    WriteText(TrimLeft(text));
  } else if (options_.blankChildFields && label.size() > 1) {
    WriteText(std::string(label) + " " + " ____ ___ _____ ________");
  }
}

// Example: date "12 Mar. 1850" and place "in York" give ", b 12 Mar. 1850, in York" with
// dateFirst, and ", b in York, 12 Mar. 1850" without it. The comma separator appears only when
// both parts are present. Under blankEvents, missing parts become underscores, so the event is
// never skipped.
void EntryWriter::WriteChildEvent(std::string_view label, std::string_view dateText,
                                  std::string_view placeText) {
  const bool blanks = options_.blankEvents;
  std::string date = TrimLeft(dateText);
  std::string place(placeText);
  if (blanks && place.empty()) place = std::string(15, '_');
  if (blanks && date.empty()) date = "____ ___ ____";
  if (place.empty() && date.empty()) return;
  const std::string separator = !place.empty() && !date.empty() ? ", " : "";
  const bool dateFirst = options_.dateFirst;
  WriteText(std::string(label) + " " +
            (dateFirst ? date + separator + place : place + separator + date));
}

}  // namespace kindrex
