// Tests of the book run as a whole: the first page of a book from a small
// family, written through every layer, and the run's refusals.
#include "generator/book_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <map>
#include <set>
#include <thread>

#include "app/setup.h"
#include "common/error.h"
#include "database/database_writer.h"
#include "database/imported_from.h"
#include "settings/settings.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Spaces;
using testing::TempDir;
using testing::WriteBytes;

// A working folder with settings, lists and a family of two: John Henry Smith,
// Jr. (RIN 1) and Mary Jones (RIN 2).
class BookFolder {
 public:
  BookFolder() {
    DatabaseWriter writer;
    PersonSpec john;
    john.givenNames = {"John", "Henry"};
    john.surname = "Smith";
    john.title = "Jr.";
    writer.AddPerson(john);
    PersonSpec mary;
    mary.givenNames = {"Mary"};
    mary.surname = "Jones";
    mary.sex = 'F';
    writer.AddPerson(mary);
    writer.Write(dir_.path() / "family");
    WriteSetupFiles(dir_.path(), dir_.path() / "family");
    Set("CapitalizeSurname=", "1");
    Set("PageSize=", "20");
    Set("TopBlankLines=", "2");
    Set("BottomBlankLines=", "2");
    Set("Title=", "MY BOOK");
    Set("Header=", "1,Smith Family");
    Set("RecordNumber=", "1");
  }

  const fs::path& path() const { return dir_.path(); }

  void Set(std::string_view key, std::string_view value) {
    testing::SetSettingInFile(dir_.path(), key, value);
  }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Every file of the folder and of its family database, with its bytes.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      if (!entry.is_regular_file()) continue;
      files[fs::relative(entry.path(), dir_.path()).string()] = ReadBytes(entry.path());
    }
    return files;
  }

  // Runs the book and expects it refused with a message that holds `message`.
  void ExpectRefused(std::string_view message, BookRunOptions options = {}) {
    SilentStatus status;
    BookRun run(dir_.path(), status);
    run.UseOptions(std::move(options));
    try {
      run.GenerateBook();
      ADD_FAILURE() << "the run was not refused";
    } catch (const KindrexError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }

  std::string Book() {
    SilentStatus status;
    BookRun run(dir_.path(), status);
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    return ReadBytes(dir_.path() / "Printout.Rpt");
  }

  // The title page of these settings: half of the 16 rows of the page as
  // margin-only lines, an empty line, the title centred in 80 columns.
  static std::string TitlePage() {
    std::string page;
    for (int i = 0; i < 8; ++i) page += Spaces(5) + "\r\n";
    page += "\r\n" + Spaces(37) + "MY BOOK\r\n\f";
    return page;
  }

  // Two top lines (a centred blank: 41 spaces) and the 70-column header line
  // starting at column 5, with the header text centred in it and the page
  // number ending two columns before its end; then an empty line.
  static std::string FirstPageTop() {
    std::string header(70, ' ');
    header.replace(26, 17, "Smith Family     ");
    header.replace(61, 7, "Page: 1");
    return Spaces(41) + "\r\n" + Spaces(41) + "\r\n" + Spaces(5) + header + "\r\n\r\n";
  }

  // The index page of these settings (an even page: the number at the left,
  // no header text) with the entry of John Henry Smith on page 1.
  static std::string IndexPageOfJohn() {
    const std::string header = "Page: 2" + Spaces(63);
    const std::string entry = Spaces(5) + "John Henry, Jr." + Spaces(1 + 47) + " 1";
    return "\f" + Spaces(41) + "\r\n" + Spaces(41) + "\r\n" + Spaces(5) + header + "\r\n\r\n" +
           Spaces(5) + "SMITH\r\n" + Spaces(5) + entry + "\r\n\f";
  }

  TempDir dir_;
};

class BookRunTest : public ::testing::Test, public BookFolder {};

TEST_F(BookRunTest, FirstPageHoldsTitleHeadingNumberAndName) {
  const std::string expected = TitlePage() + FirstPageTop() + "\r\n" + Spaces(32) +
                               "FIRST GENERATION\r\n" +                    //
                               "\r\n" + Spaces(40) + "1\r\n" +             //
                               Spaces(15) + "John Henry SMITH, Jr.\r\n" +  //
                               IndexPageOfJohn();
  EXPECT_EQ(Book(), expected);
  // Only the report file is new: every working file is gone.
  std::set<std::string> files = Files();
  EXPECT_EQ(files.count("Printout.Rpt"), 1u);
  for (const char* working : {"Wtg.Wtg", "EOLRel.Dat", "Temp.Cpy", "Print.Tmp", "BookNdx.BDB",
                              "Index.Tmp", "Printout.part.Rpt", "KINDREX.TMP"}) {
    EXPECT_EQ(files.count(working), 0u) << working;
  }
}

