// Tests of the notes of a person entry as the book prints them: the database
// notes as running paragraphs or as selected tagged items, and the person's
// own notes file, which only a plain file name of the book's folder reaches.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/setup.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "generator/compact_book.h"
#include "settings/settings.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::Couple;
using testing::Person;
using testing::ReadBytes;
using testing::Spaces;
using testing::TempDir;
using testing::WriteBytes;

// Five NULs end what a note block holds; byte 1 marks the start of an item.
const std::string kEnd(5, '\0');
// Every tagged case below starts its note with this byte, so the first item begins at the note's
// first byte; the plain-notes cases never use it.
const std::string kMark(1, '\x01');

// The bytes of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  // N - 1 drops only the literal's terminating NUL and keeps the embedded ones, so Bytes("a\0b")
  // is three bytes; building the string from the bare pointer would stop at the first NUL.
  return std::string(text, N - 1);
}

using NotesBook = testing::CompactBook;

// Al Li (RIN 1) with the given notes.
void AddAl(NotesBook& book, std::string notes, std::string id = "") {
  // Al is the first person added in every test of this file, which makes him RIN 1 and the book's
  // first entry.
  PersonSpec al = Person("Al", "Li");
  al.notes = std::move(notes);
  // The ID text doubles as the name of the person's own notes file; the default empty text names
  // none.
  al.idNumber = std::move(id);
  book.db.AddPerson(al);
}

// Traced from the cases: a CR LF pair and a NUL each print as one blank, and two blanks stay as
// they are. A run of three or more (the leading three, the ten, the 241) ends the paragraph, and
// the next one opens on a new line five blanks in. A long note wraps with no indent: "1     Al
// LI." is 12 columns, the two blanks and the text up to "of" bring the line to 79, and "the" would
// pass 80.
TEST(NotesTest, PlainNotesRunOnAndBreakIntoParagraphsAtLongBlankRuns) {
  // Block 1 of a two-block note that ends in "Alpha" and two blanks.
  std::string firstBlock = "Intro." + Spaces(241) + "Alpha  ";
  // 6 + 241 + 7 = 254 bytes fill block 1, so the blank that opens " Beta." is the first byte of
  // block 2. It joins Alpha's two trailing blanks across the block end into a run of three, which
  // breaks the paragraph; "Beta." with no blank leaves the run of two inline.
  ASSERT_EQ(firstBlock.size(), 254u);
  // Each pair is the stored notes and what is printed after "Al LI." on his entry line.
  const std::pair<std::string, std::string> cases[] = {
      {Bytes("He farmed\r\ncorn\0and hay."), "  He farmed corn and hay."},
      {"Two words" + Spaces(10) + "More text.", "  Two words\r\n     More text."},
      {"One.  Two.", "  One.  Two."},
      {"   Hello.", "  \r\n     Hello."},
      {firstBlock + " Beta.", "  Intro.\r\n     Alpha\r\n     Beta."},
      {firstBlock + "Beta.", "  Intro.\r\n     Alpha  Beta."},
      {"This note is long enough to run past the end of the first line of the entry.",
       "  This note is long enough to run past the end of the first line of\r\nthe entry."},
  };
  for (const auto& [notes, printed] : cases) {
    SCOPED_TRACE(notes);
    NotesBook book;
    AddAl(book, notes);
    // Notes=5 prints the database notes alone, as the case "database notes" of the own-file test
    // shows, so the own notes file plays no part here.
    book.Set("Notes=", "5");
    // Al has no marriage, so his entry line, its notes and one line end make up the whole body.
    EXPECT_EQ(book.Body(), "\r\n1     Al LI." + printed + "\r\n");
  }
}

