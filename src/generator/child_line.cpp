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

void BookRun::WriteChildLine(const ChildEntry& entry, const std::string& label) {
  std::string typeCode = codes_.ChildTypeCode;
  childWidth_ = codes_.ChildLineWidth;
  // Condensed child lines: the small pitch with its 132 characters a line.
  if (settings_.Number("ChildPrintingCondensed=") != 0 && !codes_.codesOff) {
    typeCode = codes_.SmallPitch + codes_.EightLinesPerInch;
    childWidth_ = 132;
  }
  std::string lead = settings_.Number("ChildPrintingIndented=") != 0 ? "     " : "  ";
  size_t markPosition = 1;
  if (childWidth_ == 96) {
    lead += std::string(8, ' ');
    markPosition = 9;
  } else if (childWidth_ == 132) {
    lead += std::string(16, ' ');
    markPosition = 17;
  }
  if (entry.Continues) lead[markPosition - 1] = '+';
  childIndent_ = static_cast<int>(lead.size() + label.size() + 1);

  writer_->SetCurrentTypeCode(typeCode);
  writer_->PrintBookLine("", typeCode, "", false, false, childWidth_, false);
  writer_->PrintBookLine(lead + label + " ", typeCode, "", true, false, childWidth_, false);

  const ChildLinePerson& child = entry.child;
  writer_->AppendText("", child.givenNames, "", 5, "", codes_.ItalicOn, codes_.ItalicOff,
                      childIndent_);
  writer_->AppendText(" ", child.surname, "", 7, "", codes_.BoldOn, codes_.BoldOff, childIndent_);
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
  auto write = [this](std::string_view text, std::string_view on = "", std::string_view off = "") {
    writer_->PrintBookLine(text, on, off, false, false, childWidth_, false, childIndent_);
  };
  bool markerWritten = true;
  if (!spouse.givenNames.empty()) {
    write(marker + " ");
    write(spouse.givenNames, codes_.ItalicOn, codes_.ItalicOff);
  } else if (!spouse.surname.empty()) {
    write(marker + " _____");
  } else if (blankSpouse > 0) {
    write(marker + " _______");
  } else {
    markerWritten = false;
  }
  if (!spouse.surname.empty()) {
    write(" " + spouse.surname, codes_.BoldOn, codes_.BoldOff);
  } else if (blankSpouse != 0) {
    write(" _______");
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

void BookRun::WriteChildField(std::string_view label, std::string_view text,
                              std::string_view onCode, std::string_view offCode) {
  if (!text.empty()) {
    writer_->PrintBookLine(std::string(label) + " ", "", "", false, false, childWidth_, false,
                           childIndent_);
    writer_->PrintBookLine(TrimLeft(text), onCode, offCode, false, false, childWidth_, false,
                           childIndent_);
  } else if (settings_.Number("BlankLineifNoInfo=") > 0 && label.size() > 1) {
    writer_->PrintBookLine(std::string(label) + " " + " ____ ___ _____ ________", "", "", false,
                           false, childWidth_, false, childIndent_);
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
  writer_->PrintBookLine(std::string(label) + " " +
                             (dateFirst ? date + separator + place : place + separator + date),
                         "", "", false, false, childWidth_, false, childIndent_);
}

}  // namespace kindrex
