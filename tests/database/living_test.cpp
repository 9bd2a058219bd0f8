// Tests of the living rule: each clause, the inference from older and from
// younger relatives, the thresholds and the reference year.
#include "database/living.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/database_writer.h"
#include "database/family_database.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::Couple;
using testing::Person;

PersonSpec Born(std::string_view name, int year) {
  PersonSpec person = Person(name, "SMITH");
  if (year != 0) person.birthDate = MakeDate(year);
  return person;
}

// A family made for one row; returns the RIN the row asks about.
using Family = std::function<Rin(DatabaseWriter&)>;

// A person without dates whose one relative has a year: the relative is
// added by `relate`, given the person's RIN and the relative's.
Family OneRelative(int relativeYear, std::function<void(DatabaseWriter&, Rin, Rin)> relate) {
  return [=](DatabaseWriter& w) {
    const Rin person = w.AddPerson(Born("Pat", 0));
    const Rin relative = w.AddPerson(Born("Kin", relativeYear));
    relate(w, person, relative);
    return person;
  };
}
void ParentOf(DatabaseWriter& w, Rin person, Rin parent) {
  w.AddMarriage(Couple(parent, 0, {person}));
}
void ChildOf(DatabaseWriter& w, Rin person, Rin child) {
  w.AddMarriage(Couple(person, 0, {child}));
}
void SpouseOf(DatabaseWriter& w, Rin person, Rin spouse) { w.AddMarriage(Couple(person, spouse)); }
void SiblingOf(DatabaseWriter& w, Rin person, Rin sibling) {
  w.AddMarriage(Couple(0, 0, {person, sibling}));
}

Family Alone(std::function<void(PersonSpec&)> change) {
  return [=](DatabaseWriter& w) {
    PersonSpec person = Born("Pat", 0);
    change(person);
    return w.AddPerson(person);
  };
}

struct Row {
  std::string what;
  Family family;
  bool living;
  int referenceYear = 2026;
  LivingThresholds thresholds = {};
};

