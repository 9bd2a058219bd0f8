// The marriage phrases of a person entry and the children lists, which also
// number the children, index them and queue those who go on.
#include <algorithm>

#include "common/text.h"
#include "generator/entry_writer.h"

namespace kindrex {

void EntryWriter::WriteMarriages(const CurrentPerson& entryPerson) {
  const IndividualRecord& person = entryPerson.individual;
  if (person.FirstMarriageMrin == 0) return;
  std::vector<Mrin> marriages;
  if (person.Sex == 'M' || person.Sex == 'F') {
    marriages = database_.MarriagesOf(person, person.Sex == 'M');
  } else {
    marriages = {person.FirstMarriageMrin};  // only the first marriage is told
  }
  for (size_t i = 0; i < marriages.size(); ++i) {
    const int ordinal = i == 0 ? 0 : static_cast<int>(i) + 1;
    WriteMarriagePhrase(entryPerson, marriages[i], database_.ReadMarriage(marriages[i]), ordinal);
  }
}

void EntryWriter::WriteMarriagePhrase(const CurrentPerson& person, Mrin mrin,
                                      const MarriageRecord& marriage, int ordinal) {
  const auto [date, place] = words_.EventText(marriage.MarriageDate, marriage.MarriagePlace);
  std::string ordinalText;
  if (ordinal == 2) {
    ordinalText = " 2nd,";
  } else if (ordinal == 3) {
    ordinalText = " 3rd,";
  } else if (ordinal > 3) {
    ordinalText = " " + std::to_string(ordinal) + "th,";
  }
  if (marriage.HusbandRin == 0 || marriage.WifeRin == 0) return;

  Rin spouseRin = person.individual.Sex != 'F' ? marriage.WifeRin : marriage.HusbandRin;
  // A person of unknown sex may be the wife of the marriage: the spouse is
  // then the husband, never the person himself.
  if (spouseRin == person.rin) spouseRin = marriage.HusbandRin;
  // A spouse the book leaves out leaves the marriage untold.
  if (Omitted(spouseRin)) return;
  const CurrentPerson spouse = words_.LoadPerson(spouseRin);
  // The marriage of a person kept private is as private as the person.
  const bool privateMarriage = person.concealed || spouse.concealed;
  if (options_.includeMrin && !privateMarriage) {
    ordinalText += " {MRIN:" + std::to_string(mrin) + "},";
  }

  WriteText("; married" + ordinalText + " ");
  if (!privateMarriage && !place.empty()) WriteText(TrimLeft(place) + ", ");
  if (!privateMarriage && !date.empty()) WriteText(TrimLeft(date) + ", ");

  const std::string role = std::string(spouse.individual.Sex == 'F' ? "W" : "H") +
                           std::to_string(ordinal == 0 ? 1 : ordinal);
  Mention(spouseRin, place_.number + "=" + role, spouse.surname, spouse.givenNames, spouse.title,
          spouse.birthYear, spouse.deathYear);
  WritePersonHeading(spouse, HeadingMode::kSpouse, ordinal);
  if (marriage.IsDivorced() && !privateMarriage) WriteText(", divorced");
}

Rin EntryWriter::HeadOfFamily(const MarriageRecord& marriage) const {
  if (marriage.HusbandRin != 0 && !Omitted(marriage.HusbandRin)) return marriage.HusbandRin;
  if (marriage.WifeRin != 0 && !Omitted(marriage.WifeRin)) return marriage.WifeRin;
  return marriage.HusbandRin != 0 ? marriage.HusbandRin : marriage.WifeRin;
}

void EntryWriter::WriteChildren(const CurrentPerson& parent) {
  const IndividualRecord& person = parent.individual;
  if (person.FirstMarriageMrin == 0) return;
  const std::string parentNumber = MarkThirdGeneration(place_.number);
  // A person of unknown sex is followed along the wife's chain.
  const std::vector<Mrin> marriages = database_.MarriagesOf(person, person.Sex == 'M');
  for (size_t i = 0; i < marriages.size(); ++i) {
    const MarriageRecord marriage = database_.ReadMarriage(marriages[i]);
    if (marriage.FirstChildRin == 0) continue;
    // A family without a husband (or whose husband the book leaves out) still
    // lists its children, under the mother.
    const Rin head = HeadOfFamily(marriage);
    if (head == 0) continue;
    WriteChildrenBlock(words_.LoadPerson(head), i == 0, static_cast<int>(i) + 1, marriage,
                       parentNumber);
  }
}

void EntryWriter::WriteChildrenBlock(const CurrentPerson& headOfFamily, bool first,
                                     int marriageCount, const MarriageRecord& marriage,
                                     const std::string& parentNumber) {
  // The couple is named husband first; without a husband, the mother alone.
  const Rin headRin = HeadOfFamily(marriage);

  document_.StartChildren(first || childrenListedSoFar_ == 0);
  WritePhrase({{OrBlank(headOfFamily.givenNames, 5), TextStyle::kGivenName, headRin}, {" "}});
  const std::string familySurname = headOfFamily.surname;
  if (headRin == marriage.HusbandRin && marriage.WifeRin != 0 && !Omitted(marriage.WifeRin)) {
    const Rin wifeRin = marriage.WifeRin;
    const CurrentPerson wife = words_.LoadPerson(wifeRin);
    if (!wife.givenNames.empty() || !wife.surname.empty() || !wife.title.empty()) {
      WriteText("and ");
    }
    if (wife.givenNames.empty() && !wife.surname.empty()) {
      WriteText("_____", TextStyle::kGivenName, wifeRin);
    } else if (!wife.givenNames.empty()) {
      WriteText(wife.givenNames, TextStyle::kGivenName, wifeRin);
    }
    if (!wife.surname.empty()) {
      WritePhrase({{" ("}, {wife.surname, TextStyle::kSurname, wifeRin}, {") "}});
    } else if (!wife.givenNames.empty()) {
      WriteText(" ");
    }
    if (wife.givenNames.empty() && wife.surname.empty() && !wife.title.empty()) {
      WriteText(wife.title + " ", TextStyle::kPlain, wifeRin);
    }
  }
  WriteText(familySurname, TextStyle::kSurname, headRin);
  WriteText(" had the following ");

  std::vector<ChildEntry> children;
  for (Rin child : database_.ChildrenOf(marriage)) {
    children.emplace_back();
    LoadChild(children.back(), child);
  }
  const int n = static_cast<int>(children.size());
  WriteText(n == 1 ? "child:" : "children:");

  const std::string prefix = numbering_.FormatParentNumber(parentNumber, marriageCount);
  const bool lastGeneration = place_.lastGeneration;
  int k = 0;
  int leftOut = 0;
  size_t labelWidth = 0;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const ChildEntry& entry = *it;
    const ChildLinePerson& child = entry.child;
    WorkRecord record;
    record.rin = child.rin;
    const Numbering::ChildNumbers numbers =
        numbering_.ChildNumber(prefix, ++k, child.rin, childrenListedSoFar_, child.annotation);
    labelWidth = std::max(labelWidth, TrimRight(numbers.label).size());
    // A child the book leaves out keeps its number, so that the others keep theirs.
    if (Omitted(child.rin)) {
      ++leftOut;
      continue;
    }
    record.number = numbers.stored.substr(0, kWorkNumberLength);
    if (mentioned_.test(child.rin)) record.skipFlag = 'Y';
    Mention(child.rin, record.number, child.surname, child.givenNames, child.title, child.birthYear,
            child.deathYear);
    if (!entry.Continues || lastGeneration) {
      if (!entry.Continues) record.skipFlag = 'Y';
      const ChildLinePerson& spouse = entry.spouse;
      if (!spouse.givenNames.empty() || !spouse.surname.empty()) {
        Mention(spouse.rin, TrimRight(record.number) + (child.sex == 'F' ? "=H1" : "=W1"),
                spouse.surname, spouse.givenNames, spouse.title, spouse.birthYear,
                spouse.deathYear);
      }
    }
    record.ancestors = childAncestors_.substr(0, kWorkAncestorsLength);
    record.generation = static_cast<std::int16_t>(place_.generationIndex + 1);
    queued_.push_back(record);
    document_.StartChildItem(ChildItemStart{child.rin, entry.Continues,
                                            record.skipFlag != 'Y' && !lastGeneration,
                                            TrimRight(record.number), TrimRight(numbers.label)});
    WriteChildLine(entry);
    document_.EndChildItem();
  }
  if (leftOut > 0) {
    // The line of the children left out stands where a name would.
    document_.StartChildItem(ChildItemStart{0, false, false, "", std::string(labelWidth, ' ')});
    WriteText("and " + std::to_string(leftOut) +
              (leftOut == 1 ? " living child" : " living children"));
    document_.EndChildItem();
  }
  childrenListedSoFar_ += n;
  document_.EndChildren();
}

}  // namespace kindrex