TEST_F(BookRunTest, NumberAtTheLeftStartsTheEntryLine) {
  Set("NumberAt=", "11");
  Set("Title=", "");
  Set("RecordNumber=", "2");
  const std::string expected = FirstPageTop() +                                //
                               "\r\n" + Spaces(32) + "FIRST GENERATION\r\n" +  //
                               "\r\n" + Spaces(5) + "1" + Spaces(5) + "Mary JONES.\r\n";
  const std::string book = Book();
  EXPECT_EQ(book.substr(0, expected.size()), expected);
  EXPECT_NE(book.find(Spaces(5) + "JONES\r\n" + Spaces(10) + "Mary "), std::string::npos);
}

TEST_F(BookRunTest, TwoRunsWriteTheSameBook) { EXPECT_EQ(Book(), Book()); }

TEST_F(BookRunTest, LoneTemporarySettingsFileIsTakenAsTheSettings) {
  fs::rename(dir_.path() / "KINDREX.INI", dir_.path() / "KINDREX.TMP");
  const std::string book = Book();
  EXPECT_NE(book.find("FIRST GENERATION"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_.path() / "KINDREX.INI"));
  EXPECT_FALSE(fs::exists(dir_.path() / "KINDREX.TMP"));
}

TEST_F(BookRunTest, StopKeepsThePagesWrittenBesideTheFinishedBook) {
  struct StopAtOnce : SilentStatus {
    bool StopRequested() override { return true; }
  } status;
  const std::string earlier = "an earlier finished book\r\n";
  WriteBytes(dir_.path() / "Printout.Rpt", earlier);
  // The pages of an earlier stop are replaced, never written through: a
  // link under that name does not lead the pages into the database.
  fs::create_symlink(dir_.path() / "family" / "Name2.Dat", dir_.path() / "Printout.part.Rpt");
  const std::string names = ReadBytes(dir_.path() / "family" / "Name2.Dat");
  const std::set<std::string> before = Files();
  BookRun run(dir_.path(), status);
  EXPECT_EQ(run.GenerateBook(), BookRun::Result::kStopped);
  EXPECT_EQ(ReadBytes(dir_.path() / "Printout.Rpt"), earlier);
  EXPECT_FALSE(fs::is_symlink(dir_.path() / "Printout.part.Rpt"));
  const std::string book = ReadBytes(dir_.path() / "Printout.part.Rpt");
  EXPECT_EQ(book, TitlePage() + FirstPageTop() + "\r\n" + Spaces(32) + "FIRST GENERATION\r\n");
  EXPECT_EQ(run.OutcomeText(BookRun::Result::kStopped),
            "Stopped: the pages written so far are in " +
                fs::absolute(dir_.path() / "Printout.part.Rpt").lexically_normal().string());
  EXPECT_EQ(ReadBytes(dir_.path() / "family" / "Name2.Dat"), names);
  // No working folder, no temporary stays.
  EXPECT_EQ(Files(), before);
}

