// The age at death that the book may add after a death date.
#include "generator/age_at_death.h"

#include <algorithm>

namespace kindrex {
namespace {

constexpr int kPlain = 2;

bool Full(const PackedDate& date) {
  return date.Day() >= 1 && date.Month() >= 1 && date.Month() <= 12;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string AgeAtDeath(const PackedDate& birth, const PackedDate& death) {
  if (birth.Year() == 0 || death.Year() == 0) return "";
  const bool qualified = birth.Qualifier() != kPlain || death.Qualifier() != kPlain ||
                         birth.AlternateOffset() != 0 || death.AlternateOffset() != 0;
  if (qualified || !Full(birth) || !Full(death)) {
    int years = death.Year() - birth.Year();
    // Months known on both sides tell whether the birthday had come.
    const bool months =
        birth.Month() >= 1 && birth.Month() <= 12 && death.Month() >= 1 && death.Month() <= 12;
    if (months &&
        (death.Month() < birth.Month() || (death.Month() == birth.Month() && Full(birth) &&
                                           Full(death) && death.Day() < birth.Day()))) {
      --years;
    }
    if (years < 0) return "";
    return (qualified ? "about " : "") + std::to_string(years);
  }
  int years = death.Year() - birth.Year();
  int months = death.Month() - birth.Month();
  int days = death.Day() - birth.Day();
  if (days < 0) {
    // Borrowed from the month before the death.
    const int month = death.Month() == 1 ? 12 : death.Month() - 1;
    const int year = death.Month() == 1 ? death.Year() - 1 : death.Year();
    // A birth day that the month before has not (the 31st) counts from its end.
    days = death.Day() + std::max(0, DaysInMonth(year, month) - birth.Day());
    --months;
  }
  if (months < 0) {
    months += 12;
    --years;
  }
  if (years < 0) return "";
  std::string parts[3];
  int n = 0;
  if (years != 0) parts[n++] = Count(years, "year", "years");
  if (months != 0) parts[n++] = Count(months, "month", "months");
  if (days != 0 || n == 0) parts[n++] = Count(days, "day", "days");
  if (n == 1) return parts[0];
  if (n == 2) return parts[0] + " and " + parts[1];
  return parts[0] + ", " + parts[1] + " and " + parts[2];
}

}  // namespace kindrex
