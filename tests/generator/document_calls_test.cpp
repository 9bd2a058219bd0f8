// Tests of what the generator tells its document: the entries, the persons
// that names and child lines stand for, and the index marks, as a renderer
// that links (HTML) or places marks itself (PDF) receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/setup.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::Couple;
using testing::Person;

// Writes every call that carries a person or a number as one line of a log,
// and the text of each block as one line when the block ends.
class RecordingDocument : public BookDocument {
 public:
  explicit RecordingDocument(std::vector<std::string>& log) : log_(log) {}

  // The log is the caller's vector, held by reference, so it must outlive every call the run makes
  // on this document.
  void StartSection(const SectionStart& s) override {
    log_.push_back("section " + std::to_string(s.ordinal) + " " + std::to_string(s.startingPerson) +
                   " " + s.startingName);
  }
  void TitlePage(std::string_view, std::string_view) override {}
  void Introduction(const std::vector<std::string>&) override {}
  void StartBody() override {}
  void GenerationHeading(std::string_view text, int generation, bool) override {
    log_.push_back("heading " + std::to_string(generation) + " " + std::string(text));
  }
  void StartEntry(const EntryStart& e) override {
    log_.push_back("entry " + Words(e.number) + " rin " + std::to_string(e.rin) + " generation " +
                   std::to_string(e.generation));
  }
  // Each run that names a person (nonzero `person`) gets its own log line at once, while all runs
  // add their text to the block. So "  given Mary = 2" is logged before the block line "  \"Mary
  // JONES.\"".
  void WritePhrase(const std::vector<TextRun>& phrase) override {
    for (const TextRun& run : phrase) {
      text_ += run.text;
      if (run.person != 0) {
        const char* style = run.style == TextStyle::kGivenName ? "given"
                            : run.style == TextStyle::kSurname ? "surname"
                                                               : "plain";
        log_.push_back("  " + std::string(style) + " " + run.text + " = " +
                       std::to_string(run.person));
      }
    }
  }
  // Flushing first puts the text written before the mark above it in the log. For example, "John
  // SMITH; married " comes before "mark 2 1=W1".
  void Mark(const IndexMark& m) override {
    Flush();
    log_.push_back("mark " + std::to_string(m.rin) + " " + Words(m.reference));
  }
  // Note text builds up through NoteText and NoteItem and is logged as one line at EndNotes.
  // Paragraph breaks add nothing to it.
  void StartNotes(NotesKind, bool) override { Flush(); }
  void NoteText(std::string_view text) override { text_ += text; }
  void NoteParagraphBreak() override {}
  void NoteItem(std::string_view text, bool) override { text_ += text; }
  void EndNotes() override { Flush(); }
  void StartChildren(bool first) override {
    Flush();
    log_.push_back(first ? "children" : "more children");
  }
  // `continues` is logged as "+" or "-", and `entryFollows` as "entry" or "no entry". Ann, who has
  // a son with an entry of her own, gives "child 3 + entry 3 / 3 ii".
  void StartChildItem(const ChildItemStart& c) override {
    Flush();
    log_.push_back("child " + std::to_string(c.rin) + (c.continues ? " +" : " -") +
                   (c.entryFollows ? " entry " : " no entry ") + Words(c.number) + " / " +
                   Words(c.label));
  }
  void EndChildItem() override { Flush(); }
  void EndChildren() override { Flush(); }
  void EndEntry() override { Flush(); }
  bool Index(BookIndex&) override { return true; }
  void EndSection() override {}
  void Close(bool) override {}

