// The book as one self-contained HTML5 page.
#include "output/html_document.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/text.h"
#include "output/book_index.h"

namespace kindrex {
namespace {

// The page's whole style. The measure is set in ems so that a line holds
// about 70 characters on a wide screen and the text fills a phone's width;
// nothing is wider than the screen. Printing starts the title page, the
// introduction, each book section, the index and (where the settings ask)
// each generation on a page of its own.
constexpr std::string_view kStyle = R"css(
:root{color-scheme:light dark;--ink:#211e1a;--paper:#fbf9f4;--muted:#6e665b;--rule:#d8d0c2;--accent:#8a3b12}
@media (prefers-color-scheme:dark){:root{--ink:#e9e4da;--paper:#1c1b19;--muted:#a69e91;--rule:#45413a;--accent:#eba57c}}
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%;font-family:"TeX Gyre Pagella","Palatino Linotype",Palatino,"Book Antiqua","URW Palladio L",Georgia,serif}
body{margin:0;background:var(--paper);color:var(--ink);font-size:clamp(1rem,.9rem + .35vw,1.1875rem);line-height:1.55;overflow-wrap:break-word;font-kerning:normal;font-variant-numeric:oldstyle-nums}
.book{max-width:35em;margin:0 auto;padding:2.5em 1.25em 4em}
.book+.book{border-top:1px solid var(--rule)}
h1,h2,h3{font-weight:normal;line-height:1.25;overflow-wrap:anywhere}
a{color:inherit;text-decoration:underline;text-decoration-color:var(--rule);text-decoration-thickness:1px;text-underline-offset:.2em}
a:hover{color:var(--accent);text-decoration-color:currentColor}
b{font-weight:bold}
.title-page{text-align:center;padding:min(24vh,12em) 0 min(18vh,9em)}
.title-page h1{font-size:clamp(1.5em,1em + 3vw,2.2em);letter-spacing:.06em;margin:0}
.introduction{margin:0 0 3em}
.introduction h2{font-size:1em;letter-spacing:.14em;text-align:center;margin:0 0 1.2em}
.introduction p{margin:0}
.introduction p+p{text-indent:1.5em}
.generation h2{display:flex;align-items:center;gap:.9em;font-size:.95em;letter-spacing:.2em;text-align:center;margin:2.8em 0 1.6em;color:var(--muted)}
.generation h2::before,.generation h2::after{content:"";flex:1 1 1em;border-top:1px solid var(--rule)}
.entry{margin:0 0 1.35em;padding-left:2.75em}
.entry p{margin:0}
.entry>p+p,.notes{margin-top:.45em}
.lead .number{float:left;min-width:2.75em;margin-left:-2.75em;padding-right:.6em;font-weight:bold;font-variant-numeric:lining-nums}
.entry.centred{padding-left:0}
p.number{font-weight:bold;text-align:center;margin:0 0 .2em;font-variant-numeric:lining-nums}
.notes p+p{text-indent:1.5em}
.notes.tagged p+p{text-indent:0}
.entry .children-intro{margin-top:.6em}
ol.children{display:table;list-style:none;margin:.3em 0 0;padding:0}
ol.children li{display:table-row}
ol.children li>span{display:table-cell;vertical-align:baseline;padding:.12em .5em .12em 0}
ol.children .mark{width:1.2em;text-align:center;font-weight:bold}
ol.children .mark a{color:var(--accent);text-decoration:none}
ol.children .n{width:1.8em;text-align:right;white-space:nowrap;font-variant-numeric:lining-nums tabular-nums}
ol.children .r{width:1.9em;text-align:right;white-space:nowrap;font-style:italic;color:var(--muted)}
ol.children span.r:empty{width:0;padding:0}
ol.children .line{overflow-wrap:anywhere;padding-right:0}
.index h2{font-size:1.05em;letter-spacing:.2em;text-transform:uppercase;text-align:center;margin:3em 0 1.5em}
.index .names{column-gap:2.5em}
.index.two .names{columns:2 15em}
.index h3{font-size:.95em;font-weight:bold;letter-spacing:.08em;margin:1.1em 0 .25em;break-after:avoid}
.index h3:first-child{margin-top:0}
.index ul{list-style:none;margin:0;padding:0}
.index li{display:flex;align-items:last baseline;gap:.35em;padding-left:1.2em;break-inside:avoid}
.index .who{flex:0 1 auto}
.index .leader{flex:1 1 1em;min-width:.6em}
.index.dots .leader{border-bottom:1px dotted var(--muted)}
.index .refs{flex:0 0 auto;max-width:65%;text-align:right;font-variant-numeric:lining-nums}
.index .years{color:var(--muted);white-space:nowrap}
@media screen and (min-width:62em){.index.two{margin-left:-8em;margin-right:-8em}}
.stopped,.unwritten{margin:2em 0;padding:.6em 1em;border-left:3px solid var(--accent);font-style:italic}
@media (max-width:30em){.entry{padding-left:0}.lead .number{float:none;min-width:0;margin-left:0;padding-right:0}.index li{padding-left:.6em}}
@page{margin:20mm 18mm 22mm;@bottom-center{content:counter(page);font-size:9pt}}
@page:first{@top-center{content:none}@bottom-center{content:none}@bottom-right{content:none}}
@media print{
:root{--ink:#000;--paper:#fff;--muted:#444;--rule:#999;--accent:#000}
body{font-size:11pt}
.book{padding:0}
.book+.book{border:0;break-before:page}
.title-page{padding:30vh 0 0;break-after:page}
.introduction{break-after:page}
.generation.page{break-before:page}
.index{break-before:page}
a{text-decoration:none}
h2,h3,.lead .number,.children-intro{break-after:avoid}
p,li{orphans:2;widows:2}
ol.children li{break-inside:avoid}
}
)css";

// True also for an empty string, since all_of over no characters holds. WritePhrase skips empty
// runs before asking, so here it only tells apart runs made wholly of spaces.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// A book number as it stands in an id: letters, digits and dots as they
// are, any other byte as "_" and its two hex digits, so that numbers that
// differ keep ids that differ.
std::string NumberInId(std::string_view number) {
  // Each byte becomes at most three characters. Example: "1 2" becomes "1_202". The underscore
  // itself is escaped too, to "_5F", so an escape can never be confused with a literal underscore
  // in the number.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string id;
  for (const char c : number) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.') {
      id += c;
    } else {
      // Taken as unsigned so that bytes from 0x80 up index kHex with a high nibble of 8 to F and
      // not with a negative value.
      const auto byte = static_cast<unsigned char>(c);
      id += '_';
      id += kHex[byte >> 4];
      id += kHex[byte & 15];
    }
  }
  return id;
}

// The text of a child's label in at most two parts: the number and the roman
// numeral of the register systems, or the one number of the others.
std::vector<std::string> LabelParts(std::string_view label) {
  // The first part runs from the first non-blank to the next space; the second part is all the
  // rest, trimmed on both sides. Example: "  12 iv " gives "12" and "iv". A label of blanks gives
  // no parts, and a third part never arises.
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < label.size()) {
    while (i < label.size() && label[i] == ' ') ++i;
    if (i == label.size()) break;
    // Only the first part stops at a space; once one part exists, the search runs to the end of
    // the label.
    const size_t end = parts.empty() ? label.find(' ', i) : label.size();
    const size_t stop = end == std::string_view::npos ? label.size() : end;
    parts.push_back(TrimRight(label.substr(i, stop - i)));
    i = stop;
  }
  return parts;
}

// The type sizes of the settings as a share of the normal size.
double TypeScale(std::string_view size) {
  // Any other value, an empty setting included, keeps the normal size.
  if (size == "Courier 12cpi") return 0.92;
  if (size == "Courier 17cpi") return 0.84;
  return 1.0;
}

// A line of the index: one person, with the references of consecutive
// mentions joined.
struct IndexLine {
  // The surname is left out: Index compares it separately, since it also decides the group
  // heading.
  std::int32_t rin = 0;
  std::string givenName, title;
  int birthYear = 0, deathYear = 0;
  std::string refs;  // HTML
  // Rows join into one line only when the record number, given name, title and both years all
  // agree.
  bool SamePerson(const IndexEntry& row) const {
    return row.RecordNumber == rin && row.GivenName == givenName && row.Title == title &&
           row.BirthDate == birthYear && row.DeathDate == deathYear;
  }
};

// Escapes what HTML gives a meaning to, after the conversion to UTF-8. Runs
// of plain ASCII are copied whole.
void AppendEscaped(std::string& out, std::string_view cp437) {
  // `plain` is where the run of ASCII not yet copied begins; each special byte first copies that
  // run, then writes its own replacement.
  size_t plain = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const char c = cp437[i];
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII other than the four characters HTML gives a meaning to stays in the pending
    // run.
    if (byte >= 0x20 && byte < 0x7f && c != '&' && c != '<' && c != '>' && c != '"') continue;
    out.append(cp437.substr(plain, i - plain));
    plain = i + 1;
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control bytes and bytes from 0x7F up are converted one at a time.
        out += Cp437ToUtf8(std::string_view(&c, 1));
    }
  }
  // The run after the last special byte; with no special bytes this one append copies the whole
  // input.
  out.append(cp437.substr(plain));
}

