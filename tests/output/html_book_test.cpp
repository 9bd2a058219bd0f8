// Whole books as web pages: small family databases written with the
// project's writer, the book run with its settings, and the page HtmlDocument
// makes of them, checked as a reader uses it: every link leads where it says,
// every "+" to the family it promises, every index number to its person.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/setup.h"
#include "common/text.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "output/html_check.h"
#include "output/html_document.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::CheckHtml;
using testing::Couple;
using testing::Person;

using SettingList = std::vector<std::pair<std::string, std::string>>;

// A status whose Stop is pressed at the given poll (counting from 0; never
// for -1), counting the polls it saw.
struct StopAtPoll : SilentStatus {
  explicit StopAtPoll(int poll) : stopAt(poll) {}
  bool StopRequested() override { return polls++ == stopAt; }
  int stopAt;
  int polls = 0;
};

// The text of every `<open ...>...</close>` of the page, `open` included.
std::vector<std::string> Pieces(std::string_view html, std::string_view open,
                                std::string_view close) {
  std::vector<std::string> pieces;
  for (size_t at = html.find(open); at != std::string_view::npos; at = html.find(open, at + 1)) {
    const size_t end = html.find(close, at + open.size());
    pieces.emplace_back(html.substr(at, end == std::string_view::npos ? end : end - at));
  }
  return pieces;
}

// The text between the first `before` and the `after` that follows it.
std::string Between(std::string_view html, std::string_view before, std::string_view after,
                    size_t from = 0) {
  const size_t start = html.find(before, from);
  if (start == std::string_view::npos) return {};
  const size_t end = html.find(after, start + before.size());
  return std::string(html.substr(start + before.size(), end - start - before.size()));
}

