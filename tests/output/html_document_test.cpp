// Tests of the HTML book over documents written call by call: the page of a
// small family byte for byte, links and ids in books that are complete,
// stopped or made of several sections, and the name index.
#include "output/html_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "output/book_index.h"
#include "output/html_check.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::CheckHtml;
using testing::SettingsWith;
using testing::StringSink;
using testing::TempDir;

// A status whose Stop is pressed after a number of polls (never for -1).
struct StopAfter : RunStatus {
  explicit StopAfter(int polls) : left(polls) {}
  void Show(std::string_view, std::string_view) override {}
  // Returns true on exactly one poll, the one after `left` polls that returned false: StopAfter(1)
  // answers false, then true, and after that left is -1, so it never stops again. With -1 the test
  // fails at once and left is never counted down.
  bool StopRequested() override { return left >= 0 && left-- == 0; }
  int left;
};

// The parameters take the given name before the surname, but IndexMark takes the surname first, so
// the two are swapped here; birth and death default to 0.
IndexMark MarkOf(Rin rin, std::string reference, std::string given, std::string surname,
                 int birth = 0, int death = 0) {
  return IndexMark{rin,  std::move(reference), std::move(surname), std::move(given), "", birth,
                   death};
}

// Both parts carry the person's RIN. In the expected page they become `<i>given</i>
// <b>surname</b>`, and when that RIN has an entry the whole name is wrapped in one link, as in
// Anna's child line.
void Name(BookDocument& doc, std::string given, std::string surname, Rin rin) {
  doc.Write(given, TextStyle::kGivenName, rin);
  doc.WritePhrase({{" "}, {std::move(surname), TextStyle::kSurname, rin}});
}

// Where a scripted book stops: never, in the middle of the first entry's
// children, or while its index is written.
enum class StopAt { kNever, kChildLine, kIndex };

// The Smith family as the generator would write it: John (RIN 1) and Mary
// Jones (2) with Anna (3), who has an entry, and Tom (4), who has none.
class ScriptedBook {
 public:
  // With no settings given, the book uses SettingsWith({}), the settings of a plain run.
  explicit ScriptedBook(Settings settings = SettingsWith({})) : settings_(std::move(settings)) {}

  // Only StopAt::kIndex arms the status. It is StopAfter(1), so the second poll made during the
  // run asks to stop. The other stops are scripted inside Section.
  std::string Html(StopAt stop = StopAt::kNever, int sections = 1) {
    StringSink sink;
    StopAfter status(stop == StopAt::kIndex ? 1 : -1);
    HtmlDocument doc(settings_, sink, status);
    for (int section = 1; section <= sections; ++section) {
      // Each section gets a fresh index whose store is created at the same path in the temporary
      // folder, so no section sees another's marks.
      BookIndex index(status, [] { return 0; });
      index.CreateIndexStore(dir_.path() / "BookNdx.BDB");
      // A section that ends early closes the page with Close(false) and skips the later sections.
      // Close(true) is reached only when every section finished.
      if (!Section(doc, index, section, stop)) {
        doc.Close(false);
        return sink.bytes;
      }
    }
    doc.Close(true);
    return sink.bytes;
  }

