// The entry of one person, from its number to its children lists.
#include "generator/entry_writer.h"

namespace kindrex {

EntryWriter::EntryWriter(const BookOptions& options, const BookWords& words,
                         const FamilyDatabase& database, BookDocument& document,
                         Numbering& numbering, std::filesystem::path dir)
    : options_(options),
      words_(words),
      database_(database),
      document_(document),
      numbering_(numbering),
      dir_(std::move(dir)) {}

// Until UsePrivacy is called, no one is omitted.
bool EntryWriter::Omitted(Rin rin) const { return privacy_ != nullptr && privacy_->IsOmitted(rin); }

void EntryWriter::Mention(Rin rin, const std::string& reference, const std::string& surname,
                          const std::string& givenNames, const std::string& title, int birthYear,
                          int deathYear) {
  // The bitset is emptied by StartSection, so it holds only this section's mentions.
  mentioned_.set(rin);
  document_.Mark(IndexMark{rin, reference, surname, givenNames, title, birthYear, deathYear});
}

std::vector<WorkRecord> EntryWriter::WriteEntry(const CurrentPerson& person,
                                                const EntryPlace& place) {
  // The genealogy program may save while the book is written: the entries
  // would mix old and new records.
  database_.CheckUnchangedNowAndThen();
  place_ = place;
  // Resets the per-entry state so that the previous entry's queued children and child count do not
  // carry over into this one.
  queued_.clear();
  childrenListedSoFar_ = 0;
  document_.StartEntry(
      EntryStart{place.number, person.rin, place.generation, options_.numberCentred});
  WritePersonHeading(person, HeadingMode::kMain, 0);
  WriteMarriages(person);
  // Adds a closing period only when the marriages did not already end with one, so the entry never
  // gets a double period.
  if (!endedWithPeriod_) WriteText(".");
  WriteNotes(person);
  WriteChildren(person);
  document_.EndEntry();
  // Moving out leaves `queued_` to be cleared at the start of the next entry.
  return std::move(queued_);
}

void EntryWriter::WritePhrase(const std::vector<TextRun>& phrase) {
  std::string_view last;
  for (const TextRun& run : phrase) {
    if (!run.text.empty()) last = run.text;
  }
  // The last non-empty run decides this; a phrase whose runs are all empty sets it to false.
  endedWithPeriod_ = !last.empty() && last.back() == '.';
  document_.WritePhrase(phrase);
}

void EntryWriter::WriteText(std::string_view text, TextStyle style, Rin person) {
  WritePhrase({TextRun{std::string(text), style, person}});
}

}  // namespace kindrex
