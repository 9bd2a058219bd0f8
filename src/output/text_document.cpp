// The character-cell book: lines, pages and printer codes.
#include "output/text_document.h"

#include "common/files.h"
#include "common/text.h"
#include "output/text_index.h"

namespace kindrex {
namespace {

// The width of the text of an entry, of headings and of the introduction.
constexpr int kEntryWidth = 80;

}  // namespace

TextDocument::TextDocument(const Settings& settings, ByteSink& book, RunStatus& status,
                           bool printer, TextDocumentFiles files,
                           std::function<bool()> confirmBackPages,
                           std::optional<long> firstPageNumber)
    : settings_(settings),
      book_(book),
      status_(status),
      printer_(printer),
      files_(std::move(files)),
      confirmBackPages_(std::move(confirmBackPages)),
      codes_(BuildPrinterCodes(settings, !printer)),
      writer_(settings, codes_, status) {
  writer_.SetBookOutput(&book_);
  if (printer_) writer_.WriteRaw(codes_.PrinterInit + codes_.PrinterSetup2);
  if (firstPageNumber) writer_.SetPageNumber(static_cast<int>(*firstPageNumber) - 1);
}

TextDocument::~TextDocument() = default;

bool TextDocument::TwoSided() const {
  return printer_ && settings_.Number("PrintonBothSidesofthePaper=") != 0;
}

void TextDocument::StartSection(const SectionStart& section) {
  index_ = section.index;
  backPages_.reset();
  backPages_ = std::make_unique<FileSink>(files_.backPages, "file of back pages");
  writer_.SetBackPages(backPages_.get(), TwoSided());
}

void TextDocument::TitlePage(std::string_view title, std::string_view note) {
  writer_.WriteTitlePage(title, note);
}

void TextDocument::Introduction(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    writer_.PrintBookLine(line, "", "", true, false, kEntryWidth, false);
  }
  writer_.WriteRaw(std::string(1, kFormFeed));
}

void TextDocument::StartBody() { writer_.NewPage(0); }

void TextDocument::GenerationHeading(std::string_view text, int, bool newPage) {
  if (newPage) writer_.EndPage(kEntryWidth, 0);
  writer_.PrintBookLine(text, codes_.NormalPitch + codes_.BoldOn,
                        codes_.NormalPitch + codes_.BoldOff, true, false, kEntryWidth, true);
}

void TextDocument::StartEntry(const EntryStart& entry) {
  writer_.PrintBookLine(entry.number, "", "", true, false, kEntryWidth, entry.numberCentred);
  writer_.SetCurrentTypeCode(codes_.NormalPitch + codes_.SixLinesPerInch);
  // The name stands apart from a number on its left, or indented under a
  // centred number.
  lead_.assign(entry.numberCentred ? 10 : 5, ' ');
  width_ = kEntryWidth;
  indent_ = 0;
}

void TextDocument::WritePhrase(const std::vector<TextRun>& phrase) {
  // The codes of the phrase's style wrap the whole phrase, the plain text
  // around a name included.
  std::string text = std::move(lead_);
  lead_.clear();
  TextStyle style = TextStyle::kPlain;
  Rin person = 0;
  for (const TextRun& run : phrase) {
    text += run.text;
    if (style == TextStyle::kPlain && run.style != TextStyle::kPlain) {
      style = run.style;
      person = run.person;
    }
  }
  std::string_view on, off;
  if (style == TextStyle::kGivenName) {
    on = codes_.ItalicOn;
    off = codes_.ItalicOff;
  } else if (style == TextStyle::kSurname) {
    on = codes_.BoldOn;
    off = codes_.BoldOff;
  }
  // The child's own name on a child line wraps at the width of the entry
  // text; the rest of the line at the width of the child type.
  const bool childName = child_ != 0 && person == child_;
  writer_.PrintBookLine(text, on, off, false, false, childName ? kEntryWidth : width_, false,
                        indent_);
}

void TextDocument::Continue(std::string_view text) {
  writer_.PrintBookLine(text, "", "", false, false, width_, false, indent_);
}

void TextDocument::Mark(const IndexMark& mark) {
  // The marks of a child follow the list's opening sentence, whose line ends
  // first: the mention belongs to the page after that line.
  EndChildrenSentence();
  if (index_ != nullptr) index_->AddIndexEntry(mark, writer_.PageNumber());
}