// Used where escaped text is stored before it is written, as in the references of an index line.
std::string Escaped(std::string_view cp437) {
  std::string out;
  AppendEscaped(out, cp437);
  return out;
}

// Code page 437 text as a quoted string of the style sheet.
std::string CssString(std::string_view cp437) {
  // The text is converted first, so the escapes act on UTF-8. Quote and backslash are backslashed.
  // '<' becomes a hex escape whose trailing space ends the escape, so a following hex digit is not
  // read into it, and no "</style>" can appear inside the sheet.
  std::string css = "\"";
  for (const char c : Cp437ToUtf8(cp437)) {
    if (c == '"' || c == '\\') {
      css += '\\';
      css += c;
    } else if (c == '<') {
      css += "\\3c ";
    } else {
      css += c;
    }
  }
  return css + "\"";
}

}  // namespace

// Inline elements (text spans and links) close without a newline, so no whitespace is added inside
// a line.
std::string_view HtmlDocument::ClosingTag(Element element) {
  switch (element) {
    case Element::kBook:
    case Element::kEntry:
      return "</article>\n";
    case Element::kIntroduction:
    case Element::kGeneration:
    case Element::kIndex:
      return "</section>\n";
    case Element::kNotes:
    case Element::kIndexNames:
      return "</div>\n";
    case Element::kList:
      return "</ol>\n";
    case Element::kItem:
      return "</li>\n";
    case Element::kText:
      return "</span>";
    case Element::kParagraph:
      return "</p>\n";
    case Element::kLink:
      return "</a>";
    case Element::kIndexGroup:
      return "</ul>\n";
  }
  // Reached only for a value outside the enumeration; nothing is written then.
  return {};
}