// A file, a symbolic link to one and a new name get the book through a
// temporary beside the file that takes its place when the book is finished;
// the link stays a link and the file keeps its permissions.
TEST_F(BookRunTest, FilesAndLinksToThemAreReplacedWhole) {
  const std::string expected = Book();
  fs::create_directories(path() / "books");
  fs::create_directories(path() / "elsewhere");
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* output;  // in the folder of the run
    const char* file;    // where the book ends up
  };
  const std::vector<Case> cases = {
      {"new name", [] {}, "books/New.Rpt", "books/New.Rpt"},
      {"earlier book",
       [&] {
         WriteBytes(path() / "books" / "Old.Rpt", "an earlier book");
         fs::permissions(path() / "books" / "Old.Rpt", fs::perms(0640));
       },
       "books/Old.Rpt", "books/Old.Rpt"},
      {"relative link to an earlier book in another folder",
       [&] {
         WriteBytes(path() / "elsewhere" / "Real.Rpt", "an earlier book");
         fs::permissions(path() / "elsewhere" / "Real.Rpt", fs::perms(0640));
         fs::create_symlink("../elsewhere/Real.Rpt", path() / "books" / "Link.Rpt");
       },
       "books/Link.Rpt", "elsewhere/Real.Rpt"},
      {"link to a link to a name not yet taken",
       [&] {
         fs::create_symlink(path() / "elsewhere" / "Fresh.Rpt", path() / "books" / "Next.Rpt");
         fs::create_symlink("Next.Rpt", path() / "books" / "First.Rpt");
       },
       "books/First.Rpt", "elsewhere/Fresh.Rpt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    std::map<std::string, fs::file_status> before;
    for (const auto& entry : fs::recursive_directory_iterator(path())) {
      before[entry.path().lexically_relative(path()).string()] = entry.symlink_status();
    }
    before.emplace(c.file, fs::file_status(fs::file_type::regular, fs::perms(0644)));
    SilentStatus status;
    BookRun run(path(), status);
    run.UseOptions(BookRunOptions{path() / c.output, std::nullopt, ""});
    ASSERT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    EXPECT_EQ(ReadBytes(path() / c.file), expected);
    EXPECT_EQ(run.OutcomeText(BookRun::Result::kFinished),
              "The book is in " + (path() / c.file).string());
    // Every entry as it was, links still links and the file's permissions
    // kept; nothing new but the book itself.
    std::map<std::string, fs::file_status> after;
    for (const auto& entry : fs::recursive_directory_iterator(path())) {
      after[entry.path().lexically_relative(path()).string()] = entry.symlink_status();
    }
    for (const auto& entry : after) EXPECT_TRUE(before.count(entry.first)) << entry.first;
    for (const auto& [name, was] : before) {
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_EQ(after[name].type(), was.type()) << name;
      if (was.type() == fs::file_type::regular && name != "Printout.Rpt") {
        EXPECT_EQ(after[name].permissions(), was.permissions()) << name;
      }
    }
  }
}

// A named pipe and a character device are written directly: they stay what
// they are, and the book arrives whole.
TEST_F(BookRunTest, PipesAndDevicesGetTheBookAsAStream) {
  const std::string expected = Book();
  const fs::path pipe = path() / "book.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadBytes(pipe); });
  {
    SilentStatus status;
    BookRun run(path(), status);
    run.UseOptions(BookRunOptions{pipe, std::nullopt, ""});
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    EXPECT_EQ(run.OutcomeText(BookRun::Result::kFinished), "The book went to " + pipe.string());
  }
  reader.join();
  EXPECT_EQ(received, expected);
  EXPECT_TRUE(fs::is_fifo(pipe));

  // A null device of its own where the test may make one (as root), so that
  // a mistake cannot harm the system's /dev/null.
  fs::path device = path() / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) device = "/dev/null";
  const std::set<std::string> before = Files();
  SilentStatus status;
  BookRun run(path(), status);
  run.UseOptions(BookRunOptions{device, std::nullopt, ""});
  EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_EQ(Files(), before);
}

// A destination that cannot take the book is named with the reason, and
// nothing is left behind.
TEST_F(BookRunTest, DestinationsThatCannotTakeTheBookAreNamedWithTheReason) {
  fs::create_directories(path() / "books");
  WriteBytes(path() / "books" / "Locked.Rpt", "an earlier book");
  fs::permissions(path() / "books" / "Locked.Rpt", fs::perms(0444));
  struct Case {
    fs::path output;
    std::string message;
  };
  std::vector<Case> cases = {
      {path() / "books", "Cannot write the report file " + (path() / "books").string() +
                             ": that is a folder; name a file in it."},
      {path() / "no" / "such" / "Book.Rpt",
       "Cannot write the report file " + (path() / "no/such/Book.Rpt").string() + ": the folder " +
           (path() / "no/such").string() + " does not exist."},
      {"/dev/full", "Cannot finish writing the report file /dev/full: No space left on device."},
  };
  // The superuser may write any file.
  if (::geteuid() != 0) {
    cases.push_back({path() / "books" / "Locked.Rpt", "Cannot write the report file " +
                                                          (path() / "books/Locked.Rpt").string() +
                                                          ": Permission denied."});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.string());
    const std::map<std::string, std::string> before = Contents();
    const std::set<std::string> files = Files();
    ExpectRefused(c.message, BookRunOptions{c.output, std::nullopt, ""});
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(Files(), files);
  }
}

