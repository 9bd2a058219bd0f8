// Tests of the list of persons marked private or public, and of how it and
// the living rule together decide who is kept private.
#include "database/private_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "database/database_writer.h"
#include "database/family_database.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::Person;

// Covers CRLF and LF endings, blank lines, whole-line comments after ';' or '#', a trailing ';'
// comment, a range with blanks around its dash, '=' and a tab as separators, and marks in either
// case. RIN 42 lies in the public range 40-45, yet the later "42=private" line decides it; 11 and
// 46 sit just outside the listed RINs and 65535 is never named, so all three have no mark.
TEST(PrivateListTest, RinsRangesCommentsAndLaterLinesWin) {
  const PrivateList list = PrivateList::Parse(
      "; persons kept private\r\n"
      "\r\n"
      "12 private\r\n"
      "  40 - 45   PUBLIC   ; cousins who asked to be named\n"
      "42=private\n"
      "# the last word\n"
      "7\tprivate");
  // One RIN and the mark MarkOf must give it; std::nullopt means the list says nothing of that
  // RIN.
  struct Row {
    Rin rin;
    std::optional<PrivacyMark> mark;
  };
  const std::vector<Row> rows = {
      {12, PrivacyMark::kPrivate}, {11, std::nullopt},          {40, PrivacyMark::kPublic},
      {45, PrivacyMark::kPublic},  {42, PrivacyMark::kPrivate}, {46, std::nullopt},
      {7, PrivacyMark::kPrivate},  {65535, std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(list.MarkOf(row.rin), row.mark) << row.rin;
  // A text holding only comments and blank lines leaves the list empty.
  EXPECT_TRUE(PrivateList::Parse("; nothing\n\n").Empty());
}

// Each bad line follows a valid first line, so every message must name the file passed to Parse
// and the second line of the text, then hold the fragment in says. The RIN cases cover 0, one past
// 65535 and a twenty-digit number, which must be refused rather than wrap around.
TEST(PrivateListTest, AMalformedLineIsRefusedWithItsNumberAndText) {
  struct Row {
    std::string line, says;
  };
  const std::vector<Row> rows = {
      {"12 secret",
       "line 2 \"12 secret\": a line names a RIN or a range of RINs, then private or public"},
      {"private", "line 2 \"private\": a line names a RIN"},
      {"12-", "a line names a RIN or a range"},
      {"12", "then private or public"},
      {"12 private public", "then private or public"},
      {"0 private", "a RIN is a number from 1 to 65535"},
      {"65536 private", "a RIN is a number from 1 to 65535"},
      {"99999999999999999999 private", "a RIN is a number from 1 to 65535"},
      {"20-12 private", "the range runs backwards"},
  };
  for (const Row& row : rows) {
    try {
      PrivateList::Parse("1 private\n" + row.line + "\n", "family/Private.Ini");
      ADD_FAILURE() << row.line << " was taken";
    } catch (const KindrexError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("family/Private.Ini, line 2"), std::string::npos) << message;
      EXPECT_NE(message.find(row.says), std::string::npos) << message;
    }
  }
}

// With no list file in the folder, Load gives an empty list; the file is then written under an
// all-capital name and still found, and both entries of PrivateListText read back private.
TEST(PrivateListTest, LoadFindsTheFileWhateverTheCaseAndTheImportFormReadsBack) {
  testing::TempDir dir;
  EXPECT_TRUE(PrivateList::Load(dir.path()).Empty());
  testing::WriteBytes(dir.path() / "PRIVATE.INI",
                      PrivateListText({{3, "@I3@ RESN privacy"}, {9, ""}}));
  const PrivateList list = PrivateList::Load(dir.path());
  EXPECT_EQ(list.MarkOf(3), PrivacyMark::kPrivate);
  EXPECT_EQ(list.MarkOf(9), PrivacyMark::kPrivate);
  EXPECT_EQ(list.MarkOf(4), std::nullopt);
}

// Persons 1 and 3 were born in 1990 and 2 and 4 died in 1900, so for 2026 the living rule alone
// keeps 1 and 3 private. The list makes 3 public and 4 private, both marks win over the rule, and
// the unmarked 1 and 2 follow it.
TEST(PrivateListTest, MarksOverrideTheLivingRule) {
  testing::TempDir dir;
  DatabaseWriter w;
  PersonSpec living = Person("Liv", "SMITH");
  living.birthDate = MakeDate(1990);
  PersonSpec dead = Person("Ded", "SMITH");
  dead.deathDate = MakeDate(1900);
  w.AddPerson(living);  // 1
  w.AddPerson(dead);    // 2
  w.AddPerson(living);  // 3
  w.AddPerson(dead);    // 4
  w.Write(dir.path());
  FamilyDatabase database;
  database.Open(dir.path());
  const LivingRule rule(database, 2026);
  const PersonPrivacy privacy(rule, PrivateList::Parse("3 public\n4 private\n"));
  EXPECT_TRUE(privacy.IsPrivate(1));
  EXPECT_FALSE(privacy.IsPrivate(2));
  EXPECT_FALSE(privacy.IsPrivate(3));
  EXPECT_TRUE(privacy.IsPrivate(4));
}

}  // namespace
}  // namespace kindrex