// Only references are kept, so the settings, sink and status must outlive the document.
HtmlDocument::HtmlDocument(const Settings& settings, ByteSink& sink, RunStatus& status)
    : settings_(settings), sink_(sink), status_(status) {}

HtmlDocument::~HtmlDocument() = default;

// Output gathers in out_ and goes to the sink once it reaches 65536 bytes. A KindrexError from the
// sink passes out of Put.
void HtmlDocument::Put(std::string_view html) {
  out_ += html;
  if (out_.size() >= (1u << 16)) Flush();
}

void HtmlDocument::PutText(std::string_view text) {
  AppendEscaped(out_, text);
  if (out_.size() >= (1u << 16)) Flush();
}

// If the sink throws, out_ is not cleared.
void HtmlDocument::Flush() {
  if (out_.empty()) return;
  sink_.Write(out_);
  out_.clear();
}

// open_ mirrors the nesting of the HTML written so far, so the Close functions can emit the right
// closing tags in the right order.
void HtmlDocument::Open(Element element, std::string_view openTag) {
  Put(openTag);
  open_.push_back(element);
}

// Needs a non-empty open_. Closing a link ends linkTarget_ and writes the blanks held back inside
// it after the </a>, so trailing spaces never fall within the link.
void HtmlDocument::CloseTop() {
  const Element top = open_.back();
  open_.pop_back();
  Put(ClosingTag(top));
  if (top == Element::kLink) {
    linkTarget_ = 0;
    PutText(pendingSpace_);
    pendingSpace_.clear();
  }
}

bool HtmlDocument::IsOpen(Element element) const {
  return std::find(open_.begin(), open_.end(), element) != open_.end();
}

// Closes everything above `element` but leaves it open; nothing happens when it is not open.
void HtmlDocument::CloseInside(Element element) {
  if (!IsOpen(element)) return;
  while (open_.back() != element) CloseTop();
}

// As CloseInside, then closes `element` itself.
void HtmlDocument::CloseThrough(Element element) {
  if (!IsOpen(element)) return;
  CloseInside(element);
  CloseTop();
}

// Held-back spaces are written in either case; only a link on top of the stack is closed.
void HtmlDocument::CloseLink() {
  if (!open_.empty() && open_.back() == Element::kLink) {
    CloseTop();
  } else {
    PutText(pendingSpace_);
    pendingSpace_.clear();
  }
}