// The database changes under a running book (truncated, as when the genealogy
// program saves): the run ends with a message, keeps no pages of the book
// and leaves an earlier finished book as it was. A long book notices it
// within kChangeCheckInterval entries, a short one at its end.
TEST(DatabaseChangeTest, ARunStopsWhenTheDatabaseChangesUnderIt) {
  // Counts the entries begun and truncates Indiv2.Dat at entry `changeAt`.
  struct ChangingStatus : SilentStatus {
    fs::path file;
    int changeAt = 0;
    int entries = 0;
    bool StopRequested() override {
      if (++entries == changeAt) fs::resize_file(file, 0);
      return false;
    }
  };
  struct Case {
    const char* name;
    Rin couples;  // a line of couples, each the parents of the next husband
    int changeAt;
  };
  for (const Case c : {Case{"one entry", 0, 1}, Case{"a long line", 400, 10}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    DatabaseWriter db;
    for (Rin i = 0; i < c.couples; ++i) {
      db.AddPerson(testing::Person("Son", "Line"));
      db.AddPerson(testing::Person("Wife", "Other", 'F'));
    }
    db.AddPerson(testing::Person("Last", "Line"));
    for (Rin i = 0; i < c.couples; ++i) {
      db.AddMarriage(testing::Couple(2 * i + 1, 2 * i + 2, {static_cast<Rin>(2 * i + 3)}));
    }
    db.Write(dir.path() / "family");
    WriteSetupFiles(dir.path(), dir.path() / "family");
    testing::SetSettingInFile(dir.path(), "RecordNumber=", "1");
    const std::string earlier = "an earlier finished book\r\n";
    WriteBytes(dir.path() / "Printout.Rpt", earlier);

    ChangingStatus status;
    status.file = dir.path() / "family" / "Indiv2.Dat";
    status.changeAt = c.changeAt;
    BookRun run(dir.path(), status);
    try {
      run.GenerateBook();
      ADD_FAILURE() << "the run did not notice the change";
    } catch (const KindrexError& error) {
      EXPECT_NE(std::string(error.what())
                    .find("changed while the book was being written: "
                          "Indiv2.Dat"),
                std::string::npos)
          << error.what();
    }
    EXPECT_LE(status.entries, c.changeAt + static_cast<int>(FamilyDatabase::kChangeCheckInterval));
    EXPECT_EQ(ReadBytes(dir.path() / "Printout.Rpt"), earlier);
    for (const char* left :
         {"Printout.part.Rpt", "Wtg.Wtg", "EOLRel.Dat", "Print.Tmp", "BookNdx.BDB", "Index.Tmp"}) {
      EXPECT_FALSE(fs::exists(dir.path() / left)) << left;
    }
  }
}

TEST_F(BookRunTest, TheFileNameOrTheRunChoosesTheFormat) {
  struct Case {
    const char* location;               // the report file of the settings
    std::optional<const char*> output;  // the file named for the run
    std::optional<BookFormat> format;
    const char* written;
    const char* begins;
  };
  const Case cases[] = {
      {"1,Book.PDF,LPT1", std::nullopt, std::nullopt, "Book.PDF", "%PDF-"},
      {"1,book.htm,LPT1", std::nullopt, std::nullopt, "book.htm", "<!DOCTYPE html>"},
      {"1,Printout.Rpt,LPT1", "out.html", std::nullopt, "out.html", "<!DOCTYPE html>"},
      {"0,Printout.Rpt,LPT1", "out.pdf", std::nullopt, "out.pdf", "%PDF-"},
      {"1,Printout.Rpt,LPT1", "out.pdf", BookFormat::kText, "out.pdf", "\r\n"},
      {"1,Printout.Rpt,LPT1", std::nullopt, BookFormat::kHtml, "Printout.Rpt", "<!DOCTYPE html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    BookFolder folder;
    folder.Set("Location=", c.location);
    BookRunOptions options;
    if (c.output) options.output = folder.path() / *c.output;
    options.format = c.format;
    SilentStatus status;
    BookRun run(folder.path(), status);
    run.UseOptions(options);
    ASSERT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    const std::string book = ReadBytes(folder.path() / c.written);
    EXPECT_EQ(book.find(c.begins), book.find_first_not_of(' '));
    if (std::string(c.written) != "Printout.Rpt") {
      EXPECT_FALSE(fs::exists(folder.path() / "Printout.Rpt"));
    }
  }
}

TEST_F(BookRunTest, StoppedPdfAndWebBooksAreWholeFiles) {
  struct StopAtOnce : SilentStatus {
    bool StopRequested() override { return true; }
  };
  // The part file keeps the book's extension last, so that it opens as the book would.
  for (auto [name, partName] :
       {std::pair{"book.pdf", "book.part.pdf"}, std::pair{"book.html", "book.part.html"}}) {
    SCOPED_TRACE(name);
    StopAtOnce status;
    BookRun run(dir_.path(), status);
    run.UseOptions(BookRunOptions{dir_.path() / name, std::nullopt, ""});
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kStopped);
    EXPECT_FALSE(fs::exists(dir_.path() / name));
    const std::string book = ReadBytes(dir_.path() / partName);
    const std::string end = std::string(name) == "book.pdf" ? "%%EOF\n" : "</html>\n";
    ASSERT_GE(book.size(), end.size());
    EXPECT_EQ(book.substr(book.size() - end.size()), end);
  }
}

TEST_F(BookRunTest, RefusesFormatsThatTheDestinationCannotTake) {
  Set("Location=", "0,Printout.Rpt,LPT1");
  ExpectRefused("printer port LPT1, which prints the text book",
                BookRunOptions{std::nullopt, BookFormat::kPdf, ""});
  Set("Location=", "1,Printout.Rpt,LPT1");
  ExpectRefused("the book is text, not PDF", BookRunOptions{std::nullopt, std::nullopt, "a4"});
  ExpectRefused("paper", BookRunOptions{dir_.path() / "book.pdf", std::nullopt, "no-such-paper"});
  EXPECT_FALSE(fs::exists(dir_.path() / "book.part.pdf"));
}

TEST_F(BookRunTest, RefusesRunsThatCannotBeMadeAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(BookFolder&)> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no settings file", [](BookFolder& t) { fs::remove(t.path() / "KINDREX.INI"); },
       "KINDREX.INI"},
      {"no marked data folder",
       [](BookFolder& t) {
         const fs::path ini = t.path() / "KINDREX.INI";
         std::string text = ReadBytes(ini);
         text.replace(text.find("*,"), 1, "");
         text += "DataFileLocation=/nowhere/,3\r\n";
         WriteBytes(ini, text);
       },
       "DataFileLocation="},
      {"database file missing",
       [](BookFolder& t) { fs::remove(t.path() / "family" / "Marr2.Dat"); }, "Marr2.Dat"},
      {"report folder missing", [](BookFolder& t) { t.Set("OutPutFileLocation=", "no/such"); },
       "report file"},
      {"record number 0", [](BookFolder& t) { t.Set("RecordNumber=", "0"); }, "RecordNumber="},
      {"record number empty", [](BookFolder& t) { t.Set("RecordNumber=", ""); },
       "\"RecordNumber=\" of [PersonSelection] is empty. Choose the person the book starts with "
       "in the windowed program (File > Print..., Select RIN), or give it with 'kindrex book "
       "--person RIN|NAME'."},
      {"record number beyond the database", [](BookFolder& t) { t.Set("RecordNumber=", "3"); },
       "beyond the family database"},
      {"record number beyond 16 bits", [](BookFolder& t) { t.Set("RecordNumber=", "65537"); },
       "beyond the family database"},
      {"page without room", [](BookFolder& t) { t.Set("PageSize=", "3"); }, "PageSize="},
      {"page without end", [](BookFolder& t) { t.Set("PageSize=", "2147483647"); },
       "PageSize= takes a number from 1 to 500"},
      {"margin beyond 32 bits", [](BookFolder& t) { t.Set("LeftMargin=", "-2147483649"); },
       "LeftMargin= takes a number from 0 to 79"},
      {"starting page beyond 16 bits",
       [](BookFolder& t) { t.Set("SelectStartingPageNumber=", "1,2147483647"); },
       "SelectStartingPageNumber= takes a number from 1 to 99999"},
      {"negative generation limit", [](BookFolder& t) { t.Set("NumberofGenerations=", "1,-5"); },
       "NumberofGenerations= takes a number from 0 to 999"},
      {"abbreviation list missing", [](BookFolder& t) { fs::remove(t.path() / "Title.Ini"); },
       "Title.Ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookFolder fresh;
    c.spoil(fresh);
    const std::set<std::string> before = fresh.Files();
    fresh.ExpectRefused(c.message);
    EXPECT_EQ(fresh.Files(), before);
  }
}