// The text of an element without its tags.
std::string TextOf(std::string_view html) {
  std::string text;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

// What the checks need of an entry: its number and its child numbers.
struct Entry {
  std::string number;
  std::vector<std::string> childNumbers;
  std::string text;  // without tags, in capitals
};

std::map<std::string, Entry> EntriesOf(std::string_view html) {
  std::map<std::string, Entry> entries;
  for (const std::string& piece : Pieces(html, "<article class=\"entry", "</article>")) {
    Entry entry;
    const std::string lead = Between(piece, "class=\"number\">", "</");
    entry.number = lead;
    for (const std::string& n : Pieces(piece, "<span class=\"n\">", "</span>")) {
      entry.childNumbers.push_back(n.substr(std::string_view("<span class=\"n\">").size()));
    }
    entry.text = ToUpperCodePage(TextOf(piece));
    entries[testing::AttributeValue(piece, "id")] = entry;
  }
  return entries;
}

// The id of the entry of the person whose given name is `given` (the first
// name an entry shows is its own person's); empty when the page has none.
std::string EntryIdOf(std::string_view html, std::string_view given) {
  for (const std::string& piece : Pieces(html, "<article class=\"entry", "</article>")) {
    if (Between(piece, "<i>", "</i>") == given) return testing::AttributeValue(piece, "id");
  }
  return {};
}

// The checks every book page passes, whatever its settings: sound HTML in
// UTF-8; each "+" leads to an entry; a linked child's name leads to the entry
// with the child's number; every number of the index is a link to an entry
// that holds the person under that number (as its own, as a child's, or as
// the number that a spouse's or a parent's reference starts with).
void ExpectSoundBook(const std::string& html) {
  const auto facts = CheckHtml(html);
  EXPECT_EQ(facts.errors, std::vector<std::string>{});
  EXPECT_EQ(EscapeForTerminal(html), html) << "not UTF-8, or control bytes";
  const std::map<std::string, Entry> entries = EntriesOf(html);
  ASSERT_FALSE(entries.empty());
  // An entry's id is its number in the book (after the prefix of a later
  // section), never a record number the book may keep to itself.
  for (const auto& [id, entry] : entries) {
    const std::string own = id[0] == 's' ? id.substr(id.find('-') + 1) : id;
    EXPECT_EQ(own, "n" + entry.number);
  }

  for (const std::string& item : Pieces(html, "<li><span class=\"mark\">", "</li>")) {
    const std::string mark = Between(item, "class=\"mark\">", "</span><span class=\"n\">");
    const std::string number = Between(item, "<span class=\"n\">", "</span>");
    if (mark.empty()) continue;
    EXPECT_EQ(TextOf(mark), "+") << item;
    const std::string target = Between(mark, "href=\"#", "\"");
    EXPECT_EQ(entries.count(target), 1u) << "a \"+\" that leads to no entry: " << item;
    const std::string line = Between(item, "<span class=\"line\">", "</li>");
    if (line.rfind("<a href=\"#", 0) == 0) {
      const std::string nameTarget = Between(line, "href=\"#", "\"");
      ASSERT_EQ(entries.count(nameTarget), 1u) << item;
      EXPECT_EQ(entries.at(nameTarget).number, number) << item;
    }
  }

  for (const std::string& index : Pieces(html, "<section class=\"index", "</section>")) {
    std::string surname;
    for (size_t at = index.find('<', 1); at != std::string::npos; at = index.find('<', at + 1)) {
      if (index.compare(at, 4, "<h3>") == 0) {
        surname = Between(index, "<h3>", "</h3>", at);
        if (surname.find_first_not_of('_') == std::string::npos) surname.clear();
      }
      if (index.compare(at, 4, "<li>") != 0) continue;
      const std::string line = index.substr(at, index.find("</li>", at) - at);
      const std::string given = Between(line, "<i>", "</i>");
      const std::string refs = Between(line, "<span class=\"refs\">", "</span>");
      for (const std::string& ref : Pieces(refs, "<a href=\"#", "</a>")) {
        const std::string target = Between(ref, "#", "\"");
        const std::string number = ref.substr(ref.find('>') + 1);
        SCOPED_TRACE(given + " " + surname + " " + number + " -> " + target);
        ASSERT_EQ(entries.count(target), 1u);
        const Entry& entry = entries.at(target);
        EXPECT_NE(entry.text.find(ToUpperCodePage(given)), std::string::npos);
        EXPECT_NE(entry.text.find(surname), std::string::npos);
        const std::string own = number.substr(0, number.find('='));
        const bool placed = entry.number == own ||
                            std::find(entry.childNumbers.begin(), entry.childNumbers.end(), own) !=
                                entry.childNumbers.end();
        EXPECT_TRUE(placed) << "entry " << entry.number;
      }
      // Every reference is a link: nothing is left once the links are gone.
      std::string rest = refs;
      for (const std::string& ref : Pieces(refs, "<a href=\"#", "</a>")) {
        rest.erase(rest.find(ref), ref.size() + 4);
      }
      EXPECT_EQ(rest.find_first_not_of(", "), std::string::npos) << line;
    }
  }
}

// The family of the tests: Adam SMITH (9) and Eve HILL (10) are the parents
// of John SMITH (1), who married Mary JONES (2); their children are Ann (3)
// and Tom (4). Ann married Bob BROWN, Jr. (5); their son Cal (6) married Zoe
// MULLER (7) (names in code page 437, with their accents) and has a son Max
// (12). Their daughter Dora (8) married her uncle Tom and has a daughter Una
// (11) with him: Tom's entry names Dora as his wife before Ann's lists her as
// a child, so Dora gets no entry of her own and her family is told in Tom's.
class HtmlBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PersonSpec john = Person("John", "SMITH", 'M',
                             "Farmer at the mill.     Moved to Z\x81rich with     his family.");
    john.birthDate = MakeDate(1850);
    john.birthPlace = {"Z\x81rich", "", "", ""};
    john.deathDate = MakeDate(1921);
    db_.AddPerson(john);                                // 1
    db_.AddPerson(Person("Mary", "JONES", 'F'));        // 2
    db_.AddPerson(Person("Ann", "SMITH", 'F'));         // 3
    db_.AddPerson(Person("Tom", "SMITH", 'M', "   "));  // 4
    PersonSpec bob = Person("Bob", "BROWN");
    bob.title = "Jr.";
    db_.AddPerson(bob);                                 // 5
    db_.AddPerson(Person("Cal", "BROWN"));              // 6
    db_.AddPerson(Person("Zo\x89", "M\x9ALLER", 'F'));  // 7
    db_.AddPerson(Person("Dora", "BROWN", 'F'));        // 8
    db_.AddPerson(Person("Adam", "SMITH"));             // 9
    db_.AddPerson(Person("Eve", "HILL", 'F'));          // 10
    db_.AddPerson(Person("Una", "SMITH", 'F'));         // 11
    db_.AddPerson(Person("Max", "BROWN"));              // 12
    db_.AddMarriage(Couple(9, 10, {1}));
    db_.AddMarriage(Couple(1, 2, {3, 4}));
    db_.AddMarriage(Couple(5, 3, {6, 8}));
    db_.AddMarriage(Couple(6, 7, {12}));
    db_.AddMarriage(Couple(4, 8, {11}));
  }

  std::string Book(const SettingList& settings = {}, RunStatus* status = nullptr,
                   BookRun::Result expected = BookRun::Result::kFinished) {
    if (!written_) {
      db_.Write(dir_.path() / "family");
      WriteSetupFiles(dir_.path(), dir_.path() / "family");
      testing::SetSettingInFile(dir_.path(), "RecordNumber=", "1");
      written_ = true;
    }
    for (const auto& [key, value] : settings) testing::SetSettingInFile(dir_.path(), key, value);
    testing::StringSink page;
    SilentStatus silent;
    BookRun run(dir_.path(), status != nullptr ? *status : silent);
    run.UseDocumentMaker([&](const Settings& s, RunStatus& st, const BookTarget&) {
      return std::make_unique<HtmlDocument>(s, page, st);
    });
    EXPECT_EQ(run.GenerateBook(), expected);
    return page.bytes;
  }

  DatabaseWriter db_;
  testing::TempDir dir_;
  bool written_ = false;
};

