// The first sentence of a person entry: the name in its print styles, the
// ancestry, the record annotation, the parents and the four vital events.
#include "common/text.h"
#include "generator/book_run.h"

namespace kindrex {

std::string BookRun::RecordAnnotation(Rin rin, const std::string& idText) const {
  const bool withRin = settings_.Number("IncludeRINinBook=") != 0;
  const bool withId = settings_.Number("IncludeIDNumberinBook=") != 0;
  const std::string number = std::to_string(rin);
  if (withRin && withId && !idText.empty()) return "{RIN:" + number + ", ID:" + idText + "}";
  if (withRin) return "{RIN:" + number + "}";
  if (withId && !idText.empty()) return "{ID:" + idText + "}";
  return "";
}

void BookRun::WritePersonHeading(HeadingMode mode, Rin rin, int marriageOrdinal) {
  const bool spouse = mode == HeadingMode::kSpouse;
  // A spouse's missing given names get their blank for any nonzero value; the
  // entry's own missing surname drops its codes only for a value above 0.
  const long blankSpouseSetting = settings_.Number("BlankLineforSpouseifNotKnown=");
  const int nameIndent = settings_.Number("NumberAt=") == 10 ? 10 : 5;
  const CurrentPerson person = current_;

  // Given names.
  if (!spouse) {
    writer_->AppendText(std::string(static_cast<size_t>(nameIndent), ' '), person.givenNames, "",
                        5, "", codes_.ItalicOn, codes_.ItalicOff);
  } else if (!person.givenNames.empty()) {
    writer_->AppendText("", person.givenNames, "", 5, "", codes_.ItalicOn, codes_.ItalicOff);
  } else if (blankSpouseSetting != 0 || !person.surname.empty()) {
    writer_->PrintBookLine("_____", "", "", false, false, 80, false);
  }

  // Surname.
  if (person.surname.empty() && !spouse && blankSpouseSetting > 0) {
    writer_->PrintBookLine(" _______", "", "", false, false, 80, false);
  } else {
    writer_->AppendText(" ", person.surname, "", 7, "", codes_.BoldOn, codes_.BoldOff);
  }

  if (!person.title.empty()) writer_->AppendText(", ", person.title, "", 0, "", "", "");

  if (!spouse && settings_.Number("IncludeAncestors=") > 0) {
    const std::string ancestors = TrimRight(currentAncestors_);
    if (!ancestors.empty()) writer_->AppendText(", (", ancestors, ")", 0, "", "", "");
    childAncestors_ = person.givenNames + (ancestors.empty() ? "" : ", " + ancestors);
  }

  const std::string annotation = RecordAnnotation(rin, IdText(person.individual));
  if (!annotation.empty()) writer_->AppendText(", ", annotation, "", 0, "", "", "");

  parentIndex_[0] = parentIndex_[1] = ParentIndexData{};
  WriteParentsPhrase();

  // The parents appear in the book only inside this sentence: index them for
  // every spouse and for the book's first person.
  if (spouse || systemNumber_ == "1") {
    std::string role;
    if (spouse) {
      role = std::string(person.individual.Sex == 'F' ? "W" : "H") +
             std::to_string(marriageOrdinal == 0 ? 1 : marriageOrdinal);
    }
    const char* kinds[2] = {"F", "M"};
    for (int i = 0; i < 2; ++i) {
      const ParentIndexData& parent = parentIndex_[i];
      if (parent.rin == 0) continue;
      index_->AddIndexEntry(parent.rin, systemNumber_ + "=" + role + kinds[i], parent.surname,
                    parent.givenNames, parent.title, parent.birthYear, parent.deathYear);
    }
  }

  current_ = words_->LoadPerson(rin);
  const std::string preposition = words_->PlacePreposition();
  WriteEvent("born", preposition, current_.birthPlace, current_.birthDate);
  WriteEvent("christened", preposition, current_.christeningPlace, current_.christeningDate);
  WriteEvent("died", preposition, current_.deathPlace, current_.deathDate);
  WriteEvent("buried", preposition, current_.burialPlace, current_.burialDate);
}

void BookRun::WriteParentsPhrase() {
  const bool blankParents = settings_.Number("BlankLineforAnyParentnotKnown=") > 0;
  const IndividualRecord person = current_.individual;
  std::string familySurname = current_.surname;
  if (person.ParentsMrin == 0 && !blankParents) return;

  const char* relation = person.Sex == 'M'   ? ", son of "
                         : person.Sex == 'F' ? ", daughter of "
                                             : ", child of ";
  writer_->PrintBookLine(relation, "", "", false, false, 80, false);

  Rin father = 0, mother = 0;
  if (person.ParentsMrin != 0) {
    const MarriageRecord parents = database_.ReadMarriage(person.ParentsMrin);
    father = parents.HusbandRin;
    mother = parents.WifeRin;
  }
  auto record = [this](int which, const CurrentPerson& parent) {
    parentIndex_[which] = {parent.rin,  parent.surname,   parent.givenNames,
                           parent.title, parent.birthYear, parent.deathYear};
  };

  if (father != 0) {
    const CurrentPerson dad = words_->LoadPerson(father);
    WriteParentName(1, dad);
    record(0, dad);
    familySurname = dad.surname;
  } else if (blankParents) {
    WriteParentName(1, CurrentPerson{});
  }

  if (mother != 0) {
    const CurrentPerson mum = words_->LoadPerson(mother);
    const bool named = !mum.givenNames.empty() || !mum.surname.empty() || !mum.title.empty();
    if ((father != 0 || blankParents) && (named || blankParents)) {
      writer_->PrintBookLine(" and ", "", "", false, false, 80, false);
    }
    WriteParentName(2, mum);
    record(1, mum);
  } else if (blankParents) {
    writer_->PrintBookLine(" and ", "", "", false, false, 80, false);
    WriteParentName(2, CurrentPerson{});
  }

  writer_->AppendText(" ", familySurname, "", 7, "", codes_.BoldOn, codes_.BoldOff);
}

void BookRun::WriteParentName(int which, const CurrentPerson& parent) {
  const bool blankParents = settings_.Number("BlankLineforAnyParentnotKnown=") > 0;
  const int blankCount = !parent.surname.empty() || blankParents ? 5 : 0;
  writer_->AppendText("", parent.givenNames, "", blankCount, "", codes_.ItalicOn,
                      codes_.ItalicOff);
  if (which == 2) {
    if (!parent.surname.empty()) {
      writer_->AppendText(" (", parent.surname, ")", 0, "", codes_.BoldOn, codes_.BoldOff);
    } else if (blankParents) {
      writer_->PrintBookLine(" (_______)", "", "", false, false, 80, false);
    }
  }
  if (parent.givenNames.empty() && parent.surname.empty()) {
    writer_->AppendText("", parent.title, "", 0, "", "", "");
  }
}

void BookRun::WriteEvent(std::string_view word, std::string_view preposition,
                         std::string_view placeText, std::string_view dateText) {
  const bool dateFirst = settings_.Number("UseDateFirstinsteadofPlaceFirst=") != 0;
  const bool blanks = settings_.Number("BlankLineifNoInfo=") != 0;
  const std::string place = TrimLeft(placeText);
  const std::string date = TrimLeft(dateText);
  if (place.empty() && date.empty() && !blanks) {
    // Nothing to tell: writing an empty phrase would only make a period that
    // ends the text before it (", Jr.") look missing.
    return;
  }
  std::string placePart;
  if (!place.empty()) {
    placePart = " " + std::string(preposition) + place;
  } else if (blanks) {
    placePart = " " + std::string(preposition) + std::string(20, '_');
  }
  std::string datePart;
  if (!date.empty()) {
    datePart = " " + date;
  } else if (blanks) {
    datePart = " ____ ___ ____ ________";
  }
  const std::string separator = !place.empty() && !date.empty() ? "," : "";
  const std::string phrase = ", " + std::string(word) +
                             (dateFirst ? datePart + separator + placePart
                                        : placePart + separator + datePart);
  writer_->PrintBookLine(phrase, "", "", false, false, 80, false);
}

}  // namespace kindrex