// Runs once per document. The page title falls back to the section's starting name, then to "Book"
// when that is blank too.
void HtmlDocument::EnsureHead(std::string_view title) {
  if (!headWritten_) {
    headWritten_ = true;
    std::string pageTitle(title.empty() ? std::string_view(section_.startingName) : title);
    if (TrimRight(pageTitle).empty()) pageTitle = "Book";
    Put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"Kindrex\">\n<title>");
    PutText(pageTitle);
    Put("</title>\n<style>");
    Put(kStyle);
    // The type sizes of the settings: the children's lines in the child type.
    const double adult = TypeScale(settings_.Get("AdultTypeSize="));
    double child = TypeScale(settings_.Get("ChildTypeSize="));
    // Condensed printing caps the child scale at the smallest size, 0.84.
    if (settings_.Number("ChildPrintingCondensed=") != 0) child = std::min(child, 0.84);
    // The scales lie between 0.84 and 1.0 and their ratio below 1.2, so the line fits in 96 bytes.
    char sizes[96];
    // ol.children sits inside .entry, whose em is already scaled, so the child size is divided by
    // the adult size. Example: adult 0.92 and child 0.84 give ol.children 0.91em, and 0.92 × 0.91
    // ≈ 0.84.
    std::snprintf(sizes, sizeof sizes, ".entry{font-size:%.2fem}ol.children{font-size:%.2fem}\n",
                  adult, child / adult);
    Put(sizes);
    if (settings_.Number("ChildPrintingIndented=") != 0) Put("ol.children{margin-left:1.5em}\n");
    // The header and footer texts of the settings stand on the printed pages.
    const std::string header = TrimRight(settings_.FlagText("Header="));
    // The header needs the flag to be exactly 1, the footer any non-zero flag. Both rules come
    // after kStyle, so on printed pages they override its @page rules.
    if (settings_.Flag("Header=") == 1 && !header.empty()) {
      Put("@page{@top-center{content:" + CssString(header) + ";font-size:9pt}}\n");
    }
    const std::string footer = TrimRight(settings_.FlagText("Footer="));
    if (settings_.Flag("Footer=") != 0 && !footer.empty()) {
      // The footer takes the bottom centre, so the page number moves to the bottom right.
      Put("@page{@bottom-center{content:" + CssString(footer) +
          "}@bottom-right{content:counter(page);font-size:9pt}}\n");
    }
    Put("</style>\n</head>\n<body>\n");
  }
}

// The article of the section is opened once, with the id "s" and the ordinal; later calls only
// ensure the head.
void HtmlDocument::EnsureSection(std::string_view title) {
  EnsureHead(title);
  if (!IsOpen(Element::kBook)) {
    Open(Element::kBook,
         "<article class=\"book\" id=\"s" + std::to_string(section_.ordinal) + "\">\n");
  }
}

// EnsureSection leaves at least the book open, so back() is always valid. A list on top is closed
// first, so text after the children goes into a paragraph of the entry rather than inside the
// <ol>.
void HtmlDocument::EnsureText() {
  EnsureSection("");
  while (open_.back() == Element::kList) CloseTop();
  // Text already in a paragraph, span or link continues there. In a child item it goes into a
  // span.line; anywhere else a new <p> opens.
  switch (open_.back()) {
    case Element::kParagraph:
    case Element::kText:
    case Element::kLink:
      return;
    case Element::kItem:
      Open(Element::kText, "<span class=\"line\">");
      return;
    default:
      Open(Element::kParagraph, "<p>");
  }
}

// Repeats gain "-2", "-3", and so on. Example: two entries numbered "5" in the first section get
// "n5" and "n5-2"; in section 2 the first one gets "s2-n5". usedIds_ holds hashes of the ids and
// is cleared at each section's end.
std::string HtmlDocument::NewEntryId(std::string_view number) {
  const std::string base = idPrefix_ + "n" + NumberInId(TrimLeft(TrimRight(number)));
  std::string id = base;
  for (int k = 2; !usedIds_.insert(std::hash<std::string>{}(id)).second; ++k) {
    id = base + "-" + std::to_string(k);
  }
  return id;
}

// A locator is the 1-based position of an entry in its section. The ids are joined in
// entryIdText_, and entryIdEnds_ keeps where each one ends. Example: ids "n1" and "n2" give "n1n2"
// and {2, 4}, so locator 2 reads from 2 to 4, giving "n2". Zero, a negative value or one past the
// entries gives an empty id, meaning no link.
std::string HtmlDocument::LocatorId(int locator) const {
  if (locator <= 0 || static_cast<std::size_t>(locator) > entryIdEnds_.size()) return {};
  const auto n = static_cast<std::size_t>(locator) - 1;
  const std::uint32_t start = n == 0 ? 0 : entryIdEnds_[n - 1];
  return entryIdText_.substr(start, entryIdEnds_[n] - start);
}

// A written entry wins over an id promised by a child line; with neither, the empty string means
// the run is not linked.
std::string HtmlDocument::TargetOf(Rin rin) const {
  if (firstEntry_[rin] != 0) return LocatorId(firstEntry_[rin]);
  const auto promise = promised_.find(rin);
  return promise == promised_.end() ? std::string() : promise->second.id;
}

// Locator 0 stands for a mention outside any entry. firstMention_ keeps the earliest non-zero
// locator for the section.
void HtmlDocument::StoreMark(const IndexMark& mark, int locator) {
  if (firstMention_[mark.rin] == 0) firstMention_[mark.rin] = locator;
  if (section_.index != nullptr) section_.index->AddIndexEntry(mark, locator);
}

// The previous section is ended first, so its promises and ids are settled before the prefix
// changes. The first section has no prefix; ordinal 3 gives "s3-".
void HtmlDocument::StartSection(const SectionStart& section) {
  if (IsOpen(Element::kBook)) EndSection();
  section_ = section;
  idPrefix_ = section.ordinal > 1 ? "s" + std::to_string(section.ordinal) + "-" : "";
}

