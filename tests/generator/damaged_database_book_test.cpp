// Whole books from damaged family databases: a file cut inside a record, a
// link past the end of its file. The run warns of the damage, naming the
// file, and the book is written with what the database still holds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/setup.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::Couple;
using testing::Person;
using testing::ReadBytes;
using testing::TempDir;

// John Smith (1), with a note, married Mary Jones (2); their children Ann (3)
// and Bob (4). The words of Name2.Dat: John, Smith, Mary, Jones, Ann, Bob.
struct SmallFamily {
  DatabaseWriter writer;
  Rin john, mary, ann, bob;

  SmallFamily() {
    john = writer.AddPerson(Person("John", "Smith", 'M', "He kept the mill."));
    mary = writer.AddPerson(Person("Mary", "Jones", 'F'));
    ann = writer.AddPerson(Person("Ann", "Smith", 'F'));
    bob = writer.AddPerson(Person("Bob", "Smith"));
    writer.AddMarriage(Couple(john, mary, {ann, bob}));
  }
};

struct WarningsKept : SilentStatus {
  std::vector<std::string> warnings;
  void Warn(std::string_view message) override { warnings.emplace_back(message); }
};

struct BookMade {
  BookRun::Result result;
  std::string book;
  std::vector<std::string> warnings;
};

// The text book of the family written into `dir`/family, starting with John;
// `spoil` is done to the written database first.
BookMade MakeBook(const TempDir& dir, const SmallFamily& family,
                  const std::function<void(const fs::path&)>& spoil = {}) {
  const fs::path folder = dir.path() / "family";
  family.writer.Write(folder);
  if (spoil) spoil(folder);
  WriteSetupFiles(dir.path(), folder);
  testing::SetSettingInFile(dir.path(), "RecordNumber=", "1");
  testing::SetSettingInFile(dir.path(), "Notes=", "5");
  WarningsKept status;
  BookRun run(dir.path(), status);
  BookMade made{run.GenerateBook(), {}, {}};
  made.book = ReadBytes(dir.path() / "Printout.Rpt");
  made.warnings = std::move(status.warnings);
  return made;
}

