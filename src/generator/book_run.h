// The book run: from the settings and the family database to the finished
// book, one section per starting person, with its working files in the folder
// of the settings file.
#pragma once
#include <bitset>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/run_status.h"
#include "database/family_database.h"
#include "document/book_document.h"
#include "generator/book_words.h"
#include "generator/child_line.h"
#include "generator/numbering.h"
#include "generator/start_list.h"
#include "generator/work_file.h"
#include "output/book_format.h"
#include "output/book_index.h"
#include "output/byte_sink.h"
#include "settings/settings.h"

namespace kindrex {

// The working files of a run, deleted at the start of every section and at
// the end of the run.
inline constexpr std::string_view kIndexStoreName = "BookNdx.BDB";

// The ranges of the run's numbers: the first page number, and the limit on
// the generations of a book (0 is no limit).
inline constexpr long kMaxPageNumber = 99999;
inline constexpr long kMaxGenerationLimit = 999;

// What a run is asked for beyond its settings: a file to write instead of
// the report file of "Location=", a format instead of the one the file's name
// gives, and the paper of a PDF.
struct BookRunOptions {
  std::optional<std::filesystem::path> output;
  std::optional<BookFormat> format;
  std::string paper;
};

class BookRun {
 public:
  enum class Result { kFinished, kStopped };

  // `dir` holds KINDREX.INI, the lists and texts, and receives the working
  // files. `confirmBackPages` answers "PRINT OTHER PAGES" (true = OK).
  BookRun(std::filesystem::path dir, RunStatus& status,
          std::function<bool()> confirmBackPages = [] { return true; });
  ~BookRun();
  BookRun(const BookRun&) = delete;
  BookRun& operator=(const BookRun&) = delete;

  // Writes the whole book. Throws KindrexError with a message for the user
  // when the run cannot be made; no working file is left behind either way.
  Result GenerateBook();

  // Makes the document the book is written to; by default the one of the
  // book's format. Tests record the calls through it.
  using DocumentMaker = std::function<std::unique_ptr<BookDocument>(
      const Settings& settings, RunStatus& status, const BookTarget& target)>;
  void UseDocumentMaker(DocumentMaker maker) { documentMaker_ = std::move(maker); }

  void UseOptions(BookRunOptions options) { options_ = std::move(options); }

  // Where the book went: the report file, or the printer port's name; after
  // a stop, the file that holds the pages written so far (the report file's
  // name + ".part", the report file itself left as it was).
  const std::string& Destination() const { return destination_; }

  // What the user is told at the end of a run with `result`.
  std::string OutcomeText(Result result) const;

  // Closes and deletes the working files of a section; with `finalCleanup`
  // also the book output and the list of starting persons.
  void ResetWorkingFiles(bool finalCleanup);

 private:
  void SetUp();
  Rin SelectedRin() const;
  void ChooseFormat();
  void OpenBookOutput();
  void KeepPartialBook();
  Result WriteSection(std::size_t sectionPosition);
  Result GenerationLoop();
  void WriteIntroductoryText();
  bool TakeNextPerson();

  // The person entry's first sentence (person_entry.cpp).
  enum class HeadingMode { kMain, kSpouse };
  void WritePersonHeading(HeadingMode mode, Rin rin, int marriageOrdinal);
  void WriteParentsPhrase();
  void WriteParentName(int which, const CurrentPerson& parent);
  void WriteEvent(std::string_view word, std::string_view preposition, std::string_view place,
                  std::string_view date);
  std::string RecordAnnotation(Rin rin, const std::string& idText) const;

  // Marriages and children lists (marriages.cpp).
  void WriteMarriages();
  void WriteMarriagePhrase(char sex, Mrin mrin, const MarriageRecord& marriage, int ordinal);
  void WriteChildren(Rin rin);
  void WriteChildrenBlock(bool first, int marriageCount, const MarriageRecord& marriage);

  // Child lines (child_line.cpp).
  Rin LoadChild(ChildEntry& entry, Rin rin);
  ChildLinePerson ChildLinePersonOf(Rin rin);
  void WriteChildLine(const ChildEntry& entry);
  void WriteChildField(std::string_view label, std::string_view text);
  void WriteChildEvent(std::string_view label, std::string_view date, std::string_view place);

  // Notes (notes.cpp).
  void WriteNotes(Rin rin);
  void WritePlainNotes(Rin rin);
  void WriteTaggedNotes(Rin rin);
  void FinishNoteItem(const std::string& item, const std::vector<std::string>& tags);
  void ReadExternalNotes(Rin rin);
  void CloseBookOutput();

  // What the generator hands to the document: a phrase, remembering whether
  // the text so far ends with a period, and a mention of a person.
  void WritePhrase(const std::vector<TextRun>& phrase);
  void WriteText(std::string_view text, TextStyle style = TextStyle::kPlain, Rin person = 0);
  void MarkMention(Rin rin, const std::string& reference, const std::string& surname,
                   const std::string& givenNames, const std::string& title, int birthYear,
                   int deathYear);
  std::filesystem::path InDir(std::string_view name) const;

  std::filesystem::path dir_;
  RunStatus& status_;
  std::function<bool()> confirmBackPages_;
  DocumentMaker documentMaker_;
  BookRunOptions options_;
  BookFormat format_ = BookFormat::kText;

  Settings settings_;
  std::filesystem::path dataFolder_;
  FamilyDatabase database_;
  std::unique_ptr<BookWords> words_;
  std::unique_ptr<ByteSink> bookOutput_;
  std::unique_ptr<BookDocument> document_;
  std::unique_ptr<BookIndex> index_;
  WorkFile workFile_;
  std::vector<EndOfLineRecord> startList_;
  std::string destination_;
  bool printer_ = false;

  // Run state.
  bool endOfLine_ = false;
  std::string systemName_;
  NumberingSystem system_ = NumberingSystem::kUnknown;
  std::string startNumber_;
  std::string systemNumber_;
  int generationIndex_ = 1;
  int generationLimit_ = 0;
  bool numberCentred_ = false;
  std::unique_ptr<Numbering> numbering_;
  std::string childAncestors_;

  // Section state.
  CurrentPerson current_;
  Rin currentRin_ = 0;
  std::string currentAncestors_;  // the ancestors text of the current work record
  int childrenListedSoFar_ = 0;
  // The parents of the person being headed, for the index (father, mother).
  struct ParentIndexData {
    Rin rin = 0;
    std::string surname, givenNames, title;
    int birthYear = 0, deathYear = 0;
  };
  ParentIndexData parentIndex_[2];
  std::string pendingNoteText_;
  std::string externalNoteText_;
  bool endedWithPeriod_ = false;  // the last phrase written ends with "."
  std::bitset<65536> mentioned_;  // the persons the section's index holds
  std::uint32_t workPosition_ = 0;
  std::string lastHeadingWord_;
  int generationsPrinted_ = 0;
  bool pageBreakPending_ = false;
};

}  // namespace kindrex
