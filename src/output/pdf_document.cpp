// The PDF renderer. Text arrives as styled runs and index marks; a paragraph
// is collected until it ends, set by Pango into lines of the measure, and its
// lines are placed on the page (or the column of a two-column index). A block
// that must stay with what follows (an entry's number, a heading, the
// sentence that opens a children list) is held until the next block is set,
// so that the two go to the page together.
#include "output/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <paper.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <map>
#include <optional>
#include <utility>

#include "common/clock.h"
#include "common/cp437.h"
#include "common/error.h"
#include "common/text.h"
#include "output/book_index.h"
#include "output/book_writer.h"

namespace kindrex {

void RequireFontFamily(std::string_view family, std::string_view package) {
  const std::string name(family);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  bool found = false;
  if (pattern != nullptr) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* got = nullptr;
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(got), name.c_str()) == 0) found = true;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  if (!found) {
    throw KindrexError("The font \"" + name + "\" that the PDF book needs is not installed: " +
                       "install the Debian package " + std::string(package) + " (apt-get install " +
                       std::string(package) + ")");
  }
}

PaperSize LookUpPaper(std::string_view name) {
  paperinit();
  std::string chosen(name);
  if (chosen.empty()) {
    if (char* system = systempapername()) {
      chosen = system;
      std::free(system);
    } else if (const char* fallback = defaultpapername()) {
      chosen = fallback;
    }
  }
  const paper* info = paperinfo(chosen.c_str());
  if (info == nullptr) {
    paperdone();
    throw KindrexError("Unknown paper \"" + chosen + "\": name a4 or letter");
  }
  PaperSize size{papername(info), paperpswidth(info), paperpsheight(info)};
  paperdone();
  return size;
}

double TypePointSize(std::string_view typeSize) {
  if (typeSize == "Courier 12cpi") return 10.0;
  if (typeSize == "Courier 17cpi") return 8.0;
  return 12.0;
}

int LinesForFrame(int fit, int remaining, bool started, bool frameEmpty) {
  if (fit >= remaining) return remaining;
  int take = fit;
  if (remaining - take < 2) take = remaining - 2;  // no widow
  if (!started && take < 2) take = 0;              // no orphan
  take = std::max(take, 0);
  if (take == 0 && frameEmpty) take = std::max(fit, 1);
  return take;
}

namespace {

std::string TrimText(std::string_view text) { return TrimLeft(TrimRight(text)); }

constexpr double kInch = 72.0;
constexpr double kLine = kInch / 6;     // a line of the settings: a sixth of an inch
constexpr double kColumn = kInch / 10;  // a character of the settings: a tenth of an inch
constexpr double kFit = 0.01;           // what a line may overrun the frame by rounding

double FromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }
int ToPango(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }

// A counted reference to a GObject (layouts are shared by the blocks that
// repeat them, the leaders of the index).
template <typename T>
class GRef {
 public:
  GRef() = default;
  explicit GRef(T* adopted) : p_(adopted) {}
  GRef(const GRef& other) : p_(other.p_) {
    if (p_ != nullptr) g_object_ref(p_);
  }
  GRef(GRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  GRef& operator=(GRef other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~GRef() {
    if (p_ != nullptr) g_object_unref(p_);
  }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};
using Layout = GRef<PangoLayout>;

struct FontFree {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
using Font = std::unique_ptr<PangoFontDescription, FontFree>;

// Database text as UTF-8 for Pango. Line ends and tabs inside a text are
// white space of the running text, not characters to show.
std::string BookText(std::string_view cp437) {
  std::string text(cp437);
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return Cp437ToUtf8(text);
}

enum class Emphasis { kNone, kItalic, kBold };

struct Span {
  std::size_t start = 0, end = 0;
  Emphasis emphasis = Emphasis::kNone;
};

Emphasis EmphasisOf(TextStyle style) {
  switch (style) {
    case TextStyle::kGivenName:
      return Emphasis::kItalic;
    case TextStyle::kSurname:
      return Emphasis::kBold;
    case TextStyle::kPlain:
      break;
  }
  return Emphasis::kNone;
}

// The kinds of paragraph of the book, each with its own setting.
enum class ParagraphKind { kEntry, kNote, kTaggedNote, kChildrenIntro, kChild, kIntro };

struct Paragraph {
  ParagraphKind kind = ParagraphKind::kEntry;
  std::string text;  // UTF-8
  std::vector<Span> spans;
  std::vector<std::pair<std::size_t, IndexMark>> marks;  // at byte offsets of text
  std::vector<std::pair<std::size_t, Rin>> named;        // where the runs naming persons begin
  bool indentFirstLine = true;
  double spaceBefore = 0;
  ChildItemStart child;

  void Append(std::string_view utf8, Emphasis emphasis = Emphasis::kNone, Rin person = 0) {
    const std::size_t start = text.size();
    text += utf8;
    if (emphasis != Emphasis::kNone && !utf8.empty())
      spans.push_back({start, text.size(), emphasis});
    if (person != 0 && !utf8.empty()) named.emplace_back(start, person);
  }

  // Where the mention `mark` at `offset` stands: at the first name of its
  // person from there on (a child line is marked before its text), else at
  // the offset itself.
  std::size_t MarkOffset(std::size_t offset, const IndexMark& mark) const {
    for (const auto& [start, person] : named) {
      if (start >= offset && person == mark.rin) return start;
    }
    return offset;
  }
};

// The columns of a child's label: the child's number as the line shows it,
// and the roman numeral that follows it under the register systems.
std::pair<std::string, std::string> LabelColumns(const ChildItemStart& child) {
  const std::string label = TrimText(child.label);
  const std::string number = TrimText(child.number);
  if (!number.empty() && label.size() > number.size() + 1 &&
      label.compare(0, number.size(), number) == 0 && label[number.size()] == ' ') {
    return {number, TrimText(label.substr(number.size()))};
  }
  return {label, ""};
}

struct LineBox {
  double top = 0, height = 0, baseline = 0, x = 0, width = 0;
};

// A piece drawn on the baseline of one line of a block, at `x` from the
// frame's left edge: the columns of a child line, the leaders and the
// reference of an index line.
struct Extra {
  int line = 0;
  double x = 0;
  Layout layout;
};

// One line of text set once, with its width.
struct Piece {
  Layout layout;
  double width = 0;
};

// A paragraph set into lines, ready to be placed.
struct SetBlock {
  Layout layout;
  double x = 0;  // of the layout, from the frame's left edge
  double spaceBefore = 0;
  bool keepWithNext = false;
  std::vector<LineBox> lines;
  std::vector<PangoLayoutLine*> layoutLines;  // owned by `layout`
  std::vector<Extra> extras;
  std::vector<std::pair<int, IndexMark>> marks;  // at line numbers
  std::string outline;                           // an outline entry at the block's first line

  double Height(int count) const {
    double height = 0;
    for (int i = 0; i < count && i < static_cast<int>(lines.size()); ++i) height += lines[i].height;
    return height;
  }
};

enum class PageKind { kFront, kBody, kIndex };

// The book face at `size` points, with the fallback face for what it lacks.
Font MakeFont(double size) {
  Font font(pango_font_description_new());
  const std::string families = std::string(kBookFace) + "," + std::string(kFallbackFace);
  pango_font_description_set_family(font.get(), families.c_str());
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  return font;
}

}  // namespace

int UnknownGlyphCount(std::string_view text) {
  GRef<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
  Layout layout(pango_layout_new(context.get()));
  Font font = MakeFont(12);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return pango_layout_get_unknown_glyphs_count(layout.get());
}

class PdfDocument::Typesetter {
 public:
  Typesetter(const Settings& settings, ByteSink& sink, RunStatus& status, const PdfOptions& options)
      : settings_(settings), sink_(sink), status_(status) {
    RequireFontFamily(kBookFace, kBookFacePackage);
    RequireFontFamily(kFallbackFace, kFallbackFacePackage);
    ValidatePageSettings(settings);
    paper_ = LookUpPaper(options.paper);
    SetUpGeometry();

    surface_ = cairo_pdf_surface_create_for_stream(&Typesetter::WriteToSink, this, paper_.width,
                                                   paper_.height);
    cr_ = cairo_create(surface_);
    CheckCairo();
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Kindrex");
    const std::string date = PdfDate(CurrentTime());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());

    context_ = GRef<PangoContext>(pango_cairo_create_context(cr_));
    pango_cairo_context_set_resolution(context_.get(), kInch);
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_.get(), fontOptions);
    cairo_font_options_destroy(fontOptions);
    pango_context_set_round_glyph_positions(context_.get(), FALSE);

    adultSize_ = TypePointSize(settings.Get("AdultTypeSize="));
    childSize_ = TypePointSize(settings.Get("ChildTypeSize="));
    adultFont_ = MakeFont(adultSize_);
    childFont_ = MakeFont(childSize_);
    smallFont_ = MakeFont(adultSize_ * 0.8);
    titleFont_ = MakeFont(adultSize_ * 2);
    headingFont_ = MakeFont(adultSize_ * 1.1);

    if (options.firstPageNumber) pageNumber_ = static_cast<int>(*options.firstPageNumber) - 1;
  }

