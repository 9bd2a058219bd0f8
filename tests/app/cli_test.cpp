// Tests of the `kindrex` command as a user runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "app/setup.h"
#include "common/text.h"
#include "database/database_writer.h"
#include "synthetic_tree.h"
#include "test_support.h"
#include "ui/model/help_pages.h"
#include "ui/model/person_selection_model.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::SetSettingInFile;
using testing::TempDir;

struct Outcome {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

Outcome RunShell(const std::string& shellCommand) {
  const std::string command = shellCommand + " 2>&1 </dev/null";
  Outcome outcome;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    outcome.output.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// The names in `dir`.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Single quotes around `path` for the shell.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

Outcome RunKindrex(const std::string& arguments) {
  return RunShell(std::string(KINDREX_EXE) + " " + arguments);
}

// The same, run in the folder `dir`.
Outcome RunKindrexIn(const fs::path& dir, const std::string& arguments) {
  return RunShell("cd '" + dir.string() + "' && " + KINDREX_EXE + " " + arguments);
}

TEST(CommandTest, EveryCommandHasHelpThatFitsTheTerminal) {
  for (const char* command : {"", "book ", "setup ", "demo ", "import-gedcom ", "persons "}) {
    SCOPED_TRACE(command);
    const Outcome outcome = RunKindrex(std::string(command) + "--help");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find("Usage: kindrex " + std::string(command)), std::string::npos)
        << outcome.output;
    for (const std::string& line : TextLines(outcome.output)) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
}

// Help > Contents of the windowed program names every command of --help.
TEST(CommandTest, HelpContentsNamesEveryCommand) {
  const std::string help = RunKindrex("--help").output;
  const std::string contents = ui::HelpContents("/family");
  size_t at = help.find("Subcommands:\n");
  ASSERT_NE(at, std::string::npos) << help;
  std::vector<std::string> commands;
  for (const std::string& line : TextLines(help.substr(at))) {
    if (!line.starts_with("  ")) continue;
    commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  EXPECT_EQ(commands.size(), std::size(ui::kCommands));
  for (const std::string& command : commands) {
    EXPECT_NE(contents.find("\n  " + command + "  "), std::string::npos) << command;
  }
  EXPECT_NE(contents.find("KINDREX.INI in /family;"), std::string::npos) << contents;
}

TEST(CommandTest, BadInputGivesAMessageAndAFailingExit) {
  TempDir empty;
  // The message names the folder by its real path, once followed by a period.
  const Outcome noSettings = RunKindrexIn(empty.path(), "book");
  EXPECT_EQ(noSettings.exitCode, 1);
  EXPECT_EQ(noSettings.output, "kindrex: No settings file KINDREX.INI in " +
                                   fs::canonical(empty.path()).string() +
                                   ". Run 'kindrex setup' to create one.\n");

  EXPECT_NE(RunKindrex("bogus").exitCode, 0);
  EXPECT_NE(RunKindrex("book --dir " + (empty.path() / "missing").string()).exitCode, 0);
}

TEST(CommandTest, DemoBookStartsWithTitlePageAndFirstGeneration) {
  TempDir dir;
  const fs::path demo = dir.path() / "demo";
  ASSERT_EQ(RunKindrex("demo " + demo.string()).exitCode, 0);
  const Outcome book = RunKindrex("book --dir " + demo.string());
  ASSERT_EQ(book.exitCode, 0) << book.output;
  // Progress lines on a pipe, then where the book is.
  EXPECT_TRUE(book.output.starts_with("kindrex: FIRST GENERATION, page 1, ")) << book.output;
  EXPECT_TRUE(book.output.ends_with("\nThe book is in " +
                                    fs::canonical(demo / "Printout.Rpt").string() + "\n"))
      << book.output;
  const Outcome quiet = RunKindrex("book --quiet --dir " + demo.string());
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.output, "");

  const std::string report = ReadBytes(demo / "Printout.Rpt");
  const size_t titleEnd = report.find('\f');
  ASSERT_NE(titleEnd, std::string::npos);
  EXPECT_NE(report.substr(0, titleEnd).find("The Descendants of Captain Josiah Ashworth"),
            std::string::npos);
  // After the introduction, the first numbered page.
  const size_t firstPage = report.find("Page: 1");
  ASSERT_NE(firstPage, std::string::npos);
  const std::string page = report.substr(firstPage, report.find('\f', firstPage) - firstPage);
  EXPECT_NE(page.find("FIRST GENERATION"), std::string::npos);
  EXPECT_NE(page.find("Josiah ASHWORTH, Capt.,"), std::string::npos);

  // Setup never overwrites: a second demo keeps the settings.
  ASSERT_EQ(RunKindrex("setup " + demo.string()).exitCode, 0);
  EXPECT_NE(ReadBytes(demo / "KINDREX.INI").find("RecordNumber=1\r\n"), std::string::npos);

  // The way of showing the living, named on the command line, is told at the end.
  const Outcome names = RunKindrex("book --living names --dir " + demo.string());
  EXPECT_EQ(names.exitCode, 0) << names.output;
  EXPECT_NE(names.output.find("Living persons shown by name only; the book is in " +
                              (demo / "Printout.Rpt").string() + "\n"),
            std::string::npos)
      << names.output;
  EXPECT_NE(RunKindrex("book --living hidden --dir " + demo.string()).exitCode, 0);
}

TEST(CommandTest, MessagesShowControlBytesOfNamesEscaped) {
  TempDir dir;
  const fs::path demo = dir.path() / "demo";
  ASSERT_EQ(RunKindrex("demo " + demo.string()).exitCode, 0);
  // A report file name that would set the terminal's title and clear it.
  testing::SetSettingInFile(demo, "Location=", "1,\x1b]0;owned\x07\x1b[2J.Rpt,LPT1");
  const Outcome book = RunKindrex("book --dir " + demo.string());
  EXPECT_EQ(book.exitCode, 0) << book.output;
  EXPECT_NE(book.output.find("\\x1b]0;owned\\x07\\x1b[2J.Rpt"), std::string::npos) << book.output;
  EXPECT_EQ(book.output.find('\x1b'), std::string::npos) << book.output;

  testing::SetSettingInFile(demo, "OutPutFileLocation=", "no\x1b[2Jsuch/");
  const Outcome refused = RunKindrex("book --quiet --dir " + demo.string());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("no\\x1b[2Jsuch"), std::string::npos) << refused.output;
  EXPECT_EQ(refused.output.find('\x1b'), std::string::npos) << refused.output;
}

TEST(CommandTest, TerminationSignalsStopTheBookLikeCtrlC) {
  // A line of 1,500 couples, each the parents of the next husband: a book of
  // about a megabyte.
  TempDir dir;
  DatabaseWriter db;
  constexpr Rin kCouples = 1500;
  for (Rin i = 0; i < kCouples; ++i) {
    db.AddPerson(testing::Person("Son", "Line"));
    db.AddPerson(testing::Person("Wife", "Other", 'F'));
  }
  db.AddPerson(testing::Person("Last", "Line"));
  for (Rin i = 0; i < kCouples; ++i) {
    db.AddMarriage(testing::Couple(2 * i + 1, 2 * i + 2, {static_cast<Rin>(2 * i + 3)}));
  }
  db.Write(dir.path() / "family");
  ASSERT_EQ(
      RunKindrex("setup --data " + (dir.path() / "family").string() + " " + dir.path().string())
          .exitCode,
      0);
  testing::SetSettingInFile(dir.path(), "RecordNumber=", "1");

  struct Case {
    int signal;
    int exitCode;
  };
  for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
    SCOPED_TRACE(c.signal);
    // The book goes to a named pipe that the test reads: the run waits in
    // the middle of the book while the test does not read.
    const fs::path pipePath = dir.path() / "book.pipe";
    fs::remove(pipePath);
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
    const int pipe = ::open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    const std::set<std::string> before = FilesIn(dir.path());

    std::string exe = KINDREX_EXE, dirText = dir.path().string(), output = pipePath.string();
    std::vector<char*> argv = {exe.data(),
                               const_cast<char*>("book"),
                               const_cast<char*>("--quiet"),
                               const_cast<char*>("--dir"),
                               dirText.data(),
                               const_cast<char*>("--output"),
                               output.data(),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The first bytes of the book: the run is under way.
    char buffer[4096];
    bool started = false;
    for (int tries = 0; tries < 3000 && !started; ++tries) {
      if (::read(pipe, buffer, sizeof buffer) > 0) {
        started = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    EXPECT_TRUE(started);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, c.signal);
    // Read on, so that the run reaches its next check, to its end.
    ::fcntl(pipe, F_SETFL, 0);
    while (::read(pipe, buffer, sizeof buffer) > 0) {
    }
    ::close(pipe);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    // The pipe stays a pipe; the working folder is gone and nothing is new.
    EXPECT_TRUE(fs::is_fifo(pipePath));
    EXPECT_EQ(FilesIn(dir.path()), before);
  }
}

TEST(CommandTest, SettingsWithUnixLineEndsMakeTheSameBook) {
  TempDir dir;
  DatabaseWriter db;
  db.AddPerson(testing::Person("John", "Smith"));
  db.AddPerson(testing::Person("Mary", "Jones", 'F'));
  db.AddPerson(testing::Person("Tom", "Smith"));
  db.AddMarriage(testing::Couple(1, 2, {3}));
  db.Write(dir.path() / "family");
  ASSERT_EQ(
      RunKindrex("setup --data " + (dir.path() / "family").string() + " " + dir.path().string())
          .exitCode,
      0);
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"RecordNumber=", "1"},
           {"CapitalizeSurname=", "1"},
           {"Title=", "The Smiths"},
           {"PageSize=", "24"},
           {"OutPutFileLocation=", "books/"}}) {
    SetSettingInFile(dir.path(), key, value);
  }
  fs::create_directory(dir.path() / "books");
  const fs::path report = dir.path() / "books" / "Printout.Rpt";
  const std::string crLf = ReadBytes(dir.path() / "KINDREX.INI");

  std::string expected;
  for (const testing::LineEndVariant& variant :
       testing::LineEndVariants(crLf, "OutPutFileLocation=")) {
    SCOPED_TRACE(variant.name);
    testing::WriteBytes(dir.path() / "KINDREX.INI", variant.text);
    fs::remove(report);
    const Outcome book = RunKindrex("book --quiet --dir " + dir.path().string());
    ASSERT_EQ(book.exitCode, 0) << book.output;
    const std::string bytes = ReadBytes(report);
    if (expected.empty()) {
      expected = bytes;
      EXPECT_NE(expected.find("The Smiths"), std::string::npos);
      EXPECT_NE(expected.find("John SMITH"), std::string::npos);
      EXPECT_NE(expected.find("Tom SMITH"), std::string::npos);
    }
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), variant.text);
  }
}

