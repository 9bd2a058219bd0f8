// Whole books that show how the settings are read: a value that holds
// another key's text changes nothing, a numbering system of no name is told
// and replaced, and a record number the book cannot start from is quoted as
// it stands in the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "generator/compact_book.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::Couple;
using testing::Person;
using testing::Spaces;

PersonSpec Lived(std::string_view name, std::string surname, char sex, int born, int died,
                 std::string notes = "") {
  PersonSpec person = Person(name, std::move(surname), sex, std::move(notes));
  person.birthDate = MakeDate(born);
  if (died != 0) person.deathDate = MakeDate(died);
  return person;
}

// Al and Bea, dead, have Ann, dead, and Paul, living. Al has a note. The
// book keeps the living out and the notes too.
void Prepare(testing::CompactBook& book) {
  book.db.AddPerson(Lived("Al", "Smith", 'M', 1900, 1980, "Sailor."));  // 1
  book.db.AddPerson(Lived("Bea", "Jones", 'F', 1905, 1990));            // 2
  book.db.AddPerson(Lived("Ann", "Smith", 'F', 1930, 2010));            // 3
  book.db.AddPerson(Lived("Paul", "Smith", 'M', 1950, 0));              // 4
  book.db.AddMarriage(Couple(1, 2, {4, 3}));  // listed last child first: Ann, Paul
  book.Set("LivingPersons=", "omit");
  book.Set("Notes=", "3");
}

// The body of that book: Al's entry (no note), Ann (numbered 2 in the
// register system), Paul left out.
const std::string kBody =
    "\r\n1     Al SMITH, born 1900, died 1980; married Bea JONES, born 1905, died 1990. \r\n"
    "Al and Bea (JONES) SMITH had the following children:\r\n"
    "\r\n"
    "      2        i Ann SMITH, b 1930, d 2010\r\n" +
    Spaces(17) + "and 1 living child\r\n";

struct RecordingStatus : SilentStatus {
  std::vector<std::string> warnings;
  void Warn(std::string_view message) override { warnings.emplace_back(message); }
};

TEST(SettingsInTheBookTest, AValueHoldingAnotherKeysTextChangesNothing) {
  struct Case {
    const char* holder;  // a key that stands before the one whose text it holds
    const char* value;
  };
  const std::vector<Case> cases = {
      {"IndexHeader=", ""},  // the book as it should be
      {"IndexHeader=", "Location=1,x.txt,LPT1"},
      {"IndexHeader=", "Notes=5"},
      {"IndexHeader=", "LivingPersons=all"},
      {"IndexHeader=", "RecordNumber=2"},
      {"IndexHeader=", "Numbering=Henry, Modified"},
      {"IndexHeader=", "DataFileLocation=/nowhere/*,3"},
      {"Header=", "0,OutPutFileLocation=elsewhere"},
      {"TAGS=", "LivingPersons=all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.holder) + c.value);
    testing::CompactBook book;
    Prepare(book);
    book.Set(c.holder, c.value);
    try {
      EXPECT_EQ(book.Body(), kBody);
    } catch (const KindrexError& error) {
      ADD_FAILURE() << error.what();
    }
    EXPECT_FALSE(fs::exists(book.Folder() / "x.txt"));
  }
}

TEST(SettingsInTheBookTest, ANumberingOfNoSystemIsToldAndTheRegisterSystemUsed) {
  struct Case {
    const char* value;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"Modified Registered System", {}},
      {"Registered System  ", {}},
      {"Foo",
       {"The setting \"Numbering=Foo\" names no numbering system; the book uses Modified "
        "Registered System."}},
      {"",
       {"The setting \"Numbering=\" names no numbering system; the book uses Modified "
        "Registered System."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    testing::CompactBook book;
    Prepare(book);
    book.Set("Numbering=", c.value);
    EXPECT_EQ(book.Body(), kBody);
    RecordingStatus status;
    BookRun run(book.Folder(), status);
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    EXPECT_EQ(status.warnings, c.warnings);
  }
}

TEST(SettingsInTheBookTest, ARecordNumberThatStartsNoBookIsQuotedAsTyped) {
  const std::string none =
      ". Choose the person the book starts with in the windowed program (File > Print..., "
      "Select RIN), or give it with 'kindrex book --person RIN|NAME'.";
  const std::string beyond = " is beyond the family database, which holds 4 persons.";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"99999999999999999999", "\"RecordNumber=99999999999999999999\"" + beyond},
      {"4.5", "\"RecordNumber=4.5\"" + beyond},
      {"65536", "\"RecordNumber=65536\"" + beyond},
      {"5 (Paul's son)", "\"RecordNumber=5 (Paul's son)\"" + beyond},
      {"0",
       "No starting person is selected: \"RecordNumber=\" of [PersonSelection] is \"0\"" + none},
      {"none",
       "No starting person is selected: \"RecordNumber=\" of [PersonSelection] is "
       "\"none\"" +
           none},
  };
  for (const auto& [typed, message] : cases) {
    SCOPED_TRACE(typed);
    testing::CompactBook book;
    Prepare(book);
    book.Set("RecordNumber=", typed);
    try {
      book.Report();
      ADD_FAILURE() << "the run was not refused";
    } catch (const KindrexError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

}  // namespace
}  // namespace kindrex