 private:
  // Returns false when the page must end now. For kChildLine that is in the middle of an open
  // child item, so the document itself must close the span, list, entry and section before its
  // stop paragraph.
  bool Section(BookDocument& doc, BookIndex& index, int ordinal, StopAt stop) {
    // The ordinal gives the book element its id, s1, s2 and so on. Sections after the first prefix
    // their ids with it, for example s2-n1.
    doc.StartSection(SectionStart{ordinal, 1, "John Smith", &index});
    doc.TitlePage("THE SMITH & JONES FAMILY", "");
    // The first line is the heading. Blank lines split paragraphs, and each paragraph is trimmed
    // at its ends: the expected page holds "Every person has\na number." and "Children follow.".
    doc.Introduction(
        {"HOW TO READ THIS BOOK", "", "Every person has", "a number.  ", "", "  Children follow."});
    doc.StartBody();
    // The mark is made before the heading, yet its reference "1" still links to #n1, the entry
    // that follows.
    doc.Mark(MarkOf(1, "1", "John", "Smith", 1850, 1921));
    doc.GenerationHeading("FIRST GENERATION", 1, false);
    // The fields are the entry's number, the RIN, the generation and whether the number is
    // centred. A centred number shows as its own paragraph, as the notes test expects.
    doc.StartEntry(EntryStart{"1", 1, 1, false});
    Name(doc, "John", "Smith", 1);
    doc.Write(" was born in 1850.");
    // A spouse's reference "1=W1" shows in the index as a link to entry n1, the entry that names
    // her.
    doc.Mark(MarkOf(2, "1=W1", "Mary", "Jones"));
    doc.Write(" He married ");
    Name(doc, "Mary", "Jones", 2);
    doc.Write(".");
    // The true puts the notes in a div of their own. With false, plain notes run on in the entry's
    // lead paragraph.
    doc.StartNotes(NotesKind::kPlain, true);
    doc.NoteText("A farmer & miller <at> \"Mill\".");
    doc.NoteParagraphBreak();
    doc.NoteText("Moved to M\x81nchen.");
    doc.EndNotes();
    doc.StartChildren(true);
    doc.Write("John and Mary had the following children:");
    doc.Mark(MarkOf(3, "2", "Anna", "Smith"));
    // Anna gets a "+" and a linked name that point to #n2, an entry written later. The padded last
    // field yields only the roman numeral "i" in the page.
    doc.StartChildItem(ChildItemStart{3, true, true, "2", "    2        i"});
    Name(doc, "Anna", "Smith", 3);
    if (stop == StopAt::kChildLine) return false;
    doc.Write(", b. 1875.");
    doc.EndChildItem();
    doc.Mark(MarkOf(4, "3", "Tom", "Smith"));
    // Tom has no entry, so his item has an empty mark and his name is not a link.
    doc.StartChildItem(ChildItemStart{4, false, false, "3", "    3       ii"});
    Name(doc, "Tom", "Smith", 4);
    doc.Write(".");
    doc.EndChildItem();
    doc.EndChildren();
    doc.EndEntry();
    // The true asks for a page break before this generation, which gives the section the class
    // "generation page".
    doc.GenerationHeading("SECOND GENERATION", 2, true);
    doc.StartEntry(EntryStart{"2", 3, 2, false});
    Name(doc, "Anna", "Smith", 3);
    // This mark carries John's years, and the index shows them as "(1850–1921)" when
    // Index-IncludeBirthDeath is 1.
    doc.Mark(MarkOf(1, "2=F", "John", "Smith", 1850, 1921));
    doc.Write(", daughter of ");
    Name(doc, "John", "Smith", 1);
    doc.Write(".");
    doc.EndEntry();
    // If Index returns false, Section reports a stop only when the script stopped in the index.
    // Either way EndSection is skipped.
    if (!doc.Index(index)) return stop != StopAt::kIndex;
    doc.EndSection();
    return true;
  }

  TempDir dir_;
  Settings settings_;
};

// 7 is the length of "<body>\n". A page with no body is returned whole.
std::string Body(const std::string& html) {
  const size_t start = html.find("<body>\n");
  return start == std::string::npos ? html : html.substr(start + 7);
}