constexpr const char* kSmallTree =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Anna /M\xC3\xBCller/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Tom /Smith/\n1 SEX M\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";

TEST(CommandTest, ImportSelectChecksTheSettingsBeforeWritingAnything) {
  const std::pair<const char*, std::string> cases[] = {
      {"no [SetPaths]", "[OutPutSelection]\r\nNotes=3\r\n"},
      {"empty", ""},
      {"binary", std::string("\x7f"
                             "ELF\0\0\x01\x02",
                             8)},
  };
  for (const auto& [name, settings] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    testing::WriteBytes(dir.path() / "tree.ged", kSmallTree);
    testing::WriteBytes(dir.path() / "KINDREX.INI", settings);
    const Outcome outcome = RunKindrexIn(dir.path(), "import-gedcom tree.ged --into db --select");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.output.find("[SetPaths]"), std::string::npos) << outcome.output;
    EXPECT_FALSE(fs::exists(dir.path() / "db"));
    EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), settings);
  }
}

TEST(CommandTest, AFileTooBigForTheDatabaseIsRefusedUnlessTruncated) {
  TempDir dir;
  testing::WriteBytes(dir.path() / "tree.ged", kSmallTree);
  ASSERT_EQ(RunKindrexIn(dir.path(), "import-gedcom tree.ged --into db").exitCode, 0);
  const std::string before = ReadBytes(dir.path() / "db" / "Indiv2.Dat");
  std::string big = "0 HEAD\n";
  for (int i = 1; i <= 65536; ++i) big += "0 @I" + std::to_string(i) + "@ INDI\n";
  testing::WriteBytes(dir.path() / "big.ged", big + "0 TRLR\n");

  const Outcome refused = RunKindrexIn(dir.path(), "import-gedcom big.ged --into db");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output,
            "kindrex: big.ged, the family database cannot hold all of it: 65,536 persons (1 more "
            "than the 65,535 it can hold). --truncate imports what fits and leaves out the rest; "
            "nothing was imported.\n");
  EXPECT_TRUE(ReadBytes(dir.path() / "db" / "Indiv2.Dat") == before);

  const Outcome truncated = RunKindrexIn(dir.path(), "import-gedcom big.ged --into db --truncate");
  EXPECT_EQ(truncated.exitCode, 0) << truncated.output;
  EXPECT_NE(truncated.output.find("\n  1 persons beyond 65,535, left out: @I65536@\n"),
            std::string::npos)
      << truncated.output;
  EXPECT_NE(RunKindrex("import-gedcom --help").output.find("--truncate"), std::string::npos);
}