 private:
  // The words of a text, one blank between them: numbers and labels come
  // aligned with blanks.
  static std::string Words(std::string_view text) {
    // Leading blanks are skipped while `words` is still empty. Runs of blanks inside the text
    // become one blank. For example, "  3   ii" becomes "3 ii" once the trailing blank is dropped
    // below.
    std::string words;
    for (char c : text) {
      if (c != ' ') {
        words += c;
      } else if (!words.empty() && words.back() != ' ') {
        words += ' ';
      }
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
  }
  // Empty text logs nothing, so calls that follow one another without text in between add no empty
  // quoted lines.
  void Flush() {
    if (!text_.empty()) log_.push_back("  \"" + text_ + "\"");
    text_.clear();
  }
  std::vector<std::string>& log_;
  std::string text_;
};

// John SMITH (1) and Mary JONES (2) with Ann (3), who married Bob BROWN, Jr.
// (5) and has a son Cal (6), and Tom (4), who ends in the list. The list
// names the children from the last in the sibling chain.
class DocumentCallsTest : public ::testing::Test {
 protected:
  // Each setting is written into the setup files after RecordNumber=1. A later pair with the same
  // key therefore replaces that value.
  std::vector<std::string> Book(std::vector<std::pair<std::string, std::string>> settings = {}) {
    DatabaseWriter db;
    db.AddPerson(Person("John", "SMITH"));
    db.AddPerson(Person("Mary", "JONES", 'F'));
    db.AddPerson(Person("Ann", "SMITH", 'F'));
    db.AddPerson(Person("Tom", "SMITH"));
    PersonSpec bob = Person("Bob", "BROWN");
    bob.title = "Jr.";
    db.AddPerson(bob);
    db.AddPerson(Person("Cal", "BROWN"));
    // Ann (3) is listed before Tom (4). Because the list is read from the last child, Tom is child
    // i with number 2 and Ann is child ii with number 3.
    db.AddMarriage(Couple(1, 2, {3, 4}));
    db.AddMarriage(Couple(5, 3, {6}));
    db.Write(dir_.path() / "family");
    WriteSetupFiles(dir_.path(), dir_.path() / "family");
    // The book starts at record 1, John, which the first expected log line "section 1 1 John
    // SMITH" checks.
    testing::SetSettingInFile(dir_.path(), "RecordNumber=", "1");
    for (const auto& [key, value] : settings) testing::SetSettingInFile(dir_.path(), key, value);

    std::vector<std::string> log;
    SilentStatus status;
    BookRun run(dir_.path(), status);
    // The maker ignores its settings, status and target. Any document the run makes therefore
    // writes into this one log.
    run.UseDocumentMaker([&](const Settings&, RunStatus&, const BookTarget&) {
      return std::make_unique<RecordingDocument>(log);
    });
    // EXPECT rather than ASSERT lets the log be returned and compared even when the run does not
    // finish.
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    return log;
  }

  testing::TempDir dir_;
};

TEST_F(DocumentCallsTest, NamesCarryTheirPersonsAndChildLinesSayWhetherAnEntryFollows) {
  // The index references show each person's place in the book. Mary is "1=W1", the first wife in
  // entry 1, and Bob is "3=H1", the first husband in entry 3.
  const std::vector<std::string> expected = {
      "section 1 1 John SMITH",
      "mark 1 1",
      "heading 1 FIRST GENERATION",
      "entry 1 rin 1 generation 1",
      "  \"John SMITH; married \"",
      "mark 2 1=W1",
      "  given Mary = 2",
      "  surname JONES = 2",
      "  \"Mary JONES.\"",
      "children",
      "  given John = 1",
      "  given Mary = 2",
      "  surname JONES = 2",
      "  surname SMITH = 1",
      "  \"John and Mary (JONES) SMITH had the following children:\"",
      "mark 4 2",
      "child 4 - no entry 2 / 2 i",
      "  given Tom = 4",
      "  surname SMITH = 4",
      "  \"Tom SMITH\"",
      "mark 3 3",
      "child 3 + entry 3 / 3 ii",
      "  given Ann = 3",
      "  surname SMITH = 3",
      "  given Bob = 5",
      "  surname BROWN = 5",
      "  \"Ann SMITH; m Bob BROWN, Jr.\"",
      "heading 2 SECOND GENERATION",
      "entry 3 rin 3 generation 2",
      "  given John = 1",
      "  given Mary = 2",
      "  surname JONES = 2",
      "  surname SMITH = 1",
      "  \"Ann SMITH, daughter of John and Mary (JONES) SMITH; married \"",
      "mark 5 3=H1",
      "  given Bob = 5",
      "  surname BROWN = 5",
      "  \"Bob BROWN, Jr.\"",
      "children",
      "  given Bob = 5",
      "  given Ann = 3",
      "  surname SMITH = 3",
      "  surname BROWN = 5",
      "  \"Bob and Ann (SMITH) BROWN had the following child:\"",
      "mark 6 4",
      "child 6 - no entry 4 / 4 i",
      "  given Cal = 6",
      "  surname BROWN = 6",
      "  \"Cal BROWN\"",
  };
  EXPECT_EQ(Book(), expected);
}

TEST_F(DocumentCallsTest, NoEntryFollowsBeyondTheGenerationLimit) {
  // "1,1" limits the book to one generation. Ann still has a child, so her line keeps "+", but it
  // says "no entry".
  const std::vector<std::string> log = Book({{"NumberofGenerations=", "1,1"}});
  EXPECT_NE(std::find(log.begin(), log.end(), "child 3 + no entry 3 / 3 ii"), log.end());
  // rfind with position 0 tests the line's start, so only StartEntry lines count, not child lines.
  // John's entry must be the only one.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.rfind("entry ", 0) == 0; }),
            1);
}

}  // namespace
}  // namespace kindrex