  ~Typesetter() {
    abandoned_ = true;  // a document given up: its sink may be gone
    context_ = {};
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  // The book's calls.

  void StartSection(const SectionStart& section) {
    FinishBlocks();
    index_ = section.index;
    sectionName_ = BookText(section.startingName);
    sectionOutline_ = -1;
    if (section.ordinal == 1) {
      std::string title = BookText(TrimText(settings_.Get("Title=")));
      if (title.empty()) title = "The Descendants of " + sectionName_;
      cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    }
  }

  void TitlePage(std::string_view title, std::string_view note) {
    FlushAll();
    BeginRecto();
    BeginPage(PageKind::kFront);
    SectionOutline();
    // The title in a narrower measure, so that its lines break more evenly,
    // with a short rule under it.
    Paragraph p;
    p.indentFirstLine = false;
    p.Append(BookText(TrimText(title)));
    const double inset = textWidth_ * 0.12;
    SetBlock block = SetParagraphBlock(p, titleFont_.get(), PANGO_ALIGN_CENTER, false, inset);
    pango_layout_set_width(block.layout.get(), ToPango(textWidth_ - 2 * inset));
    block = MakeBlock(block.layout, inset);
    cursorY_ = bodyTop_ + (bodyBottom_ - bodyTop_) * 0.25;
    PlaceLines(block);
    const double ruleY = cursorY_ + kLine * 1.5;
    if (ruleY < bodyBottom_) {
      cairo_save(cr_);
      cairo_set_line_width(cr_, 0.6);
      cairo_move_to(cr_, textLeft_ + textWidth_ / 2 - kInch / 2, ruleY);
      cairo_line_to(cr_, textLeft_ + textWidth_ / 2 + kInch / 2, ruleY);
      cairo_stroke(cr_);
      cairo_restore(cr_);
    }
    if (!note.empty()) {
      // What the book shows of the living, under the rule.
      Paragraph line;
      line.Append(BookText(note));
      cursorY_ = ruleY + kLine;
      SetBlock noteBlock = SetParagraphBlock(line, smallFont_.get(), PANGO_ALIGN_CENTER, false, 0);
      PlaceLines(noteBlock);
    }
  }

  void Introduction(const std::vector<std::string>& lines) {
    FlushAll();
    BeginRecto();
    BeginPage(PageKind::kFront);
    SectionOutline();
    // Lines run together into paragraphs; an empty line ends a paragraph, and
    // a paragraph of one line in capitals is a heading.
    std::vector<std::string> paragraphs{""};
    for (const std::string& line : lines) {
      const std::string text = TrimText(line);
      if (text.empty()) {
        if (!paragraphs.back().empty()) paragraphs.emplace_back();
      } else {
        if (!paragraphs.back().empty()) paragraphs.back() += ' ';
        paragraphs.back() += text;
      }
    }
    bool afterHeading = true;
    for (const std::string& text : paragraphs) {
      if (text.empty()) continue;
      const bool heading = text.size() < 60 && !std::any_of(text.begin(), text.end(), [](char c) {
                             return c >= 'a' && c <= 'z';
                           });
      if (heading) {
        Submit(HeadingBlock(BookText(text), smallFont_.get(), kLine));
        afterHeading = true;
        continue;
      }
      Paragraph p;
      p.kind = ParagraphKind::kIntro;
      p.indentFirstLine = !afterHeading;
      p.spaceBefore = afterHeading ? kLine / 2 : 0;
      p.Append(BookText(text));
      Submit(SetParagraphBlock(p, adultFont_.get(), PANGO_ALIGN_LEFT, true, 0));
      afterHeading = false;
    }
  }

  void StartBody() {
    FlushAll();
    BeginRecto();
    BeginPage(PageKind::kBody);
    SectionOutline();
  }

  void GenerationHeading(std::string_view text, int, bool newPage) {
    FinishBlocks();
    if (newPage && pageOpen_ && !PageEmpty()) {
      FlushPending();
      BeginPage(PageKind::kBody);
    }
    SetBlock block = HeadingBlock(BookText(text), headingFont_.get(), kLine * 2);
    block.outline = BookText(text);
    Submit(std::move(block));
  }

  void StartEntry(const EntryStart& entry) {
    FinishBlocks();
    Paragraph p;
    p.kind = ParagraphKind::kEntry;
    if (entry.numberCentred) {
      Paragraph number;
      number.Append(BookText(entry.number), Emphasis::kBold);
      SetBlock block = SetParagraphBlock(number, adultFont_.get(), PANGO_ALIGN_CENTER, false, 0);
      block.spaceBefore = kLine;
      block.keepWithNext = true;
      Submit(std::move(block));
    } else {
      p.Append(BookText(entry.number), Emphasis::kBold);
      p.Append("  ");
      p.indentFirstLine = false;
      p.spaceBefore = kLine;
    }
    paragraph_ = std::move(p);
  }

  void WritePhrase(const std::vector<TextRun>& phrase) {
    Paragraph& p = OpenParagraph(ParagraphKind::kNote);
    for (const TextRun& run : phrase) {
      p.Append(BookText(run.text), EmphasisOf(run.style), run.person);
    }
  }

  void Mark(const IndexMark& mark) {
    if (paragraph_) {
      paragraph_->marks.emplace_back(paragraph_->text.size(), mark);
    } else {
      pendingMarks_.push_back(mark);
    }
  }

  void StartNotes(NotesKind kind, bool setApart) {
    notesKind_ = kind;
    noteBreakPending_ = false;
    if (setApart || !paragraph_) {
      FinishParagraph();
      Paragraph& p = OpenParagraph(NoteKind());
      p.spaceBefore = setApart ? kLine / 2 : 0;
    }
  }

  void NoteText(std::string_view text) {
    if (text.empty()) return;
    if (noteBreakPending_) {
      // Notes typed or imported line by line break where the line ended: a
      // line that starts with a small letter goes on with the sentence of
      // the line before, any other starts a paragraph.
      noteBreakPending_ = false;
      const auto first = static_cast<unsigned char>(text.front());
      if (UpperCodePage(first) != first) {
        OpenParagraph(NoteKind()).Append(" ");
      } else {
        FinishParagraph();
      }
    }
    OpenParagraph(NoteKind()).Append(BookText(text));
  }

  void NoteParagraphBreak() { noteBreakPending_ = paragraph_.has_value(); }

  void NoteItem(std::string_view text, bool ownLine) {
    noteBreakPending_ = false;
    if (ownLine) FinishParagraph();
    Paragraph& p = OpenParagraph(NoteKind());
    if (!p.text.empty() && p.text.back() != ' ' && !text.empty() && text.front() != ' ') {
      p.Append(" ");
    }
    p.Append(BookText(text));
  }

  void EndNotes() {
    noteBreakPending_ = false;
    FinishParagraph();
  }

  void StartChildren(bool) {
    FinishBlocks();
    Paragraph& p = OpenParagraph(ParagraphKind::kChildrenIntro);
    p.spaceBefore = kLine / 2;
  }

  void StartChildItem(const ChildItemStart& child) {
    FinishParagraph();
    Paragraph& p = OpenParagraph(ParagraphKind::kChild);
    p.child = child;
    // The marks made before the line name the child and the spouse on it.
    for (IndexMark& mark : pendingMarks_) p.marks.emplace_back(0, std::move(mark));
    pendingMarks_.clear();
  }

  void EndChildItem() { FinishParagraph(); }
  void EndChildren() { FinishBlocks(); }
  void EndEntry() { FinishBlocks(); }

  bool Index(BookIndex& index) {
    FlushAll();
    ResolvePendingMarks();
    const long columns = settings_.Number("IndexColumns=");
    if (columns == 3) return true;
    twoColumnIndex_ = columns == 2;
    BeginPage(PageKind::kIndex);
    SectionOutline();
    const std::string header = BookText(TrimText(settings_.Get("IndexHeader=")));
    AddOutline(header.empty() ? "Index" : header, pdfPage_, bodyTop_);

    IndexStyle style;
    style.type = settings_.Number("IndexType=");
    style.leaders = settings_.Number("Index-UseDotLeaders=") != 0;
    style.years = settings_.Number("Index-IncludeBirthDeath=") != 0;
    if (settings_.Flag("Index-UseSurnameSearchCharacter=") != 0) {
      style.searchText = BookText(settings_.FlagText("Index-UseSurnameSearchCharacter="));
    }
    bool stopped = false;
    bool first = true;
    std::string previousSurname;
    index.ForEachInNameOrder([&](const IndexEntry& entry) {
      if (status_.StopRequested()) {
        stopped = true;
        return false;
      }
      const std::string surname = ToUpperCodePage(entry.Surname);
      if (first || surname != previousSurname) {
        continuedSurname_.clear();
        Submit(SurnameHeading(surname, style, first));
        Submit(IndexEntryBlock(entry, style));
        // A column that goes on with this surname repeats its heading.
        continuedSurname_ = TrimText(surname).empty() ? "_______" : BookText(TrimText(surname));
        previousSurname = surname;
        first = false;
        return true;
      }
      Submit(IndexEntryBlock(entry, style));
      return true;
    });
    FlushPending();
    continuedSurname_.clear();
    twoColumnIndex_ = false;
    return !stopped;
  }

  void EndSection() { FlushAll(); }

  void Close(bool) {
    if (closed_) return;
    closed_ = true;
    FlushAll();
    EndPage();
    cairo_surface_finish(surface_);
    CheckCairo();
  }

  int PageCount() const { return pdfPage_; }

 private:
  struct IndexStyle {
    long type = 8;
    bool leaders = false;
    bool years = false;
    std::string searchText;
  };

  // Output.

  static cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Typesetter*>(closure);
    if (self->abandoned_ || self->writeError_) return CAIRO_STATUS_WRITE_ERROR;
    try {
      self->sink_.Write(std::string_view(reinterpret_cast<const char*>(data), length));
      return CAIRO_STATUS_SUCCESS;
    } catch (...) {
      self->writeError_ = std::current_exception();
      return CAIRO_STATUS_WRITE_ERROR;
    }
  }