// A file's name with the case of its ASCII letters swapped.
std::string OtherCase(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return name;
}

// Every file the book is made from or that goes with the database, reached
// by its name, by a symbolic link, by a hard link and by its name in
// another letter case, is refused before anything is written.
TEST_F(BookRunTest, BookIsNeverWrittenOverTheFilesItIsMadeFrom) {
  struct Protected {
    const char* file;  // in the book's folder
    const char* message;
  };
  const Protected files[] = {
      {"KINDREX.INI", "the settings file"},
      {"Title.Ini", "a list or text that the book is made with"},
      {"family/Indiv2.Dat", "a file of the family database"},
      {"family/Notes2.Dat", "a file of the family database"},
      {"family/Private.Ini", "a file that goes with the family database"},
      {"family/XrefRin.Txt", "a file that goes with the family database"},
      {"family/ImportedFrom.Txt", "a file that goes with the family database"},
      {"sources/tree.ged", "the GEDCOM file the family database was imported from"},
  };
  enum class Way { kName, kSymbolicLink, kHardLink, kOtherCase };
  for (const Protected& p : files) {
    for (const Way way : {Way::kName, Way::kSymbolicLink, Way::kHardLink, Way::kOtherCase}) {
      SCOPED_TRACE(std::string(p.file) + " way " + std::to_string(static_cast<int>(way)));
      BookFolder fresh;
      fs::create_directories(fresh.path() / "sources");
      fs::create_directories(fresh.path() / "books");
      WriteBytes(fresh.path() / "sources" / "tree.ged", "0 HEAD\n0 TRLR\n");
      WriteBytes(fresh.path() / "family" / "Private.Ini", "2 private\r\n");
      WriteBytes(fresh.path() / "family" / "XrefRin.Txt", "@I1@\t1\n@I2@\t2\n");
      WriteBytes(fresh.path() / "family" / "ImportedFrom.Txt",
                 ImportedFromText(fresh.path() / "sources" / "tree.ged"));
      const fs::path file = fresh.path() / p.file;
      fs::path output = file;
      if (way == Way::kSymbolicLink) {
        output = fresh.path() / "books" / "Linked.Rpt";
        fs::create_symlink(file, output);
      } else if (way == Way::kHardLink) {
        output = fresh.path() / "books" / "Linked.Rpt";
        fs::create_hard_link(file, output);
      } else if (way == Way::kOtherCase) {
        output = file.parent_path() / OtherCase(file.filename().string());
      }
      const std::map<std::string, std::string> before = fresh.Contents();
      fresh.ExpectRefused(p.message, BookRunOptions{output, std::nullopt, ""});
      EXPECT_EQ(fresh.Contents(), before);
    }
  }
}