TEST(CommandTest, ChoosingTheStartingPersonByName) {
  TempDir dir;
  testing::WriteBytes(dir.path() / "tree.ged", kSmallTree);
  // Without settings, --select writes the default settings first.
  const Outcome import = RunKindrexIn(dir.path(), "import-gedcom tree.ged --into db --select");
  ASSERT_EQ(import.exitCode, 0) << import.output;
  EXPECT_NE(import.output.find("db/XrefRin.Txt"), std::string::npos) << import.output;

  const Outcome all = RunKindrexIn(dir.path(), "persons");
  EXPECT_EQ(all.output,
            "    1  John Smith  1850-  @I1@\n"
            "    2  Anna M\xC3\xBCller  @I2@\n"
            "    3  Tom Smith  @I3@\n");
  EXPECT_EQ(RunKindrexIn(dir.path(), "persons --dir db MULLER").output,
            "    2  Anna M\xC3\xBCller  @I2@\n");

  const Outcome several = RunKindrexIn(dir.path(), "book --person smith");
  EXPECT_EQ(several.exitCode, 1);
  EXPECT_NE(several.output.find("2 persons match \"smith\""), std::string::npos) << several.output;
  EXPECT_NE(several.output.find("    3  Tom Smith  @I3@"), std::string::npos) << several.output;

  for (const char* choice : {"'anna muller'", "@I2@", "2"}) {
    SCOPED_TRACE(choice);
    SetSettingInFile(dir.path(), "RecordNumber=", "");
    const Outcome book = RunKindrexIn(dir.path(), std::string("book --quiet --person ") + choice);
    ASSERT_EQ(book.exitCode, 0) << book.output;
    EXPECT_NE(ReadBytes(dir.path() / "KINDREX.INI").find("\r\nRecordNumber=2\r\n"),
              std::string::npos);
    EXPECT_NE(ReadBytes(dir.path() / "Printout.Rpt").find("Anna M\x81ller"), std::string::npos);
  }
}

