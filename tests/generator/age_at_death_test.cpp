// Tests of the age at death: from years, from full dates, and "about".
#include "generator/age_at_death.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kindrex {
namespace {

TEST(AgeAtDeathTest, YearsFullDatesAndQualifiedDates) {
  // The fourth argument of MakeDate; a qualified birth or death date turns the age into "about"
  // with whole years only.
  constexpr int kAbout = 1, kBefore = 0;
  struct Row {
    PackedDate birth, death;
    std::string age;
  };
  // Years alone subtract (1924 − 1850 = 74). A birth month later than the death month takes a year
  // off (73). A missing birth year, a missing death or a death before birth gives "".
  const std::vector<Row> rows = {
      {MakeDate(1850), MakeDate(1924), "74"},
      {MakeDate(1850, 6), MakeDate(1924, 3), "73"},  // months tell the birthday
      {MakeDate(1850, 3, 12), MakeDate(1924, 6, 24), "74 years, 3 months and 12 days"},
      {MakeDate(1850, 3, 12), MakeDate(1924, 3, 12), "74 years"},
      {MakeDate(1850, 3, 12), MakeDate(1850, 3, 20), "8 days"},
      {MakeDate(1850, 3, 12), MakeDate(1850, 3, 12), "0 days"},
      {MakeDate(1850, 3, 20), MakeDate(1924, 3, 12), "73 years, 11 months and 21 days"},
      {MakeDate(1900, 1, 31), MakeDate(1900, 3, 1), "1 month and 1 day"},
      {MakeDate(1850, 0, 0, kAbout), MakeDate(1924), "about 74"},
      {MakeDate(1850, 3, 12), MakeDate(1924, 6, 24, kBefore), "about 74"},
      {MakeDate(1750, 2, 1, 2, 1), MakeDate(1800, 2, 1), "about 50"},  // 1750/51
      {MakeDate(0, 5, 1), MakeDate(1924), ""},
      {MakeDate(1850), PackedDate{}, ""},
      {MakeDate(1924), MakeDate(1850), ""},
  };
  for (const Row& row : rows) {
    // The streamed dates identify the failing row.
    EXPECT_EQ(AgeAtDeath(row.birth, row.death), row.age)
        << row.birth.Year() << "-" << row.birth.Month() << "-" << row.birth.Day() << " to "
        << row.death.Year() << "-" << row.death.Month() << "-" << row.death.Day();
  }
}

}  // namespace
}  // namespace kindrex