TEST_F(BookRunTest, ReportIsNeverWrittenOverTheFilesOfTheRun) {
  struct Case {
    const char* name;
    std::function<void(BookFolder&)> aim;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"database folder named another way",
       [](BookFolder& t) {
         t.Set("OutPutFileLocation=", "./family/../family/");
         t.Set("Location=", "1,NOTES2.DAT,LPT1");
       },
       "a file of the family database"},
      {"settings file in another letter case",
       [](BookFolder& t) { t.Set("Location=", "1,kindrex.ini,LPT1"); }, "the settings file"},
      {"temporary settings file that is not there yet",
       [](BookFolder& t) { t.Set("Location=", "1,KINDREX.TMP,LPT1"); }, "the settings file"},
      {"working folder of a run",
       [](BookFolder& t) {
         fs::create_directory(t.path() / "kindrex-run-Ab12Cd");
         t.Set("OutPutFileLocation=", "kindrex-run-Ab12Cd");
       },
       "in the working folder of a book run"},
      {"printer port that names the settings file",
       [](BookFolder& t) {
         ::setenv("KINDREX_LPT2", (t.path() / "KINDREX.INI").c_str(), 1);
         t.Set("Location=", "2,Printout.Rpt,LPT2");
       },
       "the settings file"},
      {"printer port linked to the GEDCOM file",
       [](BookFolder& t) {
         WriteBytes(t.path() / "tree.ged", "0 HEAD\n0 TRLR\n");
         WriteBytes(t.path() / "family" / "ImportedFrom.Txt",
                    ImportedFromText(t.path() / "tree.ged"));
         fs::create_symlink(t.path() / "tree.ged", t.path() / "port");
         ::setenv("KINDREX_LPT2", (t.path() / "port").c_str(), 1);
         t.Set("Location=", "2,Printout.Rpt,LPT2");
       },
       "the GEDCOM file the family database was imported from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookFolder fresh;
    c.aim(fresh);
    const std::map<std::string, std::string> before = fresh.Contents();
    fresh.ExpectRefused(c.message);
    ::unsetenv("KINDREX_LPT2");
    EXPECT_EQ(fresh.Contents(), before);
  }

  // A book of another name in the database's folder is welcome there.
  Set("OutPutFileLocation=", "family");
  Set("Location=", "1,Book.Rpt,LPT1");
  SilentStatus status;
  BookRun run(path(), status);
  EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
  EXPECT_NE(ReadBytes(path() / "family" / "Book.Rpt").find("FIRST GENERATION"), std::string::npos);
}