TEST(HtmlDocument, WritesTheBookOfASmallFamily) {
  // The header holds quotes and "</style>". The expected sheet escapes the quotes with a backslash
  // and '<' as \3c, so the header text cannot close the style element.
  const std::string html = ScriptedBook(SettingsWith({{"Index-IncludeBirthDeath=", "1"},
                                                      {"Header=", "1,The \"Smiths\" </style>"}}))
                               .Html();
  EXPECT_EQ(html.substr(0, 15), "<!DOCTYPE html>");
  EXPECT_NE(html.find("<title>THE SMITH &amp; JONES FAMILY</title>"), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
  // The header of the settings heads the printed pages, quoted for the style sheet.
  EXPECT_NE(html.find("@page{@top-center{content:\"The \\\"Smiths\\\" \\3c /style>\";"),
            std::string::npos);
  EXPECT_EQ(Body(html),
            "<article class=\"book\" id=\"s1\">\n"
            "<header class=\"title-page\"><h1>THE SMITH &amp; JONES FAMILY</h1></header>\n"
            "<section class=\"introduction\">\n"
            "<h2>HOW TO READ THIS BOOK</h2>\n"
            "<p>Every person has\na number.</p>\n"
            "<p>Children follow.</p>\n"
            "</section>\n"
            "<section class=\"generation\" id=\"gen1\">\n"
            "<h2>FIRST GENERATION</h2>\n"
            "<article class=\"entry\" id=\"n1\">\n"
            "<p class=\"lead\"><span class=\"number\">1</span> <i>John</i> <b>Smith</b> was "
            "born in 1850. He married <i>Mary</i> <b>Jones</b>.</p>\n"
            "<div class=\"notes\">\n"
            "<p>A farmer &amp; miller &lt;at&gt; &quot;Mill&quot;.</p>\n"
            "<p>Moved to M\xC3\xBCnchen.</p>\n"
            "</div>\n"
            "<p class=\"children-intro\">John and Mary had the following children:</p>\n"
            "<ol class=\"children\">\n"
            "<li><span class=\"mark\"><a href=\"#n2\">+</a></span><span class=\"n\">2</span>"
            "<span class=\"r\">i</span><span class=\"line\"><a href=\"#n2\"><i>Anna</i> "
            "<b>Smith</b></a>, b. 1875.</span></li>\n"
            "<li><span class=\"mark\"></span><span class=\"n\">3</span><span class=\"r\">ii"
            "</span><span class=\"line\"><i>Tom</i> <b>Smith</b>.</span></li>\n"
            "</ol>\n"
            "</article>\n"
            "</section>\n"
            "<section class=\"generation page\" id=\"gen2\">\n"
            "<h2>SECOND GENERATION</h2>\n"
            "<article class=\"entry\" id=\"n2\">\n"
            "<p class=\"lead\"><span class=\"number\">2</span> <i>Anna</i> <b>Smith</b>, "
            "daughter of <a href=\"#n1\"><i>John</i> <b>Smith</b></a>.</p>\n"
            "</article>\n"
            "</section>\n"
            "<section class=\"index\" id=\"index\">\n"
            "<h2>INDEX</h2>\n"
            "<div class=\"names\">\n"
            "<h3>JONES</h3>\n"
            "<ul>\n"
            "<li><span class=\"who\"><i>Mary</i></span><span class=\"leader\"></span>"
            "<span class=\"refs\"><a href=\"#n1\">1=W1</a></span></li>\n"
            "</ul>\n"
            "<h3>SMITH</h3>\n"
            "<ul>\n"
            "<li><span class=\"who\"><i>Anna</i></span><span class=\"leader\"></span>"
            "<span class=\"refs\"><a href=\"#n2\">2</a></span></li>\n"
            "<li><span class=\"who\"><i>John</i> <span class=\"years\">(1850\xE2\x80\x93"
            "1921)</span></span><span class=\"leader\"></span><span class=\"refs\">"
            "<a href=\"#n1\">1</a>, <a href=\"#n2\">2=F</a></span></li>\n"
            "<li><span class=\"who\"><i>Tom</i></span><span class=\"leader\"></span>"
            "<span class=\"refs\"><a href=\"#n1\">3</a></span></li>\n"
            "</ul>\n"
            "</div>\n"
            "</section>\n"
            "</article>\n"
            "</body>\n"
            "</html>\n");
}

// Whatever happens to the run, the page is sound: its elements close, its ids
// are unique and every link has its target.
TEST(HtmlDocument, EveryPageIsSoundAndEveryLinkHasItsTarget) {
  // Each case is one run of the scripted book; CheckHtml must find no error in any of them.
  struct Case {
    const char* name;
    StopAt stop;
    int sections;
  } cases[] = {{"complete", StopAt::kNever, 1},
               {"three sections", StopAt::kNever, 3},
               {"stopped in a child line", StopAt::kChildLine, 1},
               {"stopped in the index", StopAt::kIndex, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string html = ScriptedBook().Html(c.stop, c.sections);
    const auto facts = CheckHtml(html);
    EXPECT_EQ(facts.errors, std::vector<std::string>{});
    EXPECT_FALSE(facts.links.empty());
    // Even a stopped page ends with the closing html tag and a newline, which are its last 8
    // bytes.
    EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
  }
}

TEST(HtmlDocument, LaterSectionsPrefixTheirIds) {
  // The first section keeps bare ids, and the second prefixes each of its own with "s2-". Its
  // section id is s2 itself.
  const auto facts = CheckHtml(ScriptedBook().Html(StopAt::kNever, 2));
  for (const char* id :
       {"s1", "n1", "n2", "gen1", "index", "s2", "s2-n1", "s2-n2", "s2-gen2", "s2-index"}) {
    EXPECT_EQ(facts.ids.count(id), 1u) << id;
  }
}

// A stopped book says so, and the entry that the "+" of the unfinished child
// line promised gets a target that says it was not written.
TEST(HtmlDocument, StopEndsThePageWithWhatWasWritten) {
  const std::string html = ScriptedBook().Html(StopAt::kChildLine);
  // The stop paragraph gives the promised but unwritten entry n2 a span with that id, so Anna's
  // "+" and name still have a target.
  EXPECT_NE(html.find("<span class=\"line\"><a href=\"#n2\"><i>Anna</i> <b>Smith</b></a></span>"
                      "</li>\n</ol>\n</article>\n</section>\n<p class=\"stopped\">The book was "
                      "stopped here. These entries were not written: <span id=\"n2\">2</span>."
                      "</p>\n</article>\n</body>\n</html>\n"),
            std::string::npos)
      << html;
  // A book stopped before its index has no index section.
  EXPECT_EQ(html.find("class=\"index"), std::string::npos);
}

// A page of one section whose body has begun, written call by call.
struct OpenPage {
  // The members are built in declaration order, so sink, status and settings exist before doc is
  // given references to them. Moving doc up would hand it members that are not built yet.
  OpenPage(Rin startingPerson, std::string startingName) : doc(settings, sink, status) {
    doc.StartSection(SectionStart{1, startingPerson, std::move(startingName), nullptr});
    doc.StartBody();
  }
  StringSink sink;
  SilentStatus status;
  const Settings settings = SettingsWith({});
  HtmlDocument doc;
};

// One entry of person 7 numbered "7" whose notes are written by `notes`:
// the entry's element as the page holds it.
std::string EntryWithNotes(bool numberCentred, const std::function<void(BookDocument&)>& notes) {
  OpenPage page(7, "Ann Lee");
  StringSink& sink = page.sink;
  HtmlDocument& doc = page.doc;
  // The number " 7" comes out as "7" in the page and as the id n7.
  doc.StartEntry(EntryStart{" 7", 7, 1, numberCentred});
  doc.Write("Ann.");
  notes(doc);
  doc.EndEntry();
  doc.Close(true);
  // The returned text runs from the entry's opening tag up to, but not including, its
  // "</article>".
  const size_t start = sink.bytes.find("<article class=\"entry");
  return sink.bytes.substr(start, sink.bytes.find("</article>", start) - start);
}

// Tagged notes in the expected output show the rule. An item passed true stands on a line of its
// own, and a false item runs on after a false item before it: RESI and RELI share one paragraph,
// while OCCU and EDUC each get their own.
TEST(HtmlDocument, NotesContinueTheEntryOrStandApart) {
  struct Case {
    const char* name;
    bool numberCentred;
    std::function<void(BookDocument&)> notes;
    const char* expected;
  } cases[] = {
      {"plain prose runs on", false,
       [](BookDocument& d) {
         d.StartNotes(NotesKind::kPlain, false);
         d.NoteText(" She sang.");
         d.NoteParagraphBreak();
         d.NoteText("She wrote.");
         d.EndNotes();
       },
       "<article class=\"entry\" id=\"n7\">\n<p class=\"lead\"><span class=\"number\">7</span> "
       "Ann. She sang.</p>\n<p>She wrote.</p>\n"},
      {"tagged items on lines of their own or run on", false,
       [](BookDocument& d) {
         d.StartNotes(NotesKind::kTagged, true);
         d.NoteItem("OCCU: Baker", true);
         d.NoteItem("RESI: Leeds", false);
         d.NoteItem("RELI: Methodist", false);
         d.NoteItem("EDUC: None", true);
         d.EndNotes();
       },
       "<article class=\"entry\" id=\"n7\">\n<p class=\"lead\"><span class=\"number\">7</span> "
       "Ann.</p>\n<div class=\"notes tagged\">\n<p>OCCU: Baker</p>\n<p>RESI: Leeds RELI: "
       "Methodist</p>\n<p>EDUC: None</p>\n</div>\n"},
      {"tagged items run on after the entry", true,
       [](BookDocument& d) {
         d.StartNotes(NotesKind::kTagged, false);
         d.NoteItem("OCCU: Baker", false);
         d.EndNotes();
       },
       "<article class=\"entry centred\" id=\"n7\">\n<p class=\"number\">7</p>\n<p class=\"lead\">"
       "Ann. OCCU: Baker</p>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EntryWithNotes(c.numberCentred, c.notes), c.expected);
  }
}

// Two columns add "two" and dot leaders add "dots" to the index class. A search setting of "1,:"
// appends ':' to each surname heading. With three columns this test expects no index at all.
TEST(HtmlDocument, IndexFollowsTheIndexSettings) {
  struct Case {
    const char* columns;
    const char* dots;
    const char* search;
    const char* expected;  // the index's opening, or empty for none
  } cases[] = {
      {"1", "0", "0,:",
       "<section class=\"index\" id=\"index\">\n<h2>INDEX</h2>\n"
       "<div class=\"names\">\n<h3>JONES</h3>"},
      {"2", "1", "1,:",
       "<section class=\"index two dots\" id=\"index\">\n<h2>INDEX</h2>\n"
       "<div class=\"names\">\n<h3>JONES:</h3>"},
      {"3", "0", "0,:", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    const std::string html =
        ScriptedBook(SettingsWith({{"IndexColumns=", c.columns},
                                   {"Index-UseDotLeaders=", c.dots},
                                   {"Index-UseSurnameSearchCharacter=", c.search}}))
            .Html();
    // An empty expected opening means the page must hold no index section.
    if (*c.expected == '\0') {
      EXPECT_EQ(html.find("class=\"index"), std::string::npos);
    } else {
      EXPECT_NE(html.find(c.expected), std::string::npos) << html;
    }
  }
}

// An entry's id is its number made safe for an id, and unique: a number the
// book gives twice (persons without an ID text in a book numbered by ID)
// gets a count; links lead to a person's first entry.
TEST(HtmlDocument, EntryIdsAreTheNumbersOfTheBook) {
  // Person 40000 has two entries numbered "12", the first and the last. His RIN must never show in
  // the page, and a link to him leads to his first entry.
  OpenPage page(40000, "Al Li");
  StringSink& sink = page.sink;
  HtmlDocument& doc = page.doc;
  struct Row {
    std::string number;
    Rin rin;
    const char* id;
  };
  // Blanks are trimmed from a number, and a repeated id gets a count: " 12" becomes n12-2.
  // Characters unfit for an id become '_' plus their hex code: '{', '}' and '-' give _7B, _7D and
  // _2D. An empty number gives "n", then "n-2".
  const std::vector<Row> rows = {
      {"12", 40000, "n12"}, {" 12", 500, "n12-2"}, {"1a{62}-", 7, "n1a_7B62_7D_2D"},
      {"", 8, "n"},         {"", 9, "n-2"},        {"12", 40000, "n12-3"}};
  for (const Row& row : rows) {
    doc.StartEntry(EntryStart{row.number, row.rin, 1, false});
    Name(doc, "Al", "Li", 40000);
    doc.EndEntry();
  }
  doc.Close(true);
  const auto facts = CheckHtml(sink.bytes);
  EXPECT_EQ(facts.errors, std::vector<std::string>{});
  for (const Row& row : rows) EXPECT_EQ(facts.ids.count(row.id), 1u) << row.id;
  // Each entry names Al Li with RIN 40000, yet the number 40000 must appear nowhere in the page
  // bytes.
  EXPECT_EQ(sink.bytes.find("40000"), std::string::npos);
  EXPECT_NE(sink.bytes.find("<a href=\"#n12\"><i>Al</i> <b>Li</b></a>"), std::string::npos);
}

}  // namespace
}  // namespace kindrex