TEST_F(HtmlBookTest, EveryLinkLeadsToThePersonItNames) {
  const std::vector<SettingList> cases = {
      {},
      {{"IndexType=", "7"}, {"NumberAt=", "11"}, {"Title=", "THE SMITH FAMILY"}},
      {{"IndexType=", "9"}, {"IndexColumns=", "2"}, {"Index-UseDotLeaders=", "1"}},
      {{"Numbering=", "Henry, Modified"}, {"IncludeIntroductory=", "1"}, {"Notes=", "4"}},
      {{"Numbering=", "Straight Numbering"}, {"Notes=", "5"}, {"TagSetting=", "10"}},
      {{"Numbering=", "RIN Number"}, {"CapitalizeSurname=", "0"}},
  };
  for (const SettingList& settings : cases) {
    SCOPED_TRACE(settings.empty() ? "default settings" : settings[0].second);
    const std::string html = Book(settings);
    ExpectSoundBook(html);
    // Dora, listed as Cal's child after she was named as Tom's wife, goes on
    // in Tom's entry (she has none of her own).
    EXPECT_EQ(EntryIdOf(html, "Dora"), "");
    const std::string tom = EntryIdOf(html, "Tom");
    ASSERT_NE(tom, "");
    bool doraGoesOnWithTom = false;
    for (const std::string& item : Pieces(html, "<li><span class=\"mark\">", "</li>")) {
      if (item.find("<i>Dora</i>") == std::string::npos) continue;
      doraGoesOnWithTom = item.find("<a href=\"#" + tom + "\">+</a>") != std::string::npos;
    }
    EXPECT_TRUE(doraGoesOnWithTom);
  }
}