// The note holds four items, each opened by kMark and the last ended by kEnd. The cases show that
// an item is taken when a listed tag appears anywhere in it ("DEATH BIRTH twice" under BIRTH), and
// that items print in note order and once each, whatever the order of the tags. TAGwith! alone
// keeps only the items that start with "!", TAGwithout! alone keeps only the others, and setting 7
// drops each item's first word, "!BIRTH" included.
TEST(NotesTest, TaggedItemsAreSelectedFilteredAndTrimmed) {
  const std::string notes = kMark + "BIRTH born on a farm" + kMark + "SOURCE town records" + kMark +
                            "DEATH BIRTH twice" + kMark + "!BIRTH kept quiet" + kEnd;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string printed;  // after the entry's first sentence
  };
  // The layout also follows the settings: ReturnAfterEachTAG ends each item with an empty line,
  // and BlankLineBetweenNotes alone puts the block on lines of its own with one empty line after
  // it. With neither, the items run on after the first sentence, separated by blanks.
  const Case cases[] = {
      {"tag word removed, marked items out",
       {{"TagSetting=", "7"},
        {"TAGS=", "BIRTH"},
        {"TAGwithout!=", "1"},
        {"ReturnAfterEachTAG=", "1"}},
       "\r\nborn on a farm\r\n\r\nBIRTH twice\r\n\r\n"},
      {"marked items only, mark removed",
       {{"TagSetting=", "8"}, {"TAGS=", "BIRTH"}, {"TAGwith!=", "1"}, {"ReturnAfterEachTAG=", "1"}},
       "\r\nBIRTH kept quiet\r\n\r\n"},
      {"mark removed, other items whole",
       {{"TagSetting=", "8"},
        {"TAGS=", "SOURCE,!"},
        {"TAGwith!=", "1"},
        {"TAGwithout!=", "1"},
        {"ReturnAfterEachTAG=", "1"}},
       "\r\nSOURCE town records\r\n\r\nBIRTH kept quiet\r\n\r\n"},
      {"items kept whole, each once",
       {{"TagSetting=", "9"},
        {"TAGS=", "DEATH,BIRTH"},
        {"TAGwith!=", "1"},
        {"TAGwithout!=", "1"},
        {"ReturnAfterEachTAG=", "1"}},
       "\r\nBIRTH born on a farm\r\n\r\nDEATH BIRTH twice\r\n\r\n!BIRTH kept quiet\r\n\r\n"},
      {"a list ending in a comma takes every item",
       {{"TagSetting=", "9"},
        {"TAGS=", "NONE,"},
        {"TAGwith!=", "1"},
        {"TAGwithout!=", "1"},
        {"ReturnAfterEachTAG=", "1"}},
       "\r\nBIRTH born on a farm\r\n\r\nSOURCE town records\r\n\r\nDEATH BIRTH twice\r\n\r\n"
       "!BIRTH kept quiet\r\n\r\n"},
      {"an empty list takes none",
       {{"TagSetting=", "9"},
        {"TAGS=", ""},
        {"TAGwith!=", "1"},
        {"TAGwithout!=", "1"},
        {"BlankLineBetweenNotes=", "1"}},
       "\r\n\r\n\r\n"},
      {"notes block on lines of its own",
       {{"TagSetting=", "7"},
        {"TAGS=", "SOURCE"},
        {"TAGwithout!=", "1"},
        {"BlankLineBetweenNotes=", "1"}},
       "\r\ntown records\r\n\r\n"},
      {"items run on",
       {{"TagSetting=", "7"}, {"TAGS=", "BIRTH"}, {"TAGwith!=", "1"}, {"TAGwithout!=", "1"}},
       " born on a farm BIRTH twice kept quiet\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotesBook book;
    AddAl(book, notes);
    book.Set("Notes=", "5");
    for (const auto& [key, value] : c.settings) book.Set(key, value);
    // No line end is added here, because each case's printed text carries its own.
    EXPECT_EQ(book.Body(), "\r\n1     Al LI." + c.printed);
  }
}