void HtmlDocument::TitlePage(std::string_view title, std::string_view note) {
  EnsureSection(title);
  // The header goes directly inside the book article, after closing anything still open within it.
  CloseInside(Element::kBook);
  Put("<header class=\"title-page\"><h1>");
  PutText(title);
  Put("</h1>");
  if (!note.empty()) {
    Put("<p class=\"privacy\">");
    PutText(note);
    Put("</p>");
  }
  Put("</header>\n");
}

// Example: a lone "CHAPTER ONE" becomes an <h2>; a lone "Smith" stays a paragraph. Lines within
// one paragraph are joined by newlines.
void HtmlDocument::Introduction(const std::vector<std::string>& lines) {
  EnsureSection("");
  CloseInside(Element::kBook);
  Open(Element::kIntroduction, "<section class=\"introduction\">\n");
  // Lines make paragraphs up to an empty line; a paragraph of one line
  // without small letters is a heading.
  std::vector<std::string> paragraph;
  auto endParagraph = [&] {
    if (paragraph.empty()) return;
    const bool heading =
        paragraph.size() == 1 && std::none_of(paragraph[0].begin(), paragraph[0].end(),
                                              [](char c) { return c >= 'a' && c <= 'z'; });
    Put(heading ? "<h2>" : "<p>");
    for (size_t i = 0; i < paragraph.size(); ++i) {
      if (i > 0) Put("\n");
      PutText(paragraph[i]);
    }
    Put(heading ? "</h2>\n" : "</p>\n");
    paragraph.clear();
  };
  for (const std::string& line : lines) {
    std::string text = TrimLeft(TrimRight(line));
    if (text.empty()) {
      endParagraph();
    } else {
      paragraph.push_back(std::move(text));
    }
  }
  endParagraph();
  CloseThrough(Element::kIntroduction);
}

// Closes what is open inside the book, such as the introduction, so the first entry starts at the
// top level.
void HtmlDocument::StartBody() {
  EnsureSection("");
  CloseInside(Element::kBook);
}

void HtmlDocument::GenerationHeading(std::string_view text, int generation, bool newPage) {
  EnsureSection("");
  CloseInside(Element::kBook);
  std::string tag =
      newPage ? "<section class=\"generation page\"" : "<section class=\"generation\"";
  // Only the first heading of a generation within a section gets an id, and only when the
  // generation fits the bitset. Later headings of that generation stay unnamed, so ids remain
  // unique.
  if (generation >= 0 && generation < static_cast<int>(generationIds_.size()) &&
      !generationIds_.test(generation)) {
    generationIds_.set(generation);
    tag += " id=\"" + idPrefix_ + "gen" + std::to_string(generation) + "\"";
  }
  // The section stays open after its heading; the entries of the generation are placed inside it.
  Open(Element::kGeneration, tag + ">\n<h2>");
  PutText(text);
  Put("</h2>\n");
}

// Closes back to the open generation, or else to the book, so each entry is a sibling of the one
// before.
void HtmlDocument::StartEntry(const EntryStart& entry) {
  EnsureSection("");
  CloseInside(IsOpen(Element::kGeneration) ? Element::kGeneration : Element::kBook);
  // The entry that links already lead to keeps the id they use.
  std::string id;
  // An id promised by a child line of an earlier entry is taken over, so links already written
  // lead here; the promise is dropped, so it is not listed as unwritten.
  if (const auto promise = promised_.find(entry.rin); promise != promised_.end()) {
    id = std::move(promise->second.id);
    promised_.erase(promise);
  } else {
    id = NewEntryId(entry.number);
  }
  entryIdText_ += id;
  entryIdEnds_.push_back(static_cast<std::uint32_t>(entryIdText_.size()));
  entryRin_ = entry.rin;
  // The locator is the count of entries written so far in the section; firstEntry_ keeps the first
  // one for the person.
  entryLocator_ = static_cast<int>(entryIdEnds_.size());
  if (firstEntry_[entry.rin] == 0) firstEntry_[entry.rin] = entryLocator_;
  Open(Element::kEntry, std::string(entry.numberCentred ? "<article class=\"entry centred\" id=\""
                                                        : "<article class=\"entry\" id=\"") +
                            id + "\">\n");
  if (entry.numberCentred) {
    Put("<p class=\"number\">");
    PutText(TrimLeft(entry.number));
    Put("</p>\n");
    // The lead paragraph is left open, so the entry's first phrase continues on the line of its
    // number.
    Open(Element::kParagraph, "<p class=\"lead\">");
  } else {
    Open(Element::kParagraph, "<p class=\"lead\"><span class=\"number\">");
    PutText(TrimLeft(entry.number));
    Put("</span> ");
  }
  // Mentions recorded while no entry was open belong to this entry.
  for (const IndexMark& mark : marksBeforeEntry_) StoreMark(mark, entryLocator_);
  marksBeforeEntry_.clear();
  ++entriesWritten_;
  status_.Show("LABEL4", std::to_string(entriesWritten_));
}