// A damaged database: `kindrex persons` and `kindrex book` warn on standard
// error, naming the file, and still do their work.
TEST(CommandTest, DamagedDatabaseIsWarnedOfAndStillUsed) {
  TempDir dir;
  DatabaseWriter db;
  PersonSpec john = testing::Person("John", "Smith");
  john.deathDate = MakeDate(1900);
  db.AddPerson(john);
  db.Write(dir.path() / "db");
  testing::WriteBytes(dir.path() / "db" / "Name2.Dat",
                      ReadBytes(dir.path() / "db" / "Name2.Dat") + "cut");
  WriteSetupFiles(dir.path(), dir.path() / "db");
  SetSettingInFile(dir.path(), "RecordNumber=", "1");
  const auto warning = [](const std::string& folder) {
    return "kindrex: warning: The family database file Name2.Dat in " + folder +
           " is damaged: it is not a whole number of 21-byte records; the last 3 bytes are left "
           "over and not read.\n";
  };
  const std::string settingsFolder = (dir.path() / "db").string();
  EXPECT_EQ(RunKindrexIn(dir.path(), "persons").output,
            "    1  John Smith  -1900\n" + warning(settingsFolder));
  EXPECT_EQ(RunKindrexIn(dir.path(), "persons --dir db").output,
            "    1  John Smith  -1900\n" + warning("db"));
  const Outcome book = RunKindrexIn(dir.path(), "book --quiet");
  EXPECT_EQ(book.exitCode, 0);
  EXPECT_EQ(book.output, warning(settingsFolder));
  EXPECT_NE(ReadBytes(dir.path() / "Printout.Rpt").find("John Smith"), std::string::npos);
}

