// The one clock of the program.
#include "common/clock.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace kindrex {
namespace {
// An empty, negative or only partly numeric value counts as unset: "12x" and "-5" both give
// nullopt.
std::optional<std::time_t> FixedEpoch() {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  if (value == nullptr || *value == '\0') return std::nullopt;
  char* end = nullptr;
  long long seconds = std::strtoll(value, &end, 10);
  if (*end != '\0' || seconds < 0) return std::nullopt;
  return static_cast<std::time_t>(seconds);
}

std::tm Broken(std::time_t when) {
  std::tm parts{};
  // A fixed instant is broken down in UTC, so a given value gives the same date on every machine.
  // Otherwise local time is used.
  if (FixedEpoch()) {
    gmtime_r(&when, &parts);
  } else {
    localtime_r(&when, &parts);
  }
  return parts;
}
}  // namespace

std::time_t CurrentTime() {
  // A fixed epoch stops the clock: every call returns the same instant.
  if (auto fixed = FixedEpoch()) return *fixed;
  return std::time(nullptr);
}

std::string TimeText(std::time_t when) {
  std::tm t = Broken(when);
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string DateText(std::time_t when) {
  std::tm t = Broken(when);
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900, hence the +1 and the +1900.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  return text;
}

int YearOf(std::time_t when) { return Broken(when).tm_year + 1900; }

}  // namespace kindrex