  void CheckCairo() {
    if (writeError_) std::rethrow_exception(writeError_);
    const cairo_status_t status = cairo_status(cr_);
    if (status != CAIRO_STATUS_SUCCESS) {
      throw KindrexError(std::string("The PDF book cannot be written: ") +
                         cairo_status_to_string(status));
    }
  }

  static std::string PdfDate(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
  }

  // The page.

  void SetUpGeometry() {
    leftMargin_ = settings_.Number("LeftMargin=") * kColumn;
    rightMargin_ = settings_.Number("RightMargin=") * kColumn;
    twoSided_ = settings_.Number("PrintonBothSidesofthePaper=") != 0;
    textWidth_ = paper_.width - leftMargin_ - rightMargin_;
    const double top = settings_.Number("TopBlankLines=") * kLine;
    const double pageEnd =
        std::min(paper_.height,
                 (settings_.Number("TopBlankLines=") + settings_.Number("PageSize=")) * kLine);
    const double bottomLimit = pageEnd - settings_.Number("BottomBlankLines=") * kLine;
    footer_ = settings_.Flag("Footer=") != 0;
    headerBaseline_ = top + kLine * 0.75;
    bodyTop_ = top + 2 * kLine;
    footerBaseline_ = bottomLimit - kLine * 0.25;
    bodyBottom_ = footer_ ? bottomLimit - 2 * kLine : bottomLimit;
    if (textWidth_ < kInch || bodyBottom_ - bodyTop_ < 3 * kLine) {
      throw KindrexError(
          "The page settings leave no room for the text of the PDF book on " + paper_.name +
          " paper: check LeftMargin=, RightMargin=, TopBlankLines=, BottomBlankLines= and "
          "PageSize=");
    }
  }

  void BeginPage(PageKind kind) {
    EndPage();
    ++pdfPage_;
    pageOpen_ = true;
    pageKind_ = kind;
    const bool verso = twoSided_ && pdfPage_ % 2 == 0;
    textLeft_ = verso ? rightMargin_ : leftMargin_;
    column_ = 0;
    columns_ = kind == PageKind::kIndex && twoColumnIndex_ ? 2 : 1;
    cursorY_ = bodyTop_;
    if (kind == PageKind::kFront) return;
    ++pageNumber_;
    ++numberedPages_;
    status_.Show("LABEL4", std::to_string(pageNumber_));
    DrawHeaderAndFooter(kind);
  }

  // Two-sided books begin their title, introduction and body on a right-hand page.
  void BeginRecto() {
    if (twoSided_ && pdfPage_ % 2 == 1) BeginPage(PageKind::kFront);
  }

  void EndPage() {
    if (!pageOpen_) return;
    cairo_show_page(cr_);
    pageOpen_ = false;
    CheckCairo();
  }