TEST_F(BookRunTest, WideMarginsAndALongHenryNumberStillMakeABook) {
  // Margins of 35 leave 10 columns: the indented child lines have no room
  // at all, and a 300-digit starting number is one long word.
  DatabaseWriter writer;
  writer.AddPerson(testing::Person("John", "Smith"));
  writer.AddPerson(testing::Person("Mary", "Jones", 'F'));
  writer.AddPerson(testing::Person("Ann", "Smith", 'F'));
  writer.AddMarriage(testing::Couple(1, 2, {3}));
  writer.Write(path() / "family");
  Set("LeftMargin=", "35");
  Set("RightMargin=", "35");
  Set("ChildPrintingIndented=", "1");
  Set("Numbering=", "Henry, Modified");
  Set("StartingSystemNumber=", "1," + std::string(300, '1'));
  const std::string book = Book();
  EXPECT_NE(book.find("300TH GENERATION"), std::string::npos);
  EXPECT_NE(book.find("Ann"), std::string::npos);
  EXPECT_NE(book.find("SMITH"), std::string::npos);
}

TEST_F(BookRunTest, ReportFileHoldsCodesOnlyWhenAskedTo) {
  Set("IncludeIntroductory=", "1");
  const std::string plain = Book();
  for (char c : plain) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE((byte >= 32 && byte < 127) || c == '\r' || c == '\n' || c == '\f') << int(byte);
  }

  Set("IncludePrintControlCodes=", "1");
  const std::string coded = Book();
  EXPECT_EQ(coded.rfind("\x1b@", 0), std::string::npos);  // no PrinterInit at the start
  EXPECT_EQ(coded.substr(coded.size() - 3), "\f\x1b@");   // and once at the very end
  EXPECT_EQ(coded.find("\x1b@"), coded.size() - 2);
  EXPECT_NE(coded.find("\x1b"
                       "E" +
                       Spaces(37) +
                       "MY BOOK\x1b"
                       "F"),
            std::string::npos);
  EXPECT_NE(coded.find("\x1b"
                       "4" +
                       Spaces(10) +
                       "John Henry\x1b"
                       "5"),
            std::string::npos);
}

TEST_F(BookRunTest, StartingPageNumberIsTheFirstPagesNumber) {
  Set("SelectStartingPageNumber=", "1,5  ");
  const std::string book = Book();
  std::string header(70, ' ');
  header.replace(26, 17, "Smith Family     ");
  header.replace(61, 7, "Page: 5");  // physical page 1: at the right
  EXPECT_NE(book.find(Spaces(5) + header + "\r\n"), std::string::npos);
}

// A book of two physical pages: the page ends after the number line.
class TwoSidedTest : public BookRunTest {
 protected:
  void SetUp() override {
    Set("PageSize=", "6");
    Set("TopBlankLines=", "0");
    Set("BottomBlankLines=", "0");
    Set("Title=", "");
    Set("PrintonBothSidesofthePaper=", "1");
    printer_ = (path() / "lpt1.out").string();
    ::setenv("KINDREX_LPT1", printer_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("KINDREX_LPT1"); }

  std::string Print(bool answer, int* asked) {
    Set("Location=", "2,Printout.Rpt,LPT1");
    SilentStatus status;
    BookRun run(path(), status, [&] {
      ++*asked;
      // The back pages are held until the question is answered.
      EXPECT_EQ(ReadBytes(printer_).find("Page: 2"), std::string::npos);
      return answer;
    });
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    EXPECT_FALSE(fs::exists(path() / "Print.Tmp"));
    return ReadBytes(printer_);
  }

  std::string printer_;
  // The start of John's entry in Epson codes (his name in the index differs).
  const std::string kEntryName =
      "\x1b"
      "4" +
      Spaces(10) +
      "John Henry\x1b"
      "5";
};

TEST_F(TwoSidedTest, ReportFileHoldsEveryPageAndAsksNothing) {
  int asked = 0;
  SilentStatus status;
  BookRun run(path(), status, [&] { return ++asked, true; });
  run.GenerateBook();
  EXPECT_EQ(asked, 0);
  const std::string book = ReadBytes(path() / "Printout.Rpt");
  EXPECT_LT(book.find("Page: 1"), book.find("Page: 2"));
}

TEST_F(TwoSidedTest, PrinterGetsTheBackPagesAfterTheQuestion) {
  int asked = 0;
  const std::string printed = Print(true, &asked);
  EXPECT_EQ(asked, 1);
  // PrinterInit and PrinterSetup2 first; page 1; then page 2 copied line by
  // line (each line gets a line end, so the closing form feed does too); then
  // PrinterInit once more.
  EXPECT_EQ(printed.rfind("\x1b@", 0), 0u);
  const size_t page1 = printed.find("Page: 1"), page2 = printed.find("Page: 2");
  ASSERT_NE(page2, std::string::npos);
  EXPECT_LT(page1, page2);
  EXPECT_NE(printed.find(kEntryName, page2), std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 5), "\f\r\n\x1b@");
}

