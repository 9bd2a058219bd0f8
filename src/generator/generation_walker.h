// The walk through the generations of a book section: the starting persons
// of the sections, the queue of persons still to be written (the work file),
// the generation headings, and an entry for each person in turn.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/run_status.h"
#include "document/book_document.h"
#include "generator/book_words.h"
#include "generator/entry_writer.h"
#include "generator/start_list.h"
#include "generator/work_file.h"
#include "settings/book_options.h"

namespace kindrex {

class GenerationWalker {
 public:
  GenerationWalker(const BookOptions& options, const BookWords& words, BookDocument& document,
                   RunStatus& status, EntryWriter& entries);

  // Finds the starting persons of the sections: `selected` alone, or, in
  // end-of-line mode, the ancestors in whom its lines end (kept in `dir`).
  void PlanSections(const FamilyDatabase& database, const std::filesystem::path& dir, Rin selected);
  const std::vector<EndOfLineRecord>& Sections() const { return sections_; }

  // The work file of a section, created empty at `path`.
  void OpenWorkFile(const std::filesystem::path& path);
  void CloseWorkFile() { workFile_.Close(); }

  // Writes the entries of a section from `first`, whose number `number`
  // stands for generation `generationIndex`, until the queue is empty or the
  // generation limit is reached. Returns false when the run was stopped.
  bool Walk(const CurrentPerson& first, std::string number, int generationIndex);

 private:
  // Takes the next work record that is not skipped; false at the end.
  bool TakeNextPerson();

  const BookOptions& options_;
  const BookWords& words_;
  BookDocument& document_;
  RunStatus& status_;
  EntryWriter& entries_;
  std::vector<EndOfLineRecord> sections_;
  WorkFile workFile_;

  // The person to write next and where it stands.
  CurrentPerson current_;
  std::string number_;
  std::string ancestors_;
  int generationIndex_ = 1;
  std::uint32_t workPosition_ = 0;
  std::string lastHeadingWord_;
  int generationsPrinted_ = 0;
  bool pageBreakPending_ = false;
};

}  // namespace kindrex