// Runs naming another person with a known target become links; runs of the entry's own person
// never do.
void HtmlDocument::WritePhrase(const std::vector<TextRun>& phrase) {
  EnsureText();
  for (const TextRun& run : phrase) {
    if (run.text.empty()) continue;
    std::string target;
    if (run.person != 0 && run.person != entryRin_) target = TargetOf(run.person);
    const Rin person = target.empty() ? 0 : run.person;
    // Blanks between two runs of one person stay inside the link.
    if (person == 0 && linkTarget_ != 0 && IsBlank(run.text)) {
      pendingSpace_ += run.text;
      continue;
    }
    // A change of person, or a run with no target, ends the current link.
    if (person != linkTarget_) {
      CloseLink();
    } else {
      Put(pendingSpace_);
      pendingSpace_.clear();
    }
    // Only opened when no link is open, so runs of one person share a single <a>.
    if (person != 0 && linkTarget_ == 0) {
      Open(Element::kLink, "<a href=\"#" + target + "\">");
      linkTarget_ = person;
    }
    switch (run.style) {
      case TextStyle::kGivenName:
        Put("<i>");
        PutText(run.text);
        Put("</i>");
        break;
      case TextStyle::kSurname:
        Put("<b>");
        PutText(run.text);
        Put("</b>");
        break;
      case TextStyle::kPlain:
        PutText(run.text);
        break;
    }
  }
}

// With no entry open, the mention is kept until StartEntry, or until the section or index ends,
// where it gets locator 0.
void HtmlDocument::Mark(const IndexMark& mark) {
  if (IsOpen(Element::kEntry)) {
    StoreMark(mark, entryLocator_);
  } else {
    // The mention of the person whose entry comes next.
    marksBeforeEntry_.push_back(mark);
  }
}

// Notes set apart get their own div; other notes run on within the entry. The div is only opened
// by the first text, so notes without text leave no empty div.
void HtmlDocument::StartNotes(NotesKind kind, bool setApart) {
  CloseLink();
  notesSetApart_ = setApart;
  notesKind_ = kind;
  notesPending_ = setApart;
}

// Closing inside the entry first ends the lead paragraph, so the notes div is a child of the
// entry.
void HtmlDocument::EnsureNotes() {
  if (!notesPending_) return;
  notesPending_ = false;
  CloseInside(Element::kEntry);
  Open(Element::kNotes, notesKind_ == NotesKind::kTagged ? "<div class=\"notes tagged\">\n"
                                                         : "<div class=\"notes\">\n");
}

// Empty text changes nothing, not even a pending break.
void HtmlDocument::NoteText(std::string_view text) {
  if (text.empty()) return;
  if (noteBreakPending_) {
    // Notes typed or imported line by line break where the line ended: a
    // line that starts with a small letter goes on with the sentence of the
    // line before, any other starts a paragraph.
    noteBreakPending_ = false;
    const auto first = static_cast<unsigned char>(text.front());
    // A byte that upper-casing changes is a small letter, so the text joins the open paragraph
    // after a space; otherwise the paragraph is closed, and EnsureText opens a new one.
    if (UpperCodePage(first) != first) {
      Put(" ");
    } else if (open_.back() == Element::kParagraph) {
      CloseTop();
    }
  }
  EnsureNotes();
  EnsureText();
  PutText(text);
}

// The break is decided only when the next text shows its first letter; with no paragraph on top
// there is nothing to join or close.
void HtmlDocument::NoteParagraphBreak() {
  CloseLink();
  noteBreakPending_ = !open_.empty() && open_.back() == Element::kParagraph;
}

// An item on its own line gets a paragraph of its own, closed at once; any other item runs on
// after a space when a paragraph is open.
void HtmlDocument::NoteItem(std::string_view text, bool ownLine) {
  CloseLink();
  noteBreakPending_ = false;
  EnsureNotes();
  const bool runsOn = !open_.empty() && open_.back() == Element::kParagraph;
  if (ownLine && runsOn) CloseTop();
  EnsureText();
  if (runsOn && !ownLine) Put(" ");
  PutText(text);
  if (ownLine) CloseTop();
}

// Only set-apart notes may have a div; CloseThrough does nothing when it was never opened.
void HtmlDocument::EndNotes() {
  CloseLink();
  notesPending_ = false;
  noteBreakPending_ = false;
  if (notesSetApart_) CloseThrough(Element::kNotes);
}