TEST_F(TwoSidedTest, CancelLeavesTheBackPagesUnprinted) {
  int asked = 0;
  const std::string printed = Print(false, &asked);
  EXPECT_EQ(asked, 1);
  EXPECT_NE(printed.find("Page: 1"), std::string::npos);
  EXPECT_EQ(printed.find("Page: 2"), std::string::npos);
  EXPECT_EQ(printed.find(kEntryName), std::string::npos);
  EXPECT_NE(printed.find("Page: 3"), std::string::npos);  // the index, an odd page
  EXPECT_EQ(printed.substr(printed.size() - 2), "\x1b@");
}

TEST_F(BookRunTest, SpoolerCommandGetsTheBytes) {
  const fs::path spooled = path() / "spooled";
  ::setenv("KINDREX_LPT2", ("|cat > '" + spooled.string() + "'").c_str(), 1);
  Set("Location=", "2,,LPT2");
  const std::string book = [&] {
    SilentStatus status;
    BookRun run(path(), status);
    run.GenerateBook();
    return ReadBytes(spooled);
  }();
  ::unsetenv("KINDREX_LPT2");
  EXPECT_EQ(book.rfind("\x1b@", 0), 0u);
  EXPECT_NE(book.find("John Henry"), std::string::npos);
}

TEST_F(BookRunTest, MissingPrinterDeviceIsNotCreatedAsAFile) {
  ::unsetenv("KINDREX_LPT2");
  if (fs::exists("/dev/lp1")) GTEST_SKIP() << "this machine has a printer on /dev/lp1";
  Set("Location=", "2,Printout.Rpt,LPT2");
  SilentStatus status;
  BookRun run(path(), status);
  EXPECT_THROW(run.GenerateBook(), KindrexError);
  EXPECT_FALSE(fs::exists("/dev/lp1"));
}

TEST_F(BookRunTest, PortThatCannotBeOpenedEndsTheRunBeforeAnythingIsWritten) {
  ::setenv("KINDREX_LPT3", (path() / "no" / "such" / "device").c_str(), 1);
  Set("Location=", "2,Printout.Rpt,LPT3");
  const std::set<std::string> before = Files();
  SilentStatus status;
  BookRun run(path(), status);
  EXPECT_THROW(run.GenerateBook(), KindrexError);
  ::unsetenv("KINDREX_LPT3");
  EXPECT_EQ(Files(), before);
}

TEST_F(BookRunTest, StatusValuesAndHeaderTimesFollowTheClock) {
  struct Recorder : SilentStatus {
    std::vector<std::string> shown;
    void Show(std::string_view name, std::string_view value) override {
      shown.push_back(std::string(name) + "=" + std::string(value));
    }
  } status;
  Set("DateinHeader=", "1");
  Set("TimeinHeader=", "1");
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);  // 11-14-2023 22:13:20 UTC
  BookRun run(path(), status);
  run.GenerateBook();
  ::unsetenv("SOURCE_DATE_EPOCH");
  const std::vector<std::string> expected = {"LABEL2=22:13:20",
                                             "LABEL4=1",
                                             "LABEL10=1",
                                             "LABEL6=FIRST GENERATION",
                                             "LABEL8=John Henry SMITH, Jr. -1",
                                             "LABEL6=INDEX",
                                             "LABEL4=2",
                                             "LABEL8=John Henry SMITH, Jr.",
                                             "LABEL12=22:13:20",
                                             "COMMAND1=Done"};
  EXPECT_EQ(status.shown, expected);
  EXPECT_NE(ReadBytes(path() / "Printout.Rpt").find("Smith Family     11-14-2023     22:13:20"),
            std::string::npos);
}

}  // namespace
}  // namespace kindrex