// NULs inside an item pair up: the first of each pair prints one blank and the second nothing,
// whether the two are adjacent or apart. So "one\0two\0three" gives "one twothree" and three NULs
// give two blanks. A blank that the pairing leaves at the item's start does not print. Five NULs
// end the block's text, and reading goes on at the next block.
TEST(NotesTest, TaggedNotesPairNulsAndSkipEmptyBlockEnds) {
  // Block 1 holds "one", the block end, and then text padded to 254 bytes. The output "one more"
  // shows that nothing after the block end prints and that reading resumes with block 2's " more".
  std::string hidden = kMark + "one" + kEnd + "hidden";
  hidden.resize(254, ' ');
  // An item that crosses the block end, with a NUL on each side of it.
  std::string notes = kMark;
  // kMark plus fifty copies of "note " is 251 bytes; "xy" and a NUL bring block 1 to 254.
  for (int i = 0; i < 50; ++i) notes += "note ";
  notes += "xy" + Bytes("\0");
  // The NUL that ends block 1 and the one that opens block 2 pair across the block end, printing
  // the single blank before "end".
  ASSERT_EQ(notes.size(), 254u);
  notes += Bytes("\0end") + kEnd;
  // Sixteen four-letter words and fifteen blanks fill 79 columns, so a seventeenth word would pass
  // 80 and the item wraps. Three such lines take 48 of the fifty words, and "note note xy end"
  // finishes the item.
  const std::string note16 =
      "note note note note note note note note note note note note note note note note\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {kMark + Bytes("one\0\0two") + kEnd, "one two"},
      {kMark + Bytes("one\0two\0three") + kEnd, "one twothree"},
      {kMark + Bytes("a\0\0\0b") + kEnd, "a  b"},
      {kMark + Bytes("\0\0x") + kEnd, "x"},
      {hidden + " more" + kEnd, "one more"},
      {notes, note16 + note16 + note16 + "note note xy end"},
  };
  for (const auto& [bytes, item] : cases) {
    SCOPED_TRACE(item);
    NotesBook book;
    AddAl(book, bytes);
    book.Set("Notes=", "5");
    book.Set("TagSetting=", "9");
    // A list that is only a comma takes every item, as "NONE," does in the previous test, and
    // setting 9 keeps each item whole.
    book.Set("TAGS=", ",");
    book.Set("TAGwithout!=", "1");
    book.Set("ReturnAfterEachTAG=", "1");
    // Each item starts a line of its own after the entry's first sentence and ends with an empty
    // line.
    EXPECT_EQ(book.Body(), "\r\n1     Al LI.\r\n" + item + "\r\n\r\n");
  }
}

// As the case names tell, Notes=3, 5, 6 and 4 print no notes, the database notes, the own file and
// both. The file's line ends become blanks, and its text follows the database notes and comes
// before the couple's sentence. In the plain case the three blanks in the database note break the
// paragraph; in the tagged case the note is one item and keeps them.
TEST(NotesTest, OwnNotesFileFollowsTheDatabaseNotesAndPrecedesTheChildren) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string expected;
  };
  // Bo is RIN 3 and the only child, numbered 2 with numeral i; he ends here, so his line has no
  // "+".
  const std::string child = "\r\n      2        i Bo LI\r\n";
  const Case cases[] = {
      {"none",
       {{"Notes=", "3"}},
       "\r\n1     Al LI; married Mae ORR.  Al and Mae (ORR) LI had the following child:\r\n" +
           child},
      {"database notes",
       {{"Notes=", "5"}},
       "\r\n1     Al LI; married Mae ORR.  He farmed.\r\n"
       "     She sang.  Al and Mae (ORR) LI had the following child:\r\n" +
           child},
      {"own file",
       {{"Notes=", "6"}},
       "\r\n1     Al LI; married Mae ORR. From file. Second line.  Al and Mae (ORR) LI had\r\n"
       "the following child:\r\n" +
           child},
      {"both, plain",
       {{"Notes=", "4"}},
       "\r\n1     Al LI; married Mae ORR.  He farmed.\r\n"
       "     She sang. From file. Second line.  Al and Mae (ORR) LI had the following \r\n"
       "child:\r\n" +
           child},
      {"both, tagged",
       {{"Notes=", "4"}, {"TAGS=", "farmed"}, {"TAGwithout!=", "1"}, {"ReturnAfterEachTAG=", "1"}},
       "\r\n1     Al LI; married Mae ORR.\r\nHe farmed.   She sang.\r\n"
       " From file. Second line.  Al and Mae (ORR) LI had the following child:\r\n" +
           child},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotesBook book;
    // Al's notes hold a run of three blanks, and his ID text names his own notes file.
    AddAl(book, "He farmed.   She sang." + kEnd, "al.txt");
    book.db.AddPerson(Person("Mae", "Orr", 'F'));
    book.db.AddPerson(Person("Bo", "Li"));
    book.db.AddMarriage(Couple(1, 2, {3}));
    // The notes file goes in the book's folder, where the plain name "al.txt" is looked up.
    fs::create_directories(book.Folder());
    WriteBytes(book.Folder() / "al.txt", "From file.\r\nSecond line.  \r\n");
    for (const auto& [key, value] : c.settings) book.Set(key, value);
    EXPECT_EQ(book.Body(), c.expected);
  }
}