TEST(LivingRuleTest, EachClauseInferenceThresholdsAndReferenceYear) {
  LivingThresholds olderParents;
  olderParents.parentAgeMax = 60;
  LivingThresholds olderAtFirstChild;
  olderAtFirstChild.parentAgeMin = 20;
  LivingThresholds widerGap;
  widerGap.partnerGap = 30;
  LivingThresholds shorterLives;
  shorterLives.livingYears = 100;

  const std::vector<Row> rows = {
      // Death or burial, date or place, makes the person dead whatever the birth.
      {"death date",
       Alone([](PersonSpec& p) { p.birthDate = MakeDate(2000), p.deathDate = MakeDate(2010); }),
       false},
      {"death place",
       Alone([](PersonSpec& p) { p.birthDate = MakeDate(2000), p.deathPlace = {"Boston"}; }),
       false},
      {"burial date", Alone([](PersonSpec& p) { p.burialDate = MakeDate(0, 5); }), false},
      {"burial place", Alone([](PersonSpec& p) {
         p.burialPlace = {"", "", "Kent"};
       }),
       false},
      // A year of birth, or of christening when the birth has none.
      {"born 109 years ago", Alone([](PersonSpec& p) { p.birthDate = MakeDate(1917); }), true},
      {"born 110 years ago", Alone([](PersonSpec& p) { p.birthDate = MakeDate(1916, 12, 31); }),
       false},
      {"about 1950", Alone([](PersonSpec& p) { p.birthDate = MakeDate(1950, 0, 0, 1); }), true},
      {"christened 1950", Alone([](PersonSpec& p) { p.christeningDate = MakeDate(1950); }), true},
      {"christened 1800", Alone([](PersonSpec& p) { p.christeningDate = MakeDate(1800); }), false},
      {"birth year before christening year", Alone([](PersonSpec& p) {
         p.birthDate = MakeDate(1800), p.christeningDate = MakeDate(1950);
       }),
       false},
      {"birth place only, nothing to infer", Alone([](PersonSpec& p) { p.birthPlace = {"York"}; }),
       true},
      {"nothing at all", Alone([](PersonSpec&) {}), true},
      // From older relatives: a parent's year + 50.
      {"parent 1900: by 1950", OneRelative(1900, ParentOf), true},
      {"parent 1866: by 1916", OneRelative(1866, ParentOf), false},
      {"parent 1866, oldest parent 60", OneRelative(1866, ParentOf), true, 2026, olderParents},
      // From younger relatives: a child's year - 13.
      {"child 1930: by 1917", OneRelative(1930, ChildOf), true},
      {"child 1929: by 1916", OneRelative(1929, ChildOf), false},
      {"child 1930, youngest parent 20", OneRelative(1930, ChildOf), false, 2026,
       olderAtFirstChild},
      // Spouses and siblings: + 20.
      {"spouse 1897: by 1917", OneRelative(1897, SpouseOf), true},
      {"spouse 1896: by 1916", OneRelative(1896, SpouseOf), false},
      {"spouse 1890, gap 30", OneRelative(1890, SpouseOf), true, 2026, widerGap},
      {"sibling 1897", OneRelative(1897, SiblingOf), true},
      {"sibling 1896", OneRelative(1896, SiblingOf), false},
      // The longest life and the reference year.
      {"born 1917, lives of 100", Alone([](PersonSpec& p) { p.birthDate = MakeDate(1917); }), false,
       2026, shorterLives},
      {"born 1917, seen from 2027", Alone([](PersonSpec& p) { p.birthDate = MakeDate(1917); }),
       false, 2027},
      {"parent 1900, seen from 2060", OneRelative(1900, ParentOf), false, 2060},
      // Several relatives one step away: the earliest bound holds.
      {"parent 1950 and child 1920",
       [](DatabaseWriter& w) {
         const Rin parent = w.AddPerson(Born("Old", 1950));
         const Rin person = w.AddPerson(Born("Pat", 0));
         const Rin child = w.AddPerson(Born("Young", 1920));
         w.AddMarriage(Couple(parent, 0, {person}));
         w.AddMarriage(Couple(person, 0, {child}));
         return person;
       },
       false},
      // Relatives without years are passed through to the nearest with years.
      {"grandparent 1820: by 1920",
       [](DatabaseWriter& w) {
         const Rin grandparent = w.AddPerson(Born("Grand", 1820));
         const Rin parent = w.AddPerson(Born("Parent", 0));
         const Rin person = w.AddPerson(Born("Pat", 0));
         w.AddMarriage(Couple(grandparent, 0, {parent}));
         w.AddMarriage(Couple(parent, 0, {person}));
         return person;
       },
       true},
      {"grandchild 1935: by 1909",
       [](DatabaseWriter& w) {
         const Rin person = w.AddPerson(Born("Pat", 0));
         const Rin child = w.AddPerson(Born("Child", 0));
         const Rin grandchild = w.AddPerson(Born("Grand", 1935));
         w.AddMarriage(Couple(person, 0, {child}));
         w.AddMarriage(Couple(child, 0, {grandchild}));
         return person;
       },
       false},
      {"a nearer relative outweighs a farther one",
       [](DatabaseWriter& w) {
         const Rin grandparent = w.AddPerson(Born("Grand", 1700));
         const Rin parent = w.AddPerson(Born("Parent", 1960));
         const Rin person = w.AddPerson(Born("Pat", 0));
         w.AddMarriage(Couple(grandparent, 0, {parent}));
         w.AddMarriage(Couple(parent, 0, {person}));
         return person;
       },
       true},
      {"four steps away is out of reach",
       [](DatabaseWriter& w) {
         Rin older = w.AddPerson(Born("Great", 1600));
         for (int i = 0; i < 4; ++i) {
           const Rin younger = w.AddPerson(Born("Step", 0));
           w.AddMarriage(Couple(older, 0, {younger}));
           older = younger;
         }
         return older;
       },
       true},
      // A person with a year of birth is judged by it, not by relatives.
      {"own year outweighs relatives",
       [](DatabaseWriter& w) {
         const Rin person = w.AddPerson(Born("Pat", 1990));
         const Rin child = w.AddPerson(Born("Child", 1800));
         w.AddMarriage(Couple(person, 0, {child}));
         return person;
       },
       true},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testing::TempDir dir;
    DatabaseWriter writer;
    const Rin rin = row.family(writer);
    writer.Write(dir.path());
    FamilyDatabase database;
    database.Open(dir.path());
    const LivingRule rule(database, row.referenceYear, row.thresholds);
    EXPECT_EQ(rule.IsLiving(rin), row.living);
    EXPECT_EQ(rule.IsLiving(rin), row.living);  // the remembered answer
  }
}

TEST(LivingRuleTest, InfersFromBothSidesAndSurvivesDamagedLinks) {
  testing::TempDir dir;
  DatabaseWriter w;
  const Rin mother = w.AddPerson(Born("Mother", 1900));
  const Rin person = w.AddPerson(Born("Pat", 0));
  const Rin child = w.AddPerson(Born("Child", 1940));
  w.AddMarriage(Couple(0, mother, {person}));
  const Mrin own = w.AddMarriage(Couple(person, 0, {child}));
  // A marriage that names itself as the next one, and a child past the end.
  w.Marriage(own).HusbandNextMrin = own;
  const Rin lost = w.AddPerson(Born("Lost", 0));
  const Mrin lostMarriage = w.AddMarriage(Couple(lost, 0, {}));
  w.Marriage(lostMarriage).FirstChildRin = 999;
  w.Write(dir.path());
  FamilyDatabase database;
  database.Open(dir.path());
  const LivingRule rule(database, 2026);
  // Mother: by 1950; child: by 1927; the earlier bound holds.
  EXPECT_EQ(rule.InferredLatestBirthYear(person), 1927);
  EXPECT_TRUE(rule.IsLiving(person));
  EXPECT_EQ(rule.InferredLatestBirthYear(lost), std::nullopt);
  EXPECT_TRUE(rule.IsLiving(lost));
  EXPECT_FALSE(rule.IsLiving(0));
  EXPECT_FALSE(rule.IsLiving(999));
}

}  // namespace
}  // namespace kindrex
