// Who may still be living: the one rule by which the book, the persons
// listing and the person selection dialog keep the living private.
//
//   1. Dead when the person has a death or a burial date or place.
//   2. Otherwise, with a year of birth (or, lacking one, of christening):
//      living when that year is fewer than `livingYears` before the
//      reference year.
//   3. Otherwise the latest year the person can have been born in is
//      inferred from the nearest relatives who have such a year: a parent's
//      year + `parentAgeMax`, a child's year - `parentAgeMin`, a spouse's or
//      a sibling's year + `partnerGap`; through several steps the bounds add
//      up (a grandparent's year + 2 x `parentAgeMax`). Relatives one step
//      away are asked first, then two, then three; among the relatives of
//      the nearest step that has years the earliest bound holds, since the
//      person was born no later than any of them allows. Living when that
//      latest year is fewer than `livingYears` before the reference year.
//   4. Nothing to infer from: living.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "database/family_database.h"
#include "database/records.h"
#include "settings/privacy_options.h"

namespace kindrex {

// The steps of kinship through which a birth year is inferred at most.
inline constexpr int kLivingInferenceSteps = 3;

// True when the record has a death or burial date or place.
bool HasDeathOrBurial(const IndividualRecord& person);
// The year of birth, or of christening when the birth has none; 0 when neither.
int BirthOrChristeningYear(const IndividualRecord& person);

class LivingRule {
 public:
  // `referenceYear`: the year of today or of SOURCE_DATE_EPOCH (see
  // ReferenceYear in common/clock.h). The database must stay open while the
  // rule is asked.
  LivingRule(const FamilyDatabase& database, int referenceYear, LivingThresholds thresholds = {});

  // Rules 1 to 4 above; the answer for each person is worked out once.
  bool IsLiving(Rin rin) const;
  // The latest year of birth that rule 3 infers for the person from
  // relatives; none when no relative within reach has a year.
  std::optional<int> InferredLatestBirthYear(Rin rin) const;

  int ReferenceYear() const { return referenceYear_; }
  const LivingThresholds& Thresholds() const { return thresholds_; }

 private:
  bool BornWithinLifetime(int year) const {
    return referenceYear_ - year < thresholds_.livingYears;
  }

  const FamilyDatabase& database_;
  int referenceYear_;
  LivingThresholds thresholds_;
  // Per RIN: 0 not yet known, 1 living, 2 dead.
  mutable std::vector<std::uint8_t> known_;
};

}  // namespace kindrex