// Parents named in an entry lead to their entries; those without one (the
// spouses who married into the family, the starting person's parents) are
// plain names.
TEST_F(HtmlBookTest, ParentsLeadToTheirEntries) {
  const std::string html = Book();
  auto entry = [&](std::string_view given) {
    return Between(html, "id=\"" + EntryIdOf(html, given) + "\">", "</article>");
  };
  // Tom is listed before Ann: the entries of John, Ann and Cal are numbered
  // 1, 3 and 6, and so are their ids.
  EXPECT_EQ(EntryIdOf(html, "Ann"), "n3");
  EXPECT_EQ(EntryIdOf(html, "Cal"), "n6");
  const std::string ann = entry("Ann");
  EXPECT_NE(ann.find("daughter of <a href=\"#n1\"><i>John</i></a> and <i>Mary</i> (<b>JONES</b>) "
                     "<a href=\"#n1\"><b>SMITH</b></a>;"),
            std::string::npos)
      << ann;
  const std::string cal = entry("Cal");
  EXPECT_NE(cal.find("son of <i>Bob</i> and <a href=\"#n3\"><i>Ann</i></a> (<a href=\"#n3\">"
                     "<b>SMITH</b></a>) <b>BROWN</b>"),
            std::string::npos)
      << cal;
  const std::string john = entry("John");
  EXPECT_NE(john.find("son of <i>Adam</i> and <i>Eve</i> (<b>HILL</b>) <b>SMITH</b>"),
            std::string::npos)
      << john;
}

// A heading per generation, each entry under its own; the print style breaks
// the page before each generation but the first only where the settings ask.
TEST_F(HtmlBookTest, AGenerationPerHeadingAndPageBreaksWhereAsked) {
  for (const char* breaks : {"0", "1"}) {
    SCOPED_TRACE(breaks);
    const std::string html = Book({{"PageBreakAfterEachGeneration=", breaks}});
    const std::vector<std::string> generations =
        Pieces(html, "<section class=\"generation", "</section>");
    ASSERT_EQ(generations.size(), 3u);
    const char* const words[] = {"FIRST", "SECOND", "THIRD"};
    const std::vector<std::vector<std::string>> numbers = {{"1"}, {"2", "3"}, {"6"}};
    for (size_t g = 0; g < generations.size(); ++g) {
      EXPECT_EQ(Between(generations[g], "<h2>", "</h2>"), std::string(words[g]) + " GENERATION");
      const bool pageBreak = generations[g].rfind("<section class=\"generation page\"", 0) == 0;
      EXPECT_EQ(pageBreak, g > 0 && *breaks == '1') << g;
      std::vector<std::string> entryNumbers;
      for (const auto& [id, entry] : EntriesOf(generations[g]))
        entryNumbers.push_back(entry.number);
      std::sort(entryNumbers.begin(), entryNumbers.end());
      EXPECT_EQ(entryNumbers, numbers[g]) << g;
    }
    EXPECT_NE(html.find(".generation.page{break-before:page}"), std::string::npos);
  }
}

// With a limit on the generations, a child who would go on beyond it keeps
// its "+" but links nowhere: no entry is promised that the book never writes.
TEST_F(HtmlBookTest, TheGenerationLimitPromisesNoEntry) {
  const std::string html = Book({{"NumberofGenerations=", "1,2"}});
  EXPECT_EQ(CheckHtml(html).errors, std::vector<std::string>{});
  EXPECT_EQ(Pieces(html, "<section class=\"generation", "</section>").size(), 2u);
  EXPECT_EQ(EntryIdOf(html, "Cal"), "");
  EXPECT_NE(html.find("<span class=\"mark\">+</span><span class=\"n\">6</span>"),
            std::string::npos);
  EXPECT_EQ(html.find("not written"), std::string::npos);
}

