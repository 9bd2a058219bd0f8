// The gate through which the text of the data enters a book. Names, places,
// notes, titles, ID numbers and the lists and texts read from files may hold
// bytes that a printer takes as commands (an escape, a form feed, DEL); this
// document passes every call on to the renderer behind it with those bytes
// left out, so that whatever the renderer (characters, PDF, HTML) only its
// own printer codes, line ends and page ends reach the book.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text.h"
#include "document/book_document.h"

namespace kindrex {

class ControlFreeDocument final : public BookDocument {
 public:
  explicit ControlFreeDocument(std::unique_ptr<BookDocument> renderer)
      : renderer_(std::move(renderer)) {}

  void StartSection(const SectionStart& section) override {
    SectionStart clean = section;
    clean.startingName = WithoutControlBytes(section.startingName);
    renderer_->StartSection(clean);
  }
  void TitlePage(std::string_view title, std::string_view note) override {
    renderer_->TitlePage(WithoutControlBytes(title), WithoutControlBytes(note));
  }
  void Introduction(const std::vector<std::string>& lines) override {
    std::vector<std::string> clean;
    clean.reserve(lines.size());
    for (const std::string& line : lines) clean.push_back(WithoutControlBytes(line));
    renderer_->Introduction(clean);
  }
  void StartBody() override { renderer_->StartBody(); }
  void GenerationHeading(std::string_view text, int generation, bool newPage) override {
    renderer_->GenerationHeading(WithoutControlBytes(text), generation, newPage);
  }

  void StartEntry(const EntryStart& entry) override {
    EntryStart clean = entry;
    clean.number = WithoutControlBytes(entry.number);
    renderer_->StartEntry(clean);
  }
  void WritePhrase(const std::vector<TextRun>& phrase) override {
    const auto carriesControls = [](const TextRun& run) {
      return std::any_of(run.text.begin(), run.text.end(),
                         [](char c) { return IsControlByte(static_cast<unsigned char>(c)); });
    };
    // Nearly every phrase is clean: it goes on as it is.
    if (std::none_of(phrase.begin(), phrase.end(), carriesControls)) {
      renderer_->WritePhrase(phrase);
      return;
    }
    std::vector<TextRun> clean = phrase;
    for (TextRun& run : clean) run.text = WithoutControlBytes(run.text);
    renderer_->WritePhrase(clean);
  }
  void Mark(const IndexMark& mark) override {
    IndexMark clean = mark;
    for (std::string* text : {&clean.reference, &clean.surname, &clean.givenNames, &clean.title}) {
      *text = WithoutControlBytes(*text);
    }
    renderer_->Mark(clean);
  }

  void StartNotes(NotesKind kind, bool setApart) override { renderer_->StartNotes(kind, setApart); }
  void NoteText(std::string_view text) override { renderer_->NoteText(WithoutControlBytes(text)); }
  void NoteParagraphBreak() override { renderer_->NoteParagraphBreak(); }
  void NoteItem(std::string_view text, bool ownLine) override {
    renderer_->NoteItem(WithoutControlBytes(text), ownLine);
  }
  void EndNotes() override { renderer_->EndNotes(); }

  void StartChildren(bool first) override { renderer_->StartChildren(first); }
  void StartChildItem(const ChildItemStart& child) override {
    ChildItemStart clean = child;
    clean.number = WithoutControlBytes(child.number);
    clean.label = WithoutControlBytes(child.label);
    renderer_->StartChildItem(clean);
  }
  void EndChildItem() override { renderer_->EndChildItem(); }
  void EndChildren() override { renderer_->EndChildren(); }
  void EndEntry() override { renderer_->EndEntry(); }

  // The index holds the marks, which came through Mark.
  bool Index(BookIndex& index) override { return renderer_->Index(index); }
  void EndSection() override { renderer_->EndSection(); }
  void Close(bool complete) override { renderer_->Close(complete); }

 private:
  std::unique_ptr<BookDocument> renderer_;
};

}  // namespace kindrex
