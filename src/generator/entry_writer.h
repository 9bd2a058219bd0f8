// The entry of one person: the name and first sentence, the marriages, the
// notes and the children lists, told to the book's document. The entry
// writer also numbers the children and hands back the work records of those
// who are listed, for the generation walker to queue.
#pragma once
#include <bitset>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "database/family_database.h"
#include "document/book_document.h"
#include "generator/book_privacy.h"
#include "generator/book_words.h"
#include "generator/child_line.h"
#include "generator/numbering.h"
#include "generator/work_file.h"
#include "settings/book_options.h"

namespace kindrex {

// Where an entry stands in the book.
struct EntryPlace {
  std::string number;           // the person's number in the numbering system
  std::string ancestors;        // the ancestors text of the person's work record
  int generationIndex = 1;      // the generation the number stands for
  int generation = 1;           // the count of generation headings written so far
  bool lastGeneration = false;  // the children are listed, but none goes on
};

class EntryWriter {
 public:
  // `dir` is the folder of the persons' notes files.
  EntryWriter(const BookOptions& options, const BookWords& words, const FamilyDatabase& database,
              BookDocument& document, Numbering& numbering, std::filesystem::path dir);

  // What the book shows of the living; until it is given, everything.
  void UsePrivacy(const BookPrivacy* privacy) { privacy_ = privacy; }
  // Adds ", aged 74" after the death date of an entry or a spouse.
  void ShowAgeAtDeath(bool shown) { ageAtDeath_ = shown; }

  // Forgets who was mentioned: a new section starts its index afresh.
  void StartSection() { mentioned_.reset(); }

  // Marks a mention of a person for the index, under `reference`.
  void Mention(Rin rin, const std::string& reference, const std::string& surname,
               const std::string& givenNames, const std::string& title, int birthYear,
               int deathYear);

  // Writes the entry of `person`; returns the work records of the children
  // it lists, in their order.
  std::vector<WorkRecord> WriteEntry(const CurrentPerson& person, const EntryPlace& place);

 private:
  // The first sentence: the name, ancestry, annotation, parents and events
  // of the entry's person or of a spouse (person_entry.cpp).
  enum class HeadingMode { kMain, kSpouse };
  void WritePersonHeading(const CurrentPerson& person, HeadingMode mode, int marriageOrdinal);
  void WriteParentsPhrase(const CurrentPerson& person);
  void WriteParentName(int which, const CurrentPerson& parent);
  void WriteEvent(std::string_view word, std::string_view place, std::string_view date,
                  const std::string& age = {});
  std::string RecordAnnotation(Rin rin, const std::string& idText) const;

  // Marriages and children lists (marriages.cpp).
  void WriteMarriages(const CurrentPerson& person);
  void WriteMarriagePhrase(const CurrentPerson& person, Mrin mrin, const MarriageRecord& marriage,
                           int ordinal);
  void WriteChildren(const CurrentPerson& person);
  // The partner the children list of a marriage is named under.
  Rin HeadOfFamily(const MarriageRecord& marriage) const;
  void WriteChildrenBlock(const CurrentPerson& head, bool first, int marriageCount,
                          const MarriageRecord& marriage, const std::string& parentNumber);

  // Child lines (child_line.cpp).
  Rin LoadChild(ChildEntry& entry, Rin rin) const;
  ChildLinePerson ChildLinePersonOf(const CurrentPerson& person) const;
  void WriteChildLine(const ChildEntry& entry);
  void WriteChildField(std::string_view label, std::string_view text);
  void WriteChildEvent(std::string_view label, std::string_view date, std::string_view place);

  // Notes (notes.cpp).
  void WriteNotes(const CurrentPerson& person);
  // The text of each note block as the book shows it: without the marks of
  // family items, and without the items of private marriages; sets
  // `itemsLeftOut` when such items were left out.
  std::vector<std::string> ShownNoteBlocks(const IndividualRecord& person,
                                           bool* itemsLeftOut = nullptr) const;
  // Whether the entry would show notes of the person: the notes of a person
  // kept private, and notes that held only the items of private marriages,
  // are not shown.
  bool HasNotesToShow(const CurrentPerson& person) const;
  void WritePlainNotes(const std::vector<std::string>& blocks);
  void WriteTaggedNotes(const std::vector<std::string>& blocks);
  void FinishNoteItem(const std::string& item);
  std::string ExternalNoteText(const IndividualRecord& person) const;

  // Left out of the book altogether (the living, in the mode omit).
  bool Omitted(Rin rin) const;

  // A phrase to the document, remembering whether the text so far ends with
  // a period.
  void WritePhrase(const std::vector<TextRun>& phrase);
  void WriteText(std::string_view text, TextStyle style = TextStyle::kPlain, Rin person = 0);

  const BookOptions& options_;
  const BookWords& words_;
  const FamilyDatabase& database_;
  BookDocument& document_;
  Numbering& numbering_;
  std::filesystem::path dir_;
  const BookPrivacy* privacy_ = nullptr;
  bool ageAtDeath_ = false;

  std::bitset<65536> mentioned_;  // the persons the section's index holds

  // The entry being written.
  EntryPlace place_;
  std::vector<WorkRecord> queued_;
  std::string childAncestors_;  // the ancestors text of the children's work records
  int childrenListedSoFar_ = 0;
  bool endedWithPeriod_ = false;
  // The parents of the person being headed, for the index (father, mother).
  struct ParentIndexData {
    Rin rin = 0;
    std::string surname, givenNames, title;
    int birthYear = 0, deathYear = 0;
  };
  ParentIndexData parentIndex_[2];
};

}  // namespace kindrex