// Bo goes on to an entry of his own because of his database notes, even though Notes=6 keeps them
// out of print. His ID text names no file, and his entry prints neither a file's text nor Al's: a
// missing file reads nothing, and a file is read only into its owner's entry. Al's file here ends
// its lines with a lone LF, which also becomes a blank.
TEST(NotesTest, OwnNotesBelongToTheirPersonOnly) {
  NotesBook book;
  AddAl(book, "", "al.txt");
  book.db.AddPerson(Person("Mae", "Orr", 'F'));
  PersonSpec bo = Person("Bo", "Li");
  bo.notes = "Miller.";      // he goes on to an entry of his own
  bo.idNumber = "none.txt";  // a file that does not exist
  book.db.AddPerson(bo);
  book.db.AddMarriage(Couple(1, 2, {3}));
  fs::create_directories(book.Folder());
  WriteBytes(book.Folder() / "al.txt", "From file.\nSecond line.\n");
  book.Set("Notes=", "6");
  // The "+" marks Bo as going on. The heading "SECOND GENERATION" is 17 columns wide and is
  // centred by 40 - 17 / 2 = 32 blanks.
  EXPECT_EQ(book.Body(),
            "\r\n1     Al LI; married Mae ORR. From file. Second line.  Al and Mae (ORR) LI had\r\n"
            "the following child:\r\n"
            "\r\n+     2        i Bo LI\r\n"
            "\r\n" +
                Spaces(32) +
                "SECOND GENERATION\r\n"
                "\r\n 2     Bo LI, son of Al and Mae (ORR) LI.\r\n");
}

TEST(NotesTest, IdTextThatIsNoPlainFileNameOfTheFolderReadsNothing) {
  // The plain name of a file of the folder is read; a path, a parent
  // reference, a folder, or a link to a file outside the folder reads nothing.
  const std::pair<const char*, std::string> cases[] = {
      {"x", " Inside."}, {"../x", ""}, {"/etc/hosts", ""}, {"sub/x", ""},
      {"link", ""},      {"..", ""},   {"sub", ""},
  };
  for (const auto& [id, printed] : cases) {
    SCOPED_TRACE(id);
    NotesBook book;
    AddAl(book, "", id);
    book.Set("Notes=", "6");
    // Every case builds the same tree: a file x in the folder and another in its sub folder, a
    // third x under Root(), and a link in the folder to that outer file.
    fs::create_directories(book.Folder() / "sub");
    WriteBytes(book.Folder() / "x", "Inside.\n");
    WriteBytes(book.Folder() / "sub" / "x", "Below.\n");
    WriteBytes(book.Root() / "x", "Outside.\n");
    fs::create_symlink(book.Root() / "x", book.Folder() / "link");
    // Only the case "x" prints " Inside."; every other case leaves the entry bare.
    EXPECT_EQ(book.Body(), "\r\n1     Al LI." + printed + "\r\n");
  }
}

}  // namespace
}  // namespace kindrex