  void DrawHeaderAndFooter(PageKind kind) {
    std::vector<std::string> parts;
    if (kind == PageKind::kIndex) {
      parts.push_back(BookText(TrimText(settings_.Get("IndexHeader="))));
    } else if (settings_.Get("Header=").substr(0, 1) == "1") {
      parts.push_back(BookText(TrimText(settings_.FlagText("Header="))));
    }
    const std::time_t now = CurrentTime();
    if (settings_.Number("DateinHeader=") != 0) parts.push_back(DateText(now));
    if (settings_.Number("TimeinHeader=") != 0) parts.push_back(TimeText(now));
    std::string header;
    for (const std::string& part : parts) {
      if (part.empty()) continue;
      if (!header.empty()) header += "    ";
      header += part;
    }
    // The header and footer texts repeat from page to page: their layouts are
    // made again only when the text changes.
    if (!header.empty()) {
      if (header != headerText_) {
        headerText_ = header;
        headerLayout_ = LineLayout(header, smallFont_.get(), Emphasis::kItalic);
      }
      DrawCentred(headerLayout_, headerBaseline_);
    }
    Layout number = LineLayout(std::to_string(pageNumber_), smallFont_.get(), Emphasis::kNone);
    const bool right = twoSided_ ? pdfPage_ % 2 == 1 : numberedPages_ % 2 == 1;
    const double x = right ? textLeft_ + textWidth_ - LineWidth(number) : textLeft_;
    DrawLine(number, x, headerBaseline_);
    // A hairline under the running head.
    cairo_save(cr_);
    cairo_set_line_width(cr_, 0.4);
    cairo_move_to(cr_, textLeft_, headerBaseline_ + kLine * 0.45);
    cairo_line_to(cr_, textLeft_ + textWidth_, headerBaseline_ + kLine * 0.45);
    cairo_stroke(cr_);
    cairo_restore(cr_);
    if (footer_) {
      if (footerLayout_.get() == nullptr) {
        footerLayout_ = LineLayout(BookText(TrimText(settings_.FlagText("Footer="))),
                                   smallFont_.get(), Emphasis::kItalic);
      }
      DrawCentred(footerLayout_, footerBaseline_);
    }
  }

  bool PageEmpty() const { return column_ == 0 && cursorY_ <= bodyTop_ + kFit; }
  bool FrameEmpty() const { return cursorY_ <= bodyTop_ + kFit; }
  double ColumnGap() const { return kInch / 4; }
  double FrameWidth() const {
    return columns_ == 2 || twoColumnIndex_ ? (textWidth_ - ColumnGap()) / 2 : textWidth_;
  }
  double FrameLeft() const { return textLeft_ + column_ * (FrameWidth() + ColumnGap()); }

  void NextFrame() {
    if (column_ + 1 < columns_) {
      ++column_;
      cursorY_ = bodyTop_;
    } else {
      BeginPage(pageKind_);
    }
    if (!continuedSurname_.empty() && pageKind_ == PageKind::kIndex) {
      Paragraph p;
      p.indentFirstLine = false;
      p.Append(continuedSurname_, Emphasis::kBold);
      p.Append(" (continued)", Emphasis::kItalic);
      SetBlock block = SetParagraphBlock(p, adultFont_.get(), PANGO_ALIGN_LEFT, false, 0);
      PlaceLines(block);
    }
  }

  void EnsurePage() {
    if (!pageOpen_) BeginPage(PageKind::kBody);
  }

  // Setting text.

