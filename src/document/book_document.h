// The document interface between the generator, which decides what the book
// says, and its renderers (character cells with printer codes, PDF, HTML),
// which decide how it looks. The generator tells what comes next in the
// book's own terms; emphasis travels as named styles, never as bytes, and the
// persons the text names travel as index marks. Nothing here knows lines,
// widths, pages, fonts or printer codes.
//
// The order of the calls for one book:
//
//   for each section (one per starting person):
//     StartSection
//     TitlePage?  Introduction?
//     StartBody
//     for each person entry:
//       GenerationHeading?           (when the generation changes)
//       StartEntry
//         Write... Mark...           (the entry's sentence: name, parents,
//                                     events, marriages, the closing period)
//         StartNotes  (NoteText | NoteParagraphBreak | NoteItem)...  EndNotes
//         for each children list:
//           StartChildren  Write...  (the sentence "... had the following
//                                     children:")
//           for each child: StartChildItem  Write... Mark...  EndChildItem
//           EndChildren
//       EndEntry
//     Index                          (the name index of the section)
//     EndSection
//   Close
//
// Mark may also come between the calls of a block (the index marks of a
// spouse before the spouse's name, of a child before its line): it names a
// person mentioned at that point of the text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

namespace kindrex {

class BookIndex;

// The named styles of the text of an entry.
enum class TextStyle {
  kPlain,
  kGivenName,  // given names (the character book: italic codes)
  kSurname,    // surnames (the character book: bold codes)
};

// A piece of text in one style. `person` is the RIN of the person the run
// names (a parent, a spouse, a child), 0 for anything else; a renderer that
// can link (HTML) links the name to that person's entry where it has one.
struct TextRun {
  std::string text;
  TextStyle style = TextStyle::kPlain;
  Rin person = 0;
};

// A mention of a person, stored in the name index of the section with the
// place where the renderer put it: the character and PDF renderers give the
// page, the HTML renderer the entry that holds the mention.
struct IndexMark {
  Rin rin = 0;
  std::string reference;  // the number as the index cites it: "12", "12=W1", "12=H2F"
  std::string surname, givenNames, title;
  int birthYear = 0;
  int deathYear = 0;
};

struct SectionStart {
  int ordinal = 1;             // 1 for the first section; end-of-line books have more
  Rin startingPerson = 0;      // the person the section starts with
  std::string startingName;    // that person's given names and surname, for outlines and titles
  BookIndex* index = nullptr;  // the section's name index; marks go there
};

struct EntryStart {
  std::string number;  // the system number of the entry, as written
  Rin rin = 0;
  int generation = 1;          // as counted by the generation headings, 1 for the first
  bool numberCentred = false;  // the number stands centred above the entry
};

// How the notes of an entry are laid out.
enum class NotesKind {
  kPlain,   // running prose that continues the entry's sentence, in paragraphs
  kTagged,  // selected tagged items, each on a line of its own or run on
};

struct ChildItemStart {
  Rin rin = 0;
  bool continues = false;     // the "+" mark: the child's line goes on elsewhere in the book
  bool entryFollows = false;  // the child gets an entry of its own later in this section
  std::string number;         // the child's number, as its own entry will show it
  std::string label;          // what the line shows in front of the name (roman numeral or number)
};

class BookDocument {
 public:
  virtual ~BookDocument() = default;

  virtual void StartSection(const SectionStart& section) = 0;
  // The title page; `note` (empty in most books) says under the title what
  // the book shows of the living.
  virtual void TitlePage(std::string_view title, std::string_view note) = 0;
  // The introductory text that explains the numbering system, line by line.
  virtual void Introduction(const std::vector<std::string>& lines) = 0;
  // The first page of the generations.
  virtual void StartBody() = 0;
  // "FIRST GENERATION" ...; `newPage` asks for the heading to start a page.
  virtual void GenerationHeading(std::string_view text, int generation, bool newPage) = 0;

  virtual void StartEntry(const EntryStart& entry) = 0;
  // One phrase of the current block: its runs are written as one piece.
  virtual void WritePhrase(const std::vector<TextRun>& phrase) = 0;
  virtual void Mark(const IndexMark& mark) = 0;

  virtual void StartNotes(NotesKind kind, bool setApart) = 0;
  // Plain notes: text that continues the current paragraph, and the end of a paragraph.
  virtual void NoteText(std::string_view text) = 0;
  virtual void NoteParagraphBreak() = 0;
  // Tagged notes: one item, on a line of its own or run on after the previous one.
  virtual void NoteItem(std::string_view text, bool ownLine) = 0;
  virtual void EndNotes() = 0;

  // A children list of one marriage; `first` for the first list of the entry.
  virtual void StartChildren(bool first) = 0;
  virtual void StartChildItem(const ChildItemStart& child) = 0;
  virtual void EndChildItem() = 0;
  virtual void EndChildren() = 0;
  virtual void EndEntry() = 0;

  // The name index of the section, from the marks stored in `index`. Returns
  // false when Stop was pressed while it was written.
  virtual bool Index(BookIndex& index) = 0;
  virtual void EndSection() = 0;

  // Ends the book: `complete` false when the run was stopped, in which case
  // the renderer still leaves a valid document holding what was written.
  virtual void Close(bool complete) = 0;

  // A phrase of one run.
  void Write(std::string_view text, TextStyle style = TextStyle::kPlain, Rin person = 0) {
    WritePhrase(std::vector<TextRun>{TextRun{std::string(text), style, person}});
  }
};

}  // namespace kindrex
