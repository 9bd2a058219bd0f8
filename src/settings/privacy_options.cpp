// The privacy settings of [Privacy].
#include "settings/privacy_options.h"

#include <array>
#include <cctype>

#include "common/error.h"
#include "common/text.h"

namespace kindrex {
namespace {

// One table serves both directions, word to mode and mode to word, so the two can never disagree
// about a name.
constexpr std::array<std::pair<LivingMode, std::string_view>, 4> kModeNames = {{
    {LivingMode::kAll, "all"},
    {LivingMode::kNames, "names"},
    {LivingMode::kLiving, "living"},
    {LivingMode::kOmit, "omit"},
}};

std::string Trimmed(std::string_view text) { return TrimLeft(TrimRight(text)); }

// A threshold: its default when the key is missing or empty.
int Threshold(const Settings& settings, std::string_view key, int fallback, long min, long max) {
  // A missing, empty or all-blank value keeps `fallback`. Any other value goes through
  // BoundedNumber with kRefuse, so "LivingAgeLimit=250" throws because the maximum is 200.
  if (Trimmed(settings.Get(key)).empty()) return fallback;
  return static_cast<int>(settings.BoundedNumber(key, min, max, OutOfRange::kRefuse));
}

}  // namespace

std::string_view LivingModeName(LivingMode mode) {
  for (const auto& [each, name] : kModeNames) {
    if (each == mode) return name;
  }
  // Returned only for a value outside the four the table lists.
  return "all";
}

std::optional<LivingMode> LivingModeNamed(std::string_view word) {
  // Trimming and lowering come first, so " Names " matches "names".
  std::string lower = Trimmed(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [mode, name] : kModeNames) {
    if (lower == name) return mode;
  }
  return std::nullopt;
}

PrivacyOptions PrivacyOptions::Read(const Settings& settings) {
  PrivacyOptions options;
  const std::string& mode = settings.Get(kLivingPersonsKey);
  // A blank value leaves `mode` empty, which means the book format's own default, rather than an
  // error.
  if (!Trimmed(mode).empty()) {
    options.mode = LivingModeNamed(mode);
    if (!options.mode) {
      throw KindrexError(
          "The setting \"" + std::string(kLivingPersonsKey) + mode +
          "\" names no way of showing the living: " + std::string(kLivingPersonsKey) +
          " takes all, names, living or omit (or nothing for the book "
          "format's own choice).");
    }
  }
  // A default-constructed LivingThresholds supplies each fallback, so missing keys keep 110, 13,
  // 50 and 20.
  const LivingThresholds defaults;
  LivingThresholds& t = options.thresholds;
  t.livingYears =
      Threshold(settings, kLivingAgeLimitKey, defaults.livingYears, 1, kMaxLivingAgeLimit);
  t.parentAgeMin =
      Threshold(settings, kParentAgeMinimumKey, defaults.parentAgeMin, 0, kMaxParentAge);
  t.parentAgeMax =
      Threshold(settings, kParentAgeMaximumKey, defaults.parentAgeMax, 0, kMaxParentAge);
  t.partnerGap = Threshold(settings, kSpouseSiblingAgeGapKey, defaults.partnerGap, 0, kMaxAgeGap);
  // This is checked only after both ages have passed their own range checks: a minimum of 60 with
  // a maximum of 50 throws here.
  if (t.parentAgeMin > t.parentAgeMax) {
    throw KindrexError("The settings \"" + std::string(kParentAgeMinimumKey) +
                       std::to_string(t.parentAgeMin) + "\" and \"" +
                       std::string(kParentAgeMaximumKey) + std::to_string(t.parentAgeMax) +
                       "\" do not agree: a parent's youngest age cannot be above the oldest.");
  }
  // Any nonzero number at the start of the value turns the age at death on.
  options.ageAtDeath = settings.Number(kAgeAtDeathKey) != 0;
  return options;
}

}  // namespace kindrex