  // Sets the emphasis of `spans`, and with `lineHeight` the distance of the
  // baselines, the same for every line whatever face supplies a character.
  static void ApplySpans(PangoLayout* layout, const std::vector<Span>& spans,
                         double lineHeight = 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (lineHeight > 0) {
      pango_attr_list_insert(attrs, pango_attr_line_height_new_absolute(ToPango(lineHeight)));
    }
    for (const Span& span : spans) {
      PangoAttribute* attr = span.emphasis == Emphasis::kItalic
                                 ? pango_attr_style_new(PANGO_STYLE_ITALIC)
                                 : pango_attr_weight_new(PANGO_WEIGHT_BOLD);
      attr->start_index = static_cast<guint>(span.start);
      attr->end_index = static_cast<guint>(span.end);
      pango_attr_list_insert(attrs, attr);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }

  // A layout of one line, not wrapped.
  Layout LineLayout(const std::string& text, const PangoFontDescription* font,
                    Emphasis emphasis) const {
    Layout layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), font);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    if (emphasis != Emphasis::kNone) ApplySpans(layout.get(), {{0, text.size(), emphasis}});
    return layout;
  }

  static double LineWidth(const Layout& layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return FromPango(logical.width);
  }

  void DrawLine(const Layout& layout, double x, double baseline) {
    cairo_move_to(cr_, x, baseline);
    pango_cairo_show_layout_line(cr_, pango_layout_get_line_readonly(layout.get(), 0));
  }

  void DrawCentred(const Layout& layout, double baseline) {
    DrawLine(layout, textLeft_ + (textWidth_ - LineWidth(layout)) / 2, baseline);
  }

  // Sets `layout` (its text, font and width already given) into a block.
  static SetBlock MakeBlock(Layout layout, double x) {
    SetBlock block;
    block.layout = std::move(layout);
    block.x = x;
    PangoLayoutIter* it = pango_layout_get_iter(block.layout.get());
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(it, nullptr, &logical);
      block.lines.push_back({FromPango(logical.y), FromPango(logical.height),
                             FromPango(pango_layout_iter_get_baseline(it)), FromPango(logical.x),
                             FromPango(logical.width)});
      block.layoutLines.push_back(pango_layout_iter_get_line_readonly(it));
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return block;
  }

  int LineOfIndex(const SetBlock& block, std::size_t offset) const {
    int line = 0, x = 0;
    pango_layout_index_to_line_x(block.layout.get(), static_cast<int>(offset), FALSE, &line, &x);
    return std::clamp(line, 0, static_cast<int>(block.lines.size()) - 1);
  }

  static double LineHeight(const PangoFontDescription* font) {
    return FromPango(pango_font_description_get_size(font)) * 1.25;
  }

  SetBlock SetParagraphBlock(const Paragraph& p, const PangoFontDescription* font,
                             PangoAlignment align, bool justify, double x) {
    Layout layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), font);
    pango_layout_set_width(layout.get(), ToPango(FrameWidth() - x));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), align);
    pango_layout_set_justify(layout.get(), justify);
    if (p.indentFirstLine) pango_layout_set_indent(layout.get(), ToPango(adultSize_ * 1.5));
    pango_layout_set_text(layout.get(), p.text.data(), static_cast<int>(p.text.size()));
    ApplySpans(layout.get(), p.spans, LineHeight(font));
    SetBlock block = MakeBlock(std::move(layout), x);
    block.spaceBefore = p.spaceBefore;
    for (const auto& [offset, mark] : p.marks) {
      block.marks.emplace_back(LineOfIndex(block, p.MarkOffset(offset, mark)), mark);
    }
    return block;
  }

  SetBlock HeadingBlock(const std::string& text, const PangoFontDescription* font,
                        double spaceBefore) {
    Layout layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), font);
    pango_layout_set_width(layout.get(), ToPango(FrameWidth()));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(ToPango(adultSize_ * 0.05)));
    pango_attr_list_insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);
    SetBlock block = MakeBlock(std::move(layout), 0);
    block.spaceBefore = spaceBefore;
    block.keepWithNext = true;
    return block;
  }

  // The lines of a children list: the "+" mark, the child's number and the
  // roman numeral in columns, right-aligned and as wide as the list needs,
  // and the text hanging beside them.
  void SubmitChildren() {
    if (children_.empty()) return;
    std::vector<Paragraph> list = std::move(children_);
    children_.clear();
    const double em = childSize_;
    const double gap = em * 0.5;
    const Piece plus = CachedPiece("+", childFont_.get());
    struct Columns {
      Piece number, numeral;
    };
    std::vector<Columns> columns;
    // The columns widen as the numbers grow and never narrow again, so that
    // the lists of a book stand alike.
    double& numberWidth = childNumberWidth_;
    numberWidth = std::max(numberWidth, CachedPiece("00", childFont_.get()).width);
    double numeralWidth = 0;
    for (const Paragraph& p : list) {
      const auto [number, numeral] = LabelColumns(p.child);
      Columns c;
      if (!number.empty()) {
        c.number = CachedPiece(BookText(number), childFont_.get());
        numberWidth = std::max(numberWidth, c.number.width);
      }
      if (!numeral.empty()) {
        c.numeral = CachedPiece(numeral, childFont_.get());
        childNumeralWidth_ = std::max(
            {childNumeralWidth_, c.numeral.width, CachedPiece("iii", childFont_.get()).width});
        numeralWidth = childNumeralWidth_;
      }
      columns.push_back(std::move(c));
    }
    const double markX = adultSize_ * 1.5;
    const double numberRight = markX + plus.width + gap + numberWidth;
    const double numeralRight = numberRight + (numeralWidth > 0 ? gap + numeralWidth : 0);
    const double textX = numeralRight + gap * 1.5;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Paragraph& p = list[i];
      p.indentFirstLine = false;
      SetBlock block = SetParagraphBlock(p, childFont_.get(), PANGO_ALIGN_LEFT, false, textX);
      if (p.child.continues) block.extras.push_back({0, markX, plus.layout});
      const Columns& c = columns[i];
      if (c.number.layout.get() != nullptr) {
        block.extras.push_back({0, numberRight - c.number.width, c.number.layout});
      }
      if (c.numeral.layout.get() != nullptr) {
        block.extras.push_back({0, numeralRight - c.numeral.width, c.numeral.layout});
      }
      // The last child of a list never stands alone at the top of a page.
      block.keepWithNext = i + 2 == list.size();
      Submit(std::move(block));
    }
  }

  // One line of a short text that repeats (a mark, a number, a roman
  // numeral), set once: the cache is emptied when it grows large, so that
  // its memory stays flat in the size of the book.
  Piece CachedPiece(const std::string& text, const PangoFontDescription* font) {
    if (cachedPieces_.size() >= 4096) cachedPieces_.clear();
    auto [it, added] = cachedPieces_.try_emplace({text, font});
    if (added) {
      it->second.layout = LineLayout(text, font, Emphasis::kNone);
      it->second.width = LineWidth(it->second.layout);
    }
    return it->second;
  }

  SetBlock SurnameHeading(const std::string& surname, const IndexStyle& style, bool first) {
    Paragraph p;
    p.indentFirstLine = false;
    if (TrimText(surname).empty()) {
      p.Append("_______", Emphasis::kBold);
    } else {
      p.Append(BookText(TrimText(surname)), Emphasis::kBold);
      p.Append(style.searchText);
    }
    SetBlock block = SetParagraphBlock(p, adultFont_.get(), PANGO_ALIGN_LEFT, false, 0);
    // A blank line of the index before each surname keeps the two columns
    // on one grid of lines.
    block.spaceBefore = first ? 0 : LineHeight(adultFont_.get());
    block.keepWithNext = true;
    return block;
  }

  SetBlock IndexEntryBlock(const IndexEntry& entry, const IndexStyle& style) {
    const double em = adultSize_;
    Paragraph p;
    p.indentFirstLine = false;
    p.Append(entry.GivenName.empty() ? "_____" : BookText(entry.GivenName), Emphasis::kItalic);
    if (!entry.Title.empty()) p.Append(", " + BookText(entry.Title));
    if (style.years && (entry.BirthDate > 0 || entry.DeathDate > 0)) {
      p.Append(" (" + (entry.BirthDate > 0 ? std::to_string(entry.BirthDate) : "") + "\u2013" +
               (entry.DeathDate > 0 ? std::to_string(entry.DeathDate) : "") + ")");
    }
    const std::string number = BookText(entry.BookNumber);
    const std::string page = std::to_string(entry.PageNumber);
    std::string reference = style.type == 7 ? number : page;
    if (style.type == 9) p.Append("  " + number);
    const Piece referencePiece = CachedPiece(reference, adultFont_.get());
    const double referenceWidth = referencePiece.width;
    const double frameWidth = FrameWidth();

    // The name wraps with a hanging indent beside the reference.
    Layout layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), adultFont_.get());
    pango_layout_set_width(layout.get(), ToPango(frameWidth - em - referenceWidth - em));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_indent(layout.get(), ToPango(-em));
    pango_layout_set_text(layout.get(), p.text.data(), static_cast<int>(p.text.size()));
    ApplySpans(layout.get(), p.spans, LineHeight(adultFont_.get()));
    SetBlock block = MakeBlock(std::move(layout), em);
    const int last = static_cast<int>(block.lines.size()) - 1;
    const double referenceX = frameWidth - referenceWidth;
    if (style.leaders) {
      const double pitch = em * 0.45;
      const double start = em + block.lines[last].x + block.lines[last].width + em * 0.3;
      const double first = std::ceil(start / pitch) * pitch;
      const int count = static_cast<int>(std::floor((referenceX - em * 0.3 - first) / pitch));
      if (count > 0) block.extras.push_back({last, first, Leaders(count, pitch)});
    }
    block.extras.push_back({last, referenceX, referencePiece.layout});
    return block;
  }

  // `count` dots at `pitch`, so that the leaders of all lines stand in columns.
  Layout Leaders(int count, double pitch) {
    auto found = leaders_.find(count);
    if (found != leaders_.end()) return found->second;
    if (dotWidth_ == 0) dotWidth_ = LineWidth(LineLayout(".", adultFont_.get(), Emphasis::kNone));
    const std::string dots(static_cast<std::size_t>(count), '.');
    Layout layout = LineLayout(dots, adultFont_.get(), Emphasis::kNone);
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(ToPango(pitch - dotWidth_)));
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);
    leaders_.emplace(count, layout);
    return layout;
  }

  // Paragraphs.

  ParagraphKind NoteKind() const {
    return notesKind_ == NotesKind::kTagged ? ParagraphKind::kTaggedNote : ParagraphKind::kNote;
  }

  Paragraph& OpenParagraph(ParagraphKind kind) {
    if (!paragraph_) {
      paragraph_ = Paragraph{};
      paragraph_->kind = kind;
    }
    return *paragraph_;
  }

  void FinishParagraph() {
    if (!paragraph_) return;
    Paragraph p = std::move(*paragraph_);
    paragraph_.reset();
    // Marks after the last text name what follows: they go with the next block.
    while (!p.marks.empty() && p.marks.back().first >= p.text.size() && !p.text.empty()) {
      pendingMarks_.insert(pendingMarks_.begin(), p.marks.back().second);
      p.marks.pop_back();
    }
    if (p.text.empty()) {
      for (auto& [offset, mark] : p.marks) pendingMarks_.push_back(mark);
      return;
    }
    if (p.kind == ParagraphKind::kChild) {
      // A children list is set as a whole, so that its columns align.
      children_.push_back(std::move(p));
      return;
    }
    SetBlock block = SetParagraphBlock(p, adultFont_.get(), PANGO_ALIGN_LEFT, true, 0);
    block.keepWithNext = p.kind == ParagraphKind::kChildrenIntro;
    Submit(std::move(block));
  }

  // Placing blocks.

  void Submit(SetBlock block) {
    EnsurePage();
    std::vector<std::pair<int, IndexMark>> marks;
    for (IndexMark& mark : pendingMarks_) marks.emplace_back(0, std::move(mark));
    pendingMarks_.clear();
    block.marks.insert(block.marks.begin(), marks.begin(), marks.end());
    if (block.keepWithNext) {
      pending_.push_back(std::move(block));
      return;
    }
    // The held blocks go with at least the first two lines of this one.
    double needed = 0;
    bool atTop = FrameEmpty();
    for (const SetBlock& held : pending_) {
      needed += (atTop ? 0 : held.spaceBefore) + held.Height(static_cast<int>(held.lines.size()));
      atTop = false;
    }
    const int lines = static_cast<int>(block.lines.size());
    needed += (atTop ? 0 : block.spaceBefore) + block.Height(lines <= 3 ? lines : 2);
    if (!FrameEmpty() && cursorY_ + needed > bodyBottom_ + kFit) NextFrame();
    FlushPending();
    PlaceLines(block);
  }

  void FlushPending() {
    std::vector<SetBlock> held = std::move(pending_);
    pending_.clear();
    for (SetBlock& block : held) PlaceLines(block);
  }

  void FlushAll() {
    FinishBlocks();
    FlushPending();
  }

  // Ends the open paragraph and sets the children list it may close.
  void FinishBlocks() {
    FinishParagraph();
    SubmitChildren();
  }

  void ResolvePendingMarks() {
    if (index_ != nullptr) {
      for (const IndexMark& mark : pendingMarks_) index_->AddIndexEntry(mark, pageNumber_);
    }
    pendingMarks_.clear();
  }

  // Places the lines of `block` from the cursor on, going to the next column
  // or page when the frame is full: never a paragraph's first line alone at
  // the foot of a frame, never its last line alone at the top of the next.
  void PlaceLines(SetBlock& block) {
    EnsurePage();
    if (!FrameEmpty()) cursorY_ += block.spaceBefore;
    const int n = static_cast<int>(block.lines.size());
    std::vector<int> pageOfLine(n, pageNumber_);
    int i = 0;
    while (i < n) {
      int fit = 0;
      double y = cursorY_;
      while (i + fit < n && y + block.lines[i + fit].height <= bodyBottom_ + kFit) {
        y += block.lines[i + fit].height;
        ++fit;
      }
      const int take = LinesForFrame(fit, n - i, i > 0, FrameEmpty());
      for (int k = 0; k < take; ++k, ++i) {
        const LineBox& box = block.lines[i];
        const double baseline = cursorY_ + box.baseline - box.top;
        const double left = FrameLeft();
        if (i == 0 && !block.outline.empty()) AddOutline(block.outline, pdfPage_, cursorY_);
        cairo_move_to(cr_, left + block.x + box.x, baseline);
        pango_cairo_show_layout_line(cr_, block.layoutLines[i]);
        for (const Extra& extra : block.extras) {
          if (extra.line == i) DrawLine(extra.layout, left + extra.x, baseline);
        }
        pageOfLine[i] = pageNumber_;
        cursorY_ += box.height;
      }
      if (i < n) NextFrame();
    }
    if (index_ != nullptr) {
      for (const auto& [line, mark] : block.marks) index_->AddIndexEntry(mark, pageOfLine[line]);
    }
  }

  // The outline: an entry per section, with its generations and its index.

  void SectionOutline() {
    if (sectionOutline_ >= 0) return;
    const std::string name = sectionName_.empty() ? "Book" : sectionName_;
    sectionOutline_ =
        AddOutlineUnder(CAIRO_PDF_OUTLINE_ROOT, name, pdfPage_, 0, CAIRO_PDF_OUTLINE_FLAG_OPEN);
  }

  void AddOutline(const std::string& text, int page, double y) {
    SectionOutline();
    AddOutlineUnder(sectionOutline_, text, page, y, 0);
  }

  int AddOutlineUnder(int parent, const std::string& text, int page, double y, int flags) {
    char link[96];
    std::snprintf(link, sizeof link, "page=%d pos=[%.1f %.1f]", std::max(page, 1), textLeft_,
                  std::max(y - kLine, 0.0));
    return cairo_pdf_surface_add_outline(surface_, parent, text.c_str(), link,
                                         static_cast<cairo_pdf_outline_flags_t>(flags));
  }

  const Settings& settings_;
  ByteSink& sink_;
  RunStatus& status_;
  PaperSize paper_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  GRef<PangoContext> context_;
  std::exception_ptr writeError_;
  bool abandoned_ = false;
  bool closed_ = false;

  double adultSize_ = 12, childSize_ = 12;
  Font adultFont_, childFont_, smallFont_, titleFont_, headingFont_;
  std::map<int, Layout> leaders_;
  double childNumberWidth_ = 0, childNumeralWidth_ = 0;
  std::string headerText_;
  std::string continuedSurname_;  // the surname whose index entries go on
  Layout headerLayout_, footerLayout_;
  std::map<std::pair<std::string, const PangoFontDescription*>, Piece> cachedPieces_;
  double dotWidth_ = 0;

  // The page: margins, the frame of the text, the header and footer lines.
  double leftMargin_ = 0, rightMargin_ = 0, textWidth_ = 0, textLeft_ = 0;
  double headerBaseline_ = 0, bodyTop_ = 0, bodyBottom_ = 0, footerBaseline_ = 0;
  bool footer_ = false;
  bool twoSided_ = false;
  bool twoColumnIndex_ = false;

  // Where the text stands.
  bool pageOpen_ = false;
  PageKind pageKind_ = PageKind::kBody;
  int pdfPage_ = 0;        // PDF pages begun
  int pageNumber_ = 0;     // the number of the current numbered page
  int numberedPages_ = 0;  // numbered pages begun
  int column_ = 0, columns_ = 1;
  double cursorY_ = 0;

  // What is being written.
  BookIndex* index_ = nullptr;
  std::string sectionName_;
  int sectionOutline_ = -1;
  NotesKind notesKind_ = NotesKind::kPlain;
  bool noteBreakPending_ = false;  // a note's line ended: the next may go on with its sentence
  std::optional<Paragraph> paragraph_;
  std::vector<Paragraph> children_;  // the lines of the children list being written
  std::vector<SetBlock> pending_;
  std::vector<IndexMark> pendingMarks_;
};

