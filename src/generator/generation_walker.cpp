// The walk through the generations of a book section.
#include "generator/generation_walker.h"

#include "generator/numbering.h"

namespace kindrex {

GenerationWalker::GenerationWalker(const BookOptions& options, const BookWords& words,
                                   BookDocument& document, RunStatus& status, EntryWriter& entries)
    : options_(options), words_(words), document_(document), status_(status), entries_(entries) {}

void GenerationWalker::PlanSections(const FamilyDatabase& database,
                                    const std::filesystem::path& dir, Rin selected) {
  sections_ = BuildStartList(database, dir, selected, options_.endOfLine);
}

void GenerationWalker::OpenWorkFile(const std::filesystem::path& path) { workFile_.Create(path); }

// Resets every field of the walk, so one walker serves each section in turn. Each pass writes a
// heading when the generation word changes, writes the current person's entry and appends the
// records that EntryWriter returns to the work file. It then moves to the next record that is not
// skipped. The work file is read in the order it grows, so persons come generation by generation.
bool GenerationWalker::Walk(const CurrentPerson& first, std::string number, int generationIndex) {
  current_ = first;
  number_ = std::move(number);
  ancestors_.clear();
  generationIndex_ = generationIndex;
  workPosition_ = 0;
  lastHeadingWord_.clear();
  generationsPrinted_ = 0;
  pageBreakPending_ = false;

  const int limit = options_.generationLimit;
  for (;;) {
    if (generationIndex_ <= 0) generationIndex_ = 1;
    const std::string word = GenerationWord(generationIndex_);
    if (word != lastHeadingWord_) {
      // A limit of 0 means no limit. With a limit of 3, the fourth change of word stops the walk
      // before its heading, and the rest of the queue is left unwritten.
      if (limit != 0 && limit == generationsPrinted_) break;
      const std::string heading = word + " GENERATION";
      document_.GenerationHeading(heading, generationsPrinted_ + 1, pageBreakPending_);
      status_.Show("LABEL6", heading);
      lastHeadingWord_ = word;
      ++generationsPrinted_;
    }

    // Checked once per person, after any heading and before the entry. The work file is left as it
    // stands.
    if (status_.StopRequested()) return false;

    std::string processing = current_.givenNames + " " + current_.surname;
    if (!current_.title.empty()) processing += ", " + current_.title + " ";
    processing += "-" + std::to_string(current_.rin);
    status_.Show("LABEL8", processing);

    // The last field is true when this generation is the last one allowed. The entry writer then
    // lists the children with their spouses and does not mark them to continue.
    const EntryPlace place{number_, ancestors_, generationIndex_, generationsPrinted_,
                           limit != 0 && limit == generationsPrinted_};
    for (const WorkRecord& record : entries_.WriteEntry(current_, place)) {
      workFile_.Append(record);
    }
    // Set after every entry but read only by the next heading, so the first heading of a walk
    // never breaks the page.
    pageBreakPending_ = options_.pageBreakAfterEachGeneration;

    if (!TakeNextPerson()) break;
  }
  return true;
}

bool GenerationWalker::TakeNextPerson() {
  WorkRecord record;
  do {
    ++workPosition_;
    // Positions start at 1. Count is read anew on each pass because Walk appends records after
    // every entry.
    if (workPosition_ > workFile_.Count()) return false;
    record = workFile_.Read(workPosition_);
  } while (record.skipFlag == 'Y');
  number_ = record.number;
  generationIndex_ = record.generation;
  ancestors_ = record.ancestors;
  current_ = words_.LoadPerson(record.rin);
  return true;
}

}  // namespace kindrex