// A folder with the settings and a synthetic family of 20,000 persons whose
// book (of about six megabytes) takes a good part of a second to write.
class LargeFamily {
 public:
  LargeFamily() {
    bench::WriteDatabase(bench::MakeTree(20000), dir_.path() / "family");
    const Outcome setup =
        RunKindrex("setup --data " + Quoted(dir_.path() / "family") + " " + Quoted(dir_.path()));
    EXPECT_EQ(setup.exitCode, 0) << setup.output;
    SetSettingInFile(dir_.path(), "RecordNumber=", "1");
  }
  const fs::path& path() const { return dir_.path(); }
  // `kindrex book` in this folder (the pages dated, so that books compare).
  std::string Book(const std::string& arguments) const {
    return "SOURCE_DATE_EPOCH=1700000000 " + std::string(KINDREX_EXE) + " book --quiet --dir " +
           Quoted(dir_.path()) + " " + arguments;
  }

 private:
  TempDir dir_;
};

// Two runs at once in one folder (two `kindrex book`, or a book from the
// windows beside one from the command line) each make the book a run makes
// alone, whether they write to two files or both to the report file of the
// settings; they leave no working file and no temporary behind.
TEST(CommandTest, TwoRunsAtOnceEachMakeTheWholeBook) {
  LargeFamily family;
  const fs::path alone = family.path() / "alone.txt";
  ASSERT_EQ(RunShell(family.Book("--output " + Quoted(alone))).exitCode, 0);
  const std::string expected = ReadBytes(alone);
  fs::remove(alone);
  const std::set<std::string> before = FilesIn(family.path());

  struct Case {
    const char* name;
    const char* first;  // the file each run writes, in the folder
    const char* second;
  };
  for (const Case& c : {Case{"two files", "one.txt", "two.txt"},
                        Case{"one file", "Printout.Rpt", "Printout.Rpt"}}) {
    SCOPED_TRACE(c.name);
    const fs::path first = family.path() / c.first, second = family.path() / c.second;
    const Outcome both =
        RunShell(family.Book("--output " + Quoted(first)) + " & first=$!; " +
                 family.Book("--output " + Quoted(second)) + " & second=$!; " +
                 "wait $first; echo \"first $?\"; wait $second; echo \"second $?\"");
    EXPECT_NE(both.output.find("first 0\n"), std::string::npos) << both.output;
    EXPECT_NE(both.output.find("second 0\n"), std::string::npos) << both.output;
    EXPECT_TRUE(ReadBytes(first) == expected) << c.first << " differs from the book made alone";
    EXPECT_TRUE(ReadBytes(second) == expected) << c.second << " differs from the book made alone";
    std::set<std::string> after = FilesIn(family.path());
    after.erase(c.first);
    after.erase(c.second);
    EXPECT_EQ(after, before);
    fs::remove(first);
    fs::remove(second);
  }
}

// `--output -`: the book on standard output, everything else on standard
// error; a reader that goes away early ends the run with a message, and the
// run cleans up.
TEST(CommandTest, DashWritesTheBookToStandardOutput) {
  LargeFamily family;
  const fs::path book = family.path() / "book.txt";
  ASSERT_EQ(RunShell(family.Book("--output " + Quoted(book))).exitCode, 0);
  const std::set<std::string> before = FilesIn(family.path());

  TempDir streams;
  const fs::path out = streams.path() / "out", err = streams.path() / "err";
  const std::string shown = std::string(KINDREX_EXE) + " book --dir " + Quoted(family.path()) +
                            " --output - >" + Quoted(out) + " 2>" + Quoted(err);
  ASSERT_EQ(RunShell("{ SOURCE_DATE_EPOCH=1700000000 " + shown + "; }").exitCode, 0);
  EXPECT_TRUE(ReadBytes(out) == ReadBytes(book)) << "standard output is not the book";
  EXPECT_TRUE(ReadBytes(err).ends_with("\nThe book went to standard output\n")) << ReadBytes(err);

  ASSERT_EQ(
      RunShell("{ " + family.Book("--format html --output - >" + Quoted(out)) + "; }").exitCode, 0);
  EXPECT_TRUE(ReadBytes(out).starts_with("<!DOCTYPE html>"));

  const Outcome broken = RunShell("{ { " + family.Book("--output -") +
                                  "; echo \"exit $?\" >&2; } | head -c 1 >/dev/null; }");
  EXPECT_NE(broken.output.find("kindrex: Cannot write the book to standard output: Broken pipe.\n"
                               "exit 1\n"),
            std::string::npos)
      << broken.output;
  EXPECT_EQ(FilesIn(family.path()), before);
}