TEST_F(HtmlBookTest, CodePage437TextIsUnicode) {
  const std::string html = Book({{"Notes=", "5"}});
  ExpectSoundBook(html);
  for (const char* text : {"born Z\xC3\xBCrich, 1850", "<i>Zo\xC3\xAB</i> <b>M\xC3\x9CLLER</b>",
                           "<h3>M\xC3\x9CLLER</h3>", "Moved to Z\xC3\xBCrich with his family."}) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }
}

// Notes come as paragraphs of their own, a line that starts with a small
// letter going on with the sentence before it; a note of nothing but blanks
// makes no empty block.
TEST_F(HtmlBookTest, NotesMakeParagraphsAndEmptyNotesNothing) {
  const std::string html = Book({{"Notes=", "5"}});
  EXPECT_NE(html.find("<div class=\"notes\">\n<p>Farmer at the mill.</p>\n<p>Moved to "
                      "Z\xC3\xBCrich with his family.</p>\n</div>\n"),
            std::string::npos);
  EXPECT_EQ(Pieces(html, "<div class=\"notes", "</div>").size(), 1u);
  EXPECT_EQ(html.find("<p></p>"), std::string::npos);
}

// End-of-line books: one section per line's end, each a book of its own with
// its own ids, headings and index, whose links stay inside it.
TEST_F(HtmlBookTest, EndOfLineBooksKeepTheirSectionsApart) {
  const std::string html = Book({{"EndofLineIndividuals=", "1"}, {"RecordNumber=", "11"}});
  ExpectSoundBook(html);
  // Each section runs up to the next one, or to the end of the page.
  std::vector<std::string> sections = Pieces(html, "<article class=\"book\"", "</body>");
  for (size_t s = 0; s + 1 < sections.size(); ++s) {
    sections[s].resize(sections[s].size() - sections[s + 1].size());
  }
  ASSERT_GE(sections.size(), 2u);
  for (size_t s = 0; s < sections.size(); ++s) {
    SCOPED_TRACE(s + 1);
    const std::string prefix = s == 0 ? "" : "s" + std::to_string(s + 1) + "-";
    const std::string& section = sections[s];
    EXPECT_EQ(testing::AttributeValue(section, "id"), "s" + std::to_string(s + 1));
    EXPECT_EQ(Between(section, "<h2>", "</h2>"), "FIRST GENERATION");
    EXPECT_NE(section.find("<section class=\"index\" id=\"" + prefix + "index\">"),
              std::string::npos);
    const std::map<std::string, Entry> entries = EntriesOf(section);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.begin()->second.number.empty(), false);
    for (const auto& [id, entry] : entries) EXPECT_EQ(id.rfind(prefix + "n", 0), 0u) << id;
    for (const std::string& link : Pieces(section, "href=\"#", "\"")) {
      EXPECT_EQ(link.rfind("href=\"#" + prefix + "n", 0), 0u) << link;
    }
  }
}

// Stopped at any point, before any entry, between entries or in the index,
// the page is sound and says that the book was stopped.
TEST_F(HtmlBookTest, EveryStoppedBookIsASoundPage) {
  for (const SettingList& settings :
       {SettingList{}, SettingList{{"EndofLineIndividuals=", "1"}, {"RecordNumber=", "11"}}}) {
    StopAtPoll count(-1);
    Book(settings, &count);
    for (int poll = 0; poll < count.polls; ++poll) {
      SCOPED_TRACE(poll);
      StopAtPoll status(poll);
      const std::string html = Book({}, &status, BookRun::Result::kStopped);
      const auto facts = CheckHtml(html);
      EXPECT_EQ(facts.errors, std::vector<std::string>{});
      EXPECT_NE(html.find("<p class=\"stopped\">The book was stopped here."), std::string::npos);
      EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
    }
  }
}

}  // namespace
}  // namespace kindrex