// The flag is not used. The introductory paragraph takes text until the first child item closes
// it.
void HtmlDocument::StartChildren(bool) {
  EnsureSection("");
  CloseInside(Element::kEntry);
  Open(Element::kParagraph, "<p class=\"children-intro\">");
}

void HtmlDocument::StartChildItem(const ChildItemStart& child) {
  EnsureSection("");
  // The first item opens the list; later ones close the previous item back to it.
  if (IsOpen(Element::kList)) {
    CloseInside(Element::kList);
  } else {
    CloseInside(Element::kEntry);
    Open(Element::kList, "<ol class=\"children\">\n");
  }
  std::string target = TargetOf(child.rin);
  if (!target.empty()) {
    // An entry written, or promised by an earlier line.
  } else if (child.entryFollows) {
    target = NewEntryId(child.number);
    promised_.emplace(child.rin, Promise{child.number, target, promisesMade_++});
  } else if (child.continues && firstMention_[child.rin] != 0 &&
             firstMention_[child.rin] != entryLocator_) {
    // Named before (as a spouse), the child's family is told in that entry.
    target = LocatorId(firstMention_[child.rin]);
  }
  Open(Element::kItem, "<li><span class=\"mark\">");
  // Only continuing children get the mark, linked when a target is known.
  if (child.continues) Put(target.empty() ? "+" : "<a href=\"#" + target + "\">+</a>");
  const std::vector<std::string> parts = LabelParts(child.label);
  Put("</span><span class=\"n\">");
  if (!parts.empty()) PutText(parts[0]);
  Put("</span><span class=\"r\">");
  // The roman-numeral cell stays empty for a one-part label; the span.r:empty rule gives it no
  // width.
  if (parts.size() > 1) PutText(parts[1]);
  Put("</span>");
  // The line's span is left open, so WritePhrase writes the child's text into it.
  Open(Element::kText, "<span class=\"line\">");
}

void HtmlDocument::EndChildItem() { CloseThrough(Element::kItem); }

// Closes the list back to the entry, so later text opens a new paragraph.
void HtmlDocument::EndChildren() {
  CloseLink();
  CloseInside(Element::kEntry);
}

void HtmlDocument::EndEntry() {
  CloseThrough(Element::kEntry);
  entryRin_ = 0;
  entryLocator_ = 0;
}

// Mentions still waiting for an entry are indexed with locator 0, which gives no link.
bool HtmlDocument::Index(BookIndex& index) {
  for (const IndexMark& mark : marksBeforeEntry_) StoreMark(mark, 0);
  marksBeforeEntry_.clear();
  status_.Show("LABEL6", "INDEX");
  const long columns = settings_.Number("IndexColumns=");
  // Three columns writes no index to the page and counts as done.
  if (columns == 3) return true;
  EnsureSection("");
  CloseInside(Element::kBook);
  std::string tag = "<section class=\"index";
  if (columns == 2) tag += " two";
  if (settings_.Number("Index-UseDotLeaders=") != 0) tag += " dots";
  Open(Element::kIndex, tag + "\" id=\"" + idPrefix_ + "index\">\n<h2>");
  const std::string header = TrimRight(settings_.Get("IndexHeader="));
  PutText(header.empty() ? "INDEX" : header);
  Put("</h2>\n");
  Open(Element::kIndexNames, "<div class=\"names\">\n");

  const bool years = settings_.Number("Index-IncludeBirthDeath=") != 0;
  const std::string searchText = settings_.Flag("Index-UseSurnameSearchCharacter=") != 0
                                     ? settings_.FlagText("Index-UseSurnameSearchCharacter=")
                                     : std::string();
  IndexLine line;
  bool lineOpen = false;
  std::string surname;
  auto writeLine = [&] {
    if (!lineOpen) return;
    Put("<li><span class=\"who\"><i>");
    PutText(line.givenName.empty() ? "_____" : line.givenName);
    Put("</i>");
    if (!line.title.empty()) {
      Put(", ");
      PutText(line.title);
    }
    if (years && (line.birthYear > 0 || line.deathYear > 0)) {
      Put(" <span class=\"years\">(");
      if (line.birthYear > 0) Put(std::to_string(line.birthYear));
      Put("\xE2\x80\x93");
      if (line.deathYear > 0) Put(std::to_string(line.deathYear));
      Put(")</span>");
    }
    Put("</span><span class=\"leader\"></span><span class=\"refs\">");
    Put(line.refs);
    Put("</span></li>\n");
    lineOpen = false;
  };
  bool stopped = false;
  // Rows come in name order. A new group heading starts when the upper-cased surname changes, and
  // consecutive rows of one person join their references with ", ".
  index.ForEachInNameOrder([&](const IndexEntry& row) {
    if (status_.StopRequested()) {
      stopped = true;
      return false;
    }
    const std::string rowSurname = ToUpperCodePage(TrimRight(row.Surname));
    if (!lineOpen || rowSurname != surname || !line.SamePerson(row)) {
      writeLine();
      // The open-group check also starts a group for a first row whose surname is empty, which
      // would otherwise equal the starting value of `surname`.
      if (rowSurname != surname || !IsOpen(Element::kIndexGroup)) {
        CloseThrough(Element::kIndexGroup);
        surname = rowSurname;
        Put("<h3>");
        if (surname.empty()) {
          Put("_______");
        } else {
          PutText(surname);
          PutText(searchText);
        }
        Put("</h3>\n");
        Open(Element::kIndexGroup, "<ul>\n");
      }
      line =
          IndexLine{row.RecordNumber, row.GivenName, row.Title, row.BirthDate, row.DeathDate, ""};
      lineOpen = true;
    } else {
      line.refs += ", ";
    }
    // A person's own number leads to the person's entry; any other mention
    // (a spouse, a parent, a child without an entry) to the entry holding it.
    std::string reference = TrimLeft(row.BookNumber);
    if (reference.empty()) reference = "?";
    const auto rin = static_cast<Rin>(row.RecordNumber);
    std::string target;
    // A reference without '=' for a person with an entry leads to that entry. Otherwise PageNumber
    // is read as the locator of the mention; without one, the reference is shown unlinked.
    if (reference.find('=') == std::string::npos && firstEntry_[rin] != 0) {
      target = LocatorId(firstEntry_[rin]);
    } else if (row.PageNumber > 0) {
      target = LocatorId(row.PageNumber);
    }
    if (target.empty()) {
      line.refs += Escaped(reference);
    } else {
      line.refs += "<a href=\"#" + target + "\">" + Escaped(reference) + "</a>";
    }
    std::string name = row.GivenName + " " + row.Surname;
    if (!row.Title.empty()) name += ", " + row.Title;
    status_.Show("LABEL8", name);
    return true;
  });
  // A stopped index still shows the names read so far.
  writeLine();
  // A stopped index leaves its section open; Close() closes it.
  if (stopped) return false;
  CloseThrough(Element::kIndex);
  return true;
}

