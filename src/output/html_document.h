// The book as one self-contained HTML5 page: inline CSS, no script, nothing
// fetched. A heading per generation, an element with an id per entry, the
// children as a list, names and "+" marks linked to the entries they stand
// for, and the name index citing the numbers of the book, each a link. The
// page is written as the book is made, so memory stays flat; a stopped book
// still ends as a valid page.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/run_status.h"
#include "document/book_document.h"
#include "output/byte_sink.h"
#include "settings/settings.h"

namespace kindrex {

class HtmlDocument : public BookDocument {
 public:
  HtmlDocument(const Settings& settings, ByteSink& sink, RunStatus& status);
  ~HtmlDocument() override;

  void StartSection(const SectionStart& section) override;
  void TitlePage(std::string_view title, std::string_view note) override;
  void Introduction(const std::vector<std::string>& lines) override;
  void StartBody() override;
  void GenerationHeading(std::string_view text, int generation, bool newPage) override;

  void StartEntry(const EntryStart& entry) override;
  void WritePhrase(const std::vector<TextRun>& phrase) override;
  void Mark(const IndexMark& mark) override;

  void StartNotes(NotesKind kind, bool setApart) override;
  void NoteText(std::string_view text) override;
  void NoteParagraphBreak() override;
  void NoteItem(std::string_view text, bool ownLine) override;
  void EndNotes() override;

  void StartChildren(bool first) override;
  void StartChildItem(const ChildItemStart& child) override;
  void EndChildItem() override;
  void EndChildren() override;
  void EndEntry() override;

  bool Index(BookIndex& index) override;
  void EndSection() override;
  void Close(bool complete) override;

 private:
  // The elements that stay open across calls, innermost last.
  enum class Element {
    kBook,
    kIntroduction,
    kGeneration,
    kEntry,
    kNotes,
    kList,
    kItem,
    kText,
    kParagraph,
    kLink,
    kIndex,
    kIndexNames,
    kIndexGroup,
  };

  static std::string_view ClosingTag(Element element);
  void Put(std::string_view html);
  // Code page 437 text, converted and escaped.
  void PutText(std::string_view text);
  void Flush();
  void Open(Element element, std::string_view openTag);
  void CloseTop();
  bool IsOpen(Element element) const;
  // Closes the elements inside `element`, which stays open.
  void CloseInside(Element element);
  // Closes `element` and everything inside it, when it is open.
  void CloseThrough(Element element);
  // Writes the head of the page once.
  void EnsureHead(std::string_view title);
  // Writes the head when needed, then opens the section's element.
  void EnsureSection(std::string_view title);
  // Opens a paragraph for running text unless text can go where we are.
  void EnsureText();
  void CloseLink();
  // Writes an empty element with `id`, unless that id has its target already.
  void WriteUnwrittenTargets(bool stopped);

  // A new id for the entry numbered `number`: the number as the book shows
  // it, made safe for an id and unique in the section, with the prefix of
  // the section. Ids never carry record numbers, which the book may not show.
  std::string NewEntryId(std::string_view number);
  // The id of the entry that a locator of the index stands for.
  std::string LocatorId(int locator) const;
  // The id a link to `rin` goes to: its first entry, written or promised;
  // empty when it has none.
  std::string TargetOf(Rin rin) const;
  void StoreMark(const IndexMark& mark, int locator);
  // Opens the block of notes that StartNotes announced, once text comes.
  void EnsureNotes();

  const Settings& settings_;
  ByteSink& sink_;
  RunStatus& status_;
  std::string out_;
  std::vector<Element> open_;
  bool headWritten_ = false;
  long entriesWritten_ = 0;

  // The current section.
  SectionStart section_;
  std::string idPrefix_;
  Rin entryRin_ = 0;
  // What the index stores for marks of the entry being written: its place
  // among the section's entries, counted from 1.
  int entryLocator_ = 0;
  // The ids of the section's entries, in order, one after the other in
  // `entryIdText_`, each ending where the next begins; few bytes an entry,
  // so that the memory of a big book stays small.
  std::string entryIdText_;
  std::vector<std::uint32_t> entryIdEnds_;
  // The hashes of the entry ids given out in the section: an id whose hash
  // is not here is certainly new.
  std::unordered_set<std::uint64_t> usedIds_;
  std::vector<int> firstEntry_ = std::vector<int>(65536, 0);  // per RIN, its first entry's locator
  // Linked before their entry, until it is written: the number and the id
  // their entry will have, and the order in which the links were made.
  struct Promise {
    std::string number, id;
    long order = 0;
  };
  std::unordered_map<Rin, Promise> promised_;
  long promisesMade_ = 0;
  std::vector<IndexMark> marksBeforeEntry_;
  // Per RIN, the locator of the entry that first mentions the person; a
  // child who goes on but gets no entry of its own (it was named before,
  // as a spouse) goes on there.
  std::vector<int> firstMention_ = std::vector<int>(65536, 0);
  std::bitset<64> generationIds_;
  Rin linkTarget_ = 0;        // the person of the open link
  std::string pendingSpace_;  // blanks held back while a link may go on
  bool notesSetApart_ = false;
  NotesKind notesKind_ = NotesKind::kPlain;
  bool notesPending_ = false;      // set-apart notes announced, not yet opened
  bool noteBreakPending_ = false;  // a break in the notes' paragraph, not yet made
};

}  // namespace kindrex
