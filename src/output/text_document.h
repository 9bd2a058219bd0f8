// The character-cell book: the document written as fixed-pitch lines and
// pages for a report file or a printer, with the printer's control codes,
// CR LF line ends and form feeds. This is the only renderer that knows line
// widths (80, 96 or 132 characters), margins in characters and printer bytes.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/run_status.h"
#include "document/book_document.h"
#include "output/book_writer.h"
#include "output/byte_sink.h"
#include "output/printer_codes.h"
#include "settings/settings.h"

namespace kindrex {

struct TextDocumentFiles {
  std::filesystem::path backPages;     // the held-back even pages of two-sided printing
  std::filesystem::path indexScratch;  // the formatted lines of the index
};

class TextDocument : public BookDocument {
 public:
  // `printer` is true when `book` is a printer (control codes always, and
  // two-sided printing when the settings ask for it), false for a report
  // file. `confirmBackPages` answers "PRINT OTHER PAGES" (true = OK). The
  // pages are numbered from `firstPageNumber`, or from 1.
  TextDocument(const Settings& settings, ByteSink& book, RunStatus& status, bool printer,
               TextDocumentFiles files, std::function<bool()> confirmBackPages,
               std::optional<long> firstPageNumber);
  ~TextDocument() override;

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
  // Writes plain text at the current position, continuing the paragraph.
  void Continue(std::string_view text);
  // Ends the line of the children list's opening sentence, once.
  void EndChildrenSentence();
  bool TwoSided() const;

  const Settings& settings_;
  ByteSink& book_;
  RunStatus& status_;
  bool printer_;
  TextDocumentFiles files_;
  std::function<bool()> confirmBackPages_;
  PrinterCodes codes_;
  BookWriter writer_;
  std::unique_ptr<FileSink> backPages_;
  BookIndex* index_ = nullptr;

  // Where the text of the current block goes.
  std::string lead_;  // written in front of the next phrase (the name of an entry or a list)
  int width_ = 80;
  int indent_ = 0;
  Rin child_ = 0;  // the child of the current child line
  bool childrenSentenceOpen_ = false;
  NotesKind notesKind_ = NotesKind::kPlain;
  bool notesSetApart_ = false;
};

}  // namespace kindrex