// Each promise left over gets a span carrying its promised id, so the links already written to it
// still land on the page.
void HtmlDocument::WriteUnwrittenTargets(bool stopped) {
  std::vector<const Promise*> unwritten;
  for (const auto& [rin, promise] : promised_) unwritten.push_back(&promise);
  std::sort(unwritten.begin(), unwritten.end(),
            [](const Promise* a, const Promise* b) { return a->order < b->order; });
  // A finished section with no leftover promises writes nothing.
  if (!stopped && unwritten.empty()) return;
  Put(stopped ? "<p class=\"stopped\">The book was stopped here." : "<p class=\"unwritten\">");
  if (!unwritten.empty()) {
    Put(stopped ? " These entries were not written: " : "These entries were not written: ");
    for (size_t i = 0; i < unwritten.size(); ++i) {
      if (i > 0) Put(", ");
      Put("<span id=\"" + unwritten[i]->id + "\">");
      PutText(TrimLeft(unwritten[i]->number));
      Put("</span>");
    }
    Put(".");
  }
  Put("</p>\n");
  // Cleared so that a second call, or the end of the section, does not list the same entries
  // again.
  promised_.clear();
}

// Clears all per-section state; ids may repeat in later sections, since those carry another
// prefix.
void HtmlDocument::EndSection() {
  CloseLink();
  for (const IndexMark& mark : marksBeforeEntry_) StoreMark(mark, 0);
  marksBeforeEntry_.clear();
  // The leftover list goes at the end of the book article, after closing what is open inside it.
  if (IsOpen(Element::kBook)) {
    CloseInside(Element::kBook);
    WriteUnwrittenTargets(false);
    CloseThrough(Element::kBook);
  }
  entryIdText_.clear();
  entryIdEnds_.clear();
  usedIds_.clear();
  std::fill(firstEntry_.begin(), firstEntry_.end(), 0);
  promised_.clear();
  generationIds_.reset();
  std::fill(firstMention_.begin(), firstMention_.end(), 0);
  entryRin_ = 0;
  entryLocator_ = 0;
  // Each section reaches the sink as soon as it ends.
  Flush();
}

// The head is ensured, so even an empty book gives a whole page.
void HtmlDocument::Close(bool complete) {
  EnsureHead("");
  CloseLink();
  CloseInside(Element::kBook);
  // A stopped run always gets the stopped note. A finished run whose section EndSection already
  // closed writes nothing more, as that list was already written.
  if (!complete || IsOpen(Element::kBook)) WriteUnwrittenTargets(!complete);
  while (!open_.empty()) CloseTop();
  // Written after every open element is closed, including an index left open when the run was
  // stopped.
  Put("</body>\n</html>\n");
  Flush();
}

}  // namespace kindrex
