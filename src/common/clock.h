// The one clock of the program. When the environment holds SOURCE_DATE_EPOCH
// that instant is used (in UTC), so books are reproducible and tests exact.
#pragma once
#include <ctime>
#include <string>

namespace kindrex {

std::time_t CurrentTime();
// hh:mm:ss on the 24-hour clock.
std::string TimeText(std::time_t when);
// mm-dd-yyyy.
std::string DateText(std::time_t when);
// The year of `when`: the reference year of the living rule.
int YearOf(std::time_t when);

}  // namespace kindrex
