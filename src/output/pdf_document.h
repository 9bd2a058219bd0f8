// The book as a typeset PDF: Pango breaks the paragraphs into lines, the
// pages are filled line by line (an entry's number and a heading stay with
// the first lines after them, no paragraph leaves a single line alone at the
// foot or the top of a page) and Cairo streams each finished page to the
// output, so memory stays flat in the size of the book.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/run_status.h"
#include "document/book_document.h"
#include "output/byte_sink.h"
#include "settings/settings.h"

namespace kindrex {

// The faces of the PDF book, with the Debian packages that hold them: the
// book face, and the face that supplies the characters it lacks (the line
// and block graphics and symbols of code page 437).
inline constexpr std::string_view kBookFace = "TeX Gyre Pagella";
inline constexpr std::string_view kBookFacePackage = "fonts-texgyre";
inline constexpr std::string_view kFallbackFace = "DejaVu Sans";
inline constexpr std::string_view kFallbackFacePackage = "fonts-dejavu-core";

// Throws KindrexError naming the Debian package when fontconfig does not
// resolve `family` to a face of that family (Pango would silently take
// another one).
void RequireFontFamily(std::string_view family, std::string_view package);

struct PaperSize {
  std::string name;
  double width = 0;  // in points
  double height = 0;
};

// The paper called `name` ("a4", "letter", or any name libpaper knows; the
// case does not matter); an empty name gives the system's paper
// (/etc/papersize or $PAPER through libpaper). Throws KindrexError for a
// name it does not know.
PaperSize LookUpPaper(std::string_view name);

// The point size of the body text that stands for one of the type sizes of
// the settings ("Courier 10cpi", "Courier 12cpi", "Courier 17cpi").
double TypePointSize(std::string_view typeSize);

// How many of a paragraph's remaining lines go into the current frame
// (column or page) when `fit` of them would fit: never the first line alone
// at the foot of a frame, never the last line alone at the top of the next.
// `started`: lines of the paragraph stand in an earlier frame; `frameEmpty`:
// nothing stands in this frame yet (it then takes at least one line, so that
// a frame too small for the rules still makes progress).
int LinesForFrame(int fit, int remaining, bool started, bool frameEmpty);

// The number of characters of UTF-8 `text` that neither the book face nor its
// fallback face can show.
int UnknownGlyphCount(std::string_view text);

struct PdfOptions {
  std::string paper;                    // empty: the system's paper
  std::optional<long> firstPageNumber;  // the number of the first numbered page; none: 1
};

class PdfDocument : public BookDocument {
 public:
  // Checks the fonts and the page settings (throws KindrexError) and starts
  // the PDF on `sink`. The sink is not owned; the run closes it after Close().
  PdfDocument(const Settings& settings, ByteSink& sink, RunStatus& status,
              const PdfOptions& options = {});
  ~PdfDocument() override;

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

  // The number of PDF pages begun so far.
  int PageCount() const;

 private:
  class Typesetter;
  std::unique_ptr<Typesetter> typesetter_;
};

}  // namespace kindrex