void TextDocument::StartNotes(NotesKind kind, bool setApart) {
  notesKind_ = kind;
  notesSetApart_ = setApart;
  if (!setApart) return;
  if (kind == NotesKind::kPlain) {
    Continue("  ");
  } else {
    writer_.PrintBookLine("", "", "", true, false, kEntryWidth, false);
  }
}

void TextDocument::NoteText(std::string_view text) { Continue(text); }

void TextDocument::NoteParagraphBreak() {
  writer_.PrintBookLine("", "", "", false, true, kEntryWidth, false);
  Continue("     ");
}

void TextDocument::NoteItem(std::string_view text, bool ownLine) {
  if (ownLine) {
    writer_.PrintBookLine(text, "", "", true, true, kEntryWidth, false);
    return;
  }
  // Items that run on are kept apart by a blank.
  std::string item(text);
  if (writer_.CurrentColumn() != 0) item.insert(0, 1, ' ');
  Continue(item);
}

void TextDocument::EndNotes() {
  if (notesKind_ == NotesKind::kTagged && notesSetApart_) {
    writer_.PrintBookLine("", "", "", true, false, kEntryWidth, false);
  }
}

void TextDocument::StartChildren(bool first) {
  if (first) {
    lead_ = "  ";
  } else {
    // A further list starts a paragraph of its own after an empty line.
    writer_.PrintBookLine("", "", "", true, false, kEntryWidth, false);
    writer_.PrintBookLine("", "", "", true, false, kEntryWidth, false);
    lead_.assign(10, ' ');
  }
  childrenSentenceOpen_ = true;
}

void TextDocument::EndChildrenSentence() {
  if (!childrenSentenceOpen_) return;
  childrenSentenceOpen_ = false;
  writer_.PrintBookLine("", "", "", false, true, kEntryWidth, false);
}

void TextDocument::StartChildItem(const ChildItemStart& child) {
  EndChildrenSentence();
  std::string typeCode = codes_.ChildTypeCode;
  width_ = codes_.ChildLineWidth;
  // Condensed child lines: the small pitch with its 132 characters a line.
  if (settings_.Number("ChildPrintingCondensed=") != 0 && !codes_.codesOff) {
    typeCode = codes_.SmallPitch + codes_.EightLinesPerInch;
    width_ = 132;
  }
  std::string lead = settings_.Number("ChildPrintingIndented=") != 0 ? "     " : "  ";
  size_t markPosition = 1;
  if (width_ == 96) {
    lead += std::string(8, ' ');
    markPosition = 9;
  } else if (width_ == 132) {
    lead += std::string(16, ' ');
    markPosition = 17;
  }
  if (child.continues) lead[markPosition - 1] = '+';
  indent_ = static_cast<int>(lead.size() + child.label.size() + 1);
  child_ = child.rin;

  writer_.SetCurrentTypeCode(typeCode);
  writer_.PrintBookLine("", typeCode, "", false, false, width_, false);
  writer_.PrintBookLine(lead + child.label + " ", typeCode, "", true, false, width_, false);
}

void TextDocument::EndChildItem() { child_ = 0; }

void TextDocument::EndChildren() {
  EndChildrenSentence();
  width_ = kEntryWidth;
  indent_ = 0;
  writer_.PrintBookLine("", "", codes_.AdultTypeCode, false, false, codes_.AdultLineWidth, false);
}

void TextDocument::EndEntry() {
  writer_.SetCurrentTypeCode(codes_.NormalPitch + codes_.SixLinesPerInch);
  writer_.PrintBookLine("", "", "", false, true, kEntryWidth, false);
}

bool TextDocument::Index(BookIndex& index) {
  return PrintIndex(index, writer_, settings_, status_, files_.indexScratch);
}

void TextDocument::EndSection() {
  if (!TwoSided()) return;
  // Two-sided printing: the paper is turned over, then the held-back even
  // pages are printed.
  backPages_->Close();
  if (!confirmBackPages_()) return;
  writer_.UseBookOutput();
  for (const std::string& line : TextLines(ReadWholeFile(files_.backPages, "back pages"))) {
    writer_.WriteRaw(line + std::string(kLineEnd));
  }
}

void TextDocument::Close(bool complete) {
  if (backPages_) backPages_->Discard();
  if (!complete) return;
  writer_.UseBookOutput();
  writer_.WriteRaw(codes_.PrinterInit);
}

}  // namespace kindrex
