// The privacy settings of [Privacy]: what the book shows of the living, the
// thresholds of the living rule, and the age at death.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace kindrex {

// The keys of [Privacy], in the order of the section.
inline constexpr std::string_view kLivingPersonsKey = "LivingPersons=";
inline constexpr std::string_view kLivingAgeLimitKey = "LivingAgeLimit=";
inline constexpr std::string_view kParentAgeMinimumKey = "ParentAgeMinimum=";
inline constexpr std::string_view kParentAgeMaximumKey = "ParentAgeMaximum=";
inline constexpr std::string_view kSpouseSiblingAgeGapKey = "SpouseSiblingAgeGap=";
inline constexpr std::string_view kAgeAtDeathKey = "AgeatDeath=";

// What the book shows of a living or private person.
enum class LivingMode {
  kAll,     // everything, as of anyone else
  kNames,   // the name only
  kLiving,  // "Living" and the surname
  kOmit,    // nothing: left out of the book and its index
};

// The words of the modes: "all", "names", "living", "omit".
std::string_view LivingModeName(LivingMode mode);
// The mode a word names (any case, blanks around ignored); none for another word.
std::optional<LivingMode> LivingModeNamed(std::string_view word);

// The thresholds of the rule by which the book, the persons listing and the
// person selection dialog keep the living private (see LivingRule).
struct LivingThresholds {
  int livingYears = 110;  // the longest life the rule reckons with
  int parentAgeMin = 13;  // a parent's youngest age at a child's birth
  int parentAgeMax = 50;  // a parent's oldest age at a child's birth
  int partnerGap = 20;    // the widest gap between the births of spouses or siblings
  bool operator==(const LivingThresholds&) const = default;
};

// The ranges the thresholds must lie in.
inline constexpr long kMaxLivingAgeLimit = 200;
inline constexpr long kMaxParentAge = 100;
inline constexpr long kMaxAgeGap = 100;

struct PrivacyOptions {
  // Throws KindrexError naming the key for a mode that is not one of the
  // four words, a threshold out of its range, or a youngest parent's age
  // above the oldest. A key that is missing or empty keeps its default.
  static PrivacyOptions Read(const Settings& settings);

  std::optional<LivingMode> mode;  // none: the book format's own default
  LivingThresholds thresholds;
  bool ageAtDeath = false;  // ", aged 74" after a death date

  bool operator==(const PrivacyOptions&) const = default;
};

}  // namespace kindrex