// A disk that fills up, or that cannot be written at all, ends the run with
// the file and the reason, and leaves nothing there; a settings folder that
// cannot be written keeps the working files in TMPDIR. The small and the
// read-only disks are file systems mounted in a namespace of the test's own.
TEST(CommandTest, AFullOrReadOnlyDiskNamesTheFileAndTheReason) {
  if (RunShell("unshare -Urm true").exitCode != 0) {
    GTEST_SKIP() << "no mount namespace for the test (unshare -Urm)";
  }
  LargeFamily family;
  const fs::path disk = family.path() / "disk";
  fs::create_directory(disk);
  const fs::path book = disk / "book.txt";
  struct Case {
    const char* mount;
    const char* reason;
  };
  for (const Case& c :
       {Case{"size=64k", "No space left on device"}, Case{"ro", "Read-only file system"}}) {
    SCOPED_TRACE(c.mount);
    const Outcome outcome =
        RunShell("unshare -Urm sh -c \"mount -t tmpfs -o " + std::string(c.mount) + " tmpfs " +
                 Quoted(disk) + " && " + family.Book("--output " + Quoted(book)) +
                 "; echo exit \\$?; ls -A " + Quoted(disk) + "\"");
    EXPECT_EQ(outcome.output, "kindrex: Cannot write the report file " + book.string() + ": " +
                                  c.reason + ".\nexit 1\n");
  }

  // The settings folder read only: the book is made all the same.
  TempDir temporary;
  const Outcome readOnly =
      RunShell("unshare -Urm sh -c \"mount --bind " + Quoted(family.path()) + " " +
               Quoted(family.path()) + " && mount -o remount,ro,bind " + Quoted(family.path()) +
               " && TMPDIR=" + Quoted(temporary.path()) + " " + family.Book("--output /dev/null") +
               "; echo exit \\$?; ls -A " + Quoted(temporary.path()) + "\"");
  EXPECT_EQ(readOnly.output, "exit 0\n");
}

// The book, `persons` and the person selection dialog open the database of
// the folder that `import-gedcom --select` marked, whatever its name holds.
// A database at the name's part before a "*" would catch a reader that took
// the first "*" of the line for the mark.
TEST(CommandTest, BookPersonsAndPersonSelectionOpenTheSameDataFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"a*b", "a"}, {"star*", "star"}, {"x,1", ""},
      {"k=v", ""},  {"my family", ""}, {"M\xC3\xBCller/Familie", ""},
  };
  for (const auto& [folder, decoy] : cases) {
    SCOPED_TRACE(folder);
    TempDir dir;
    testing::WriteBytes(
        dir.path() / "tree.ged",
        "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Right /Folder/\n1 BIRT\n2 DATE 1850\n0 TRLR\n");
    if (!decoy.empty()) {
      DatabaseWriter wrong;
      wrong.AddPerson(testing::Person("Wrong", "Decoy"));
      wrong.Write(dir.path() / decoy);
    }
    const Outcome import =
        RunKindrexIn(dir.path(), "import-gedcom tree.ged --select --into '" + folder + "'");
    ASSERT_EQ(import.exitCode, 0) << import.output;
    EXPECT_NE(ReadBytes(dir.path() / "KINDREX.INI")
                  .find("\r\nDataFileLocation=" + (dir.path() / folder).string() + "/*,1\r\n"),
              std::string::npos);

    EXPECT_EQ(RunKindrexIn(dir.path(), "persons").output, "    1  Right Folder  1850-  @I1@\n");
    ui::PersonSelectionModel model;
    ASSERT_TRUE(model.Load(dir.path()));
    EXPECT_EQ(model.dataFolder(), (dir.path() / folder).string() + "/");
    EXPECT_EQ(model.ChangeRecordNumber("1").display.surname, "Folder");
    const Outcome book = RunKindrexIn(dir.path(), "book --quiet --person 1");
    ASSERT_EQ(book.exitCode, 0) << book.output;
    EXPECT_NE(ReadBytes(dir.path() / "Printout.Rpt").find("Right"), std::string::npos);
  }
}

}  // namespace
}  // namespace kindrex