TEST(DamagedDatabaseBookTest, DamageIsWarnedOfAndTheBookTellsWhatIsLeft) {
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  using Change = std::function<void(SmallFamily&)>;
  struct Row {
    const char* what;
    Change damageLink = {};    // a link made to lead past the end of its file
    std::string cutFile = {};  // or a file cut short,
    std::uintmax_t cutBy = 0;  // by this many bytes
    Change whatIsLeft = {};    // the sound family whose book the damaged one must be
    std::vector<std::pair<std::string, std::string>> warnings = {};  // file, damage
  };
  // A note link that leads nowhere reads as a note that holds nothing.
  const Change blankNote = [](SmallFamily& f) { f.writer.Note(1).Text.fill(' '); };
  const std::string leftOut = "; such links are left out.";
  const std::vector<Row> rows = {
      // Bob's record (the last of five) loses its last 10 bytes: Ann's link
      // to her brother leads past the end.
      {.what = "Indiv2.Dat cut inside a record",
       .cutFile = "Indiv2.Dat",
       .cutBy = 10,
       .whatIsLeft = [](SmallFamily& f) { f.writer.Individual(f.ann).NextSiblingRin = 0; },
       .warnings = {{"Indiv2.Dat",
                     "it is not a whole number of 92-byte records; the last 82 "
                     "bytes are left over and not read."},
                    {"Indiv2.Dat",
                     "a link leads to RIN 4, past its end (its last is RIN 3)" + leftOut}}},
      {.what = "Marr2.Dat cut inside a record",
       .cutFile = "Marr2.Dat",
       .cutBy = 1,
       .whatIsLeft = [](SmallFamily& f) { f.writer.Individual(f.john).FirstMarriageMrin = 0; },
       .warnings = {{"Marr2.Dat",
                     "it is not a whole number of 28-byte records; the last 27 "
                     "bytes are left over and not read."},
                    {"Marr2.Dat",
                     "a link leads to MRIN 1, past its end (it holds none)" + leftOut}}},
      // The last word, Bob, is cut.
      {.what = "Name2.Dat cut inside a record",
       .cutFile = "Name2.Dat",
       .cutBy = 5,
       .whatIsLeft = [](SmallFamily& f) { f.writer.Individual(f.bob).GivenNameRef1 = 0; },
       .warnings = {{"Name2.Dat",
                     "it is not a whole number of 21-byte records; the last 16 "
                     "bytes are left over and not read."},
                    {"Name2.Dat",
                     "a link leads to name 6, past its end (its last is name 5)" + leftOut}}},
      {.what = "Notes2.Dat cut inside a record",
       .cutFile = "Notes2.Dat",
       .cutBy = 100,
       .whatIsLeft = blankNote,
       .warnings = {{"Notes2.Dat",
                     "it is not a whole number of 256-byte records; the last 156 "
                     "bytes are left over and not read."},
                    {"Notes2.Dat",
                     "a link leads to note 1, past its end (it holds none)" + leftOut}}},
      {.what = "child past the end",
       .damageLink = [](SmallFamily& f) { f.writer.Individual(f.ann).NextSiblingRin = 99; },
       .whatIsLeft = [](SmallFamily& f) { f.writer.Individual(f.ann).NextSiblingRin = 0; },
       .warnings = {{"Indiv2.Dat",
                     "a link leads to RIN 99, past its end (its last is RIN 4)" + leftOut}}},
      {.what = "marriage past the end",
       .damageLink = [](SmallFamily& f) { f.writer.Individual(f.john).FirstMarriageMrin = 77; },
       .whatIsLeft = [](SmallFamily& f) { f.writer.Individual(f.john).FirstMarriageMrin = 0; },
       .warnings = {{"Marr2.Dat",
                     "a link leads to MRIN 77, past its end (its last is MRIN 1)" + leftOut}}},
      {.what = "name past the end",
       .damageLink = [](SmallFamily& f) { f.writer.Individual(f.mary).GivenNameRef1 = 500; },
       .whatIsLeft = [](SmallFamily& f) { f.writer.Individual(f.mary).GivenNameRef1 = 0; },
       .warnings = {{"Name2.Dat",
                     "a link leads to name 500, past its end (its last is name 6)" + leftOut}}},
      {.what = "note past the end",
       .damageLink = [](SmallFamily& f) { f.writer.Individual(f.john).FirstNoteRef = 60; },
       .whatIsLeft = blankNote,
       .warnings = {{"Notes2.Dat",
                     "a link leads to note 60, past its end (its last is note 1)" + leftOut}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    SmallFamily damaged;
    if (row.damageLink) row.damageLink(damaged);
    const BookMade made = MakeBook(dir, damaged, [&](const fs::path& folder) {
      if (row.cutFile.empty()) return;
      const fs::path file = folder / row.cutFile;
      fs::resize_file(file, fs::file_size(file) - row.cutBy);
    });
    EXPECT_EQ(made.result, BookRun::Result::kFinished);
    std::vector<std::string> expected;
    for (const auto& [file, damage] : row.warnings) {
      expected.push_back("The family database file " + file + " in " +
                         (dir.path() / "family").string() + " is damaged: " + damage);
    }
    EXPECT_EQ(made.warnings, expected);

    TempDir soundDir;
    SmallFamily left;
    row.whatIsLeft(left);
    const BookMade sound = MakeBook(soundDir, left);
    EXPECT_EQ(sound.warnings, std::vector<std::string>{});
    EXPECT_NE(sound.book.find("John Smith"), std::string::npos);
    EXPECT_EQ(made.book, sound.book);
  }
  ::unsetenv("SOURCE_DATE_EPOCH");
}

}  // namespace
}  // namespace kindrex