PdfDocument::PdfDocument(const Settings& settings, ByteSink& sink, RunStatus& status,
                         const PdfOptions& options)
    : typesetter_(std::make_unique<Typesetter>(settings, sink, status, options)) {}
PdfDocument::~PdfDocument() = default;

void PdfDocument::StartSection(const SectionStart& section) { typesetter_->StartSection(section); }
void PdfDocument::TitlePage(std::string_view title, std::string_view note) {
  typesetter_->TitlePage(title, note);
}
void PdfDocument::Introduction(const std::vector<std::string>& lines) {
  typesetter_->Introduction(lines);
}
void PdfDocument::StartBody() { typesetter_->StartBody(); }
void PdfDocument::GenerationHeading(std::string_view text, int generation, bool newPage) {
  typesetter_->GenerationHeading(text, generation, newPage);
}
void PdfDocument::StartEntry(const EntryStart& entry) { typesetter_->StartEntry(entry); }
void PdfDocument::WritePhrase(const std::vector<TextRun>& phrase) {
  typesetter_->WritePhrase(phrase);
}
void PdfDocument::Mark(const IndexMark& mark) { typesetter_->Mark(mark); }
void PdfDocument::StartNotes(NotesKind kind, bool setApart) {
  typesetter_->StartNotes(kind, setApart);
}
void PdfDocument::NoteText(std::string_view text) { typesetter_->NoteText(text); }
void PdfDocument::NoteParagraphBreak() { typesetter_->NoteParagraphBreak(); }
void PdfDocument::NoteItem(std::string_view text, bool ownLine) {
  typesetter_->NoteItem(text, ownLine);
}
void PdfDocument::EndNotes() { typesetter_->EndNotes(); }
void PdfDocument::StartChildren(bool first) { typesetter_->StartChildren(first); }
void PdfDocument::StartChildItem(const ChildItemStart& child) {
  typesetter_->StartChildItem(child);
}
void PdfDocument::EndChildItem() { typesetter_->EndChildItem(); }
void PdfDocument::EndChildren() { typesetter_->EndChildren(); }
void PdfDocument::EndEntry() { typesetter_->EndEntry(); }
bool PdfDocument::Index(BookIndex& index) { return typesetter_->Index(index); }
void PdfDocument::EndSection() { typesetter_->EndSection(); }
void PdfDocument::Close(bool complete) { typesetter_->Close(complete); }
int PdfDocument::PageCount() const { return typesetter_->PageCount(); }

}  // namespace kindrex
