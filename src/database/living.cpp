// The living rule: see living.h.
#include "database/living.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace kindrex {
namespace {

// A date counts as given when its year, month or day is set. The qualifier alone does not count.
bool HasDate(const PackedDate& date) {
  return date.Year() != 0 || date.Month() != 0 || date.Day() != 0;
}

bool HasPlace(const PlaceRefs& place) {
  return std::any_of(place.parts.begin(), place.parts.end(), [](NameRef ref) { return ref != 0; });
}

// The relatives one step away from `rin`, each with the bound that its year
// of birth puts on the latest year of birth of `rin`: the person was born no
// later than the relative's year + the offset.
void AddRelatives(const FamilyDatabase& database, Rin rin, const LivingThresholds& thresholds,
                  std::map<Rin, int>& out) {
  // Relatives that are 0, the person, or past the end of Indiv2.Dat are skipped. A relative
  // reached twice keeps the smaller offset, the tighter bound.
  auto add = [&](Rin relative, int offset) {
    if (relative == 0 || relative == rin || !database.HasIndividual(relative)) return;
    const auto [at, inserted] = out.emplace(relative, offset);
    if (!inserted) at->second = std::min(at->second, offset);
  };
  const IndividualRecord person = database.ReadIndividual(rin);
  if (person.ParentsMrin != 0) {
    const MarriageRecord parents = database.ReadMarriage(person.ParentsMrin);
    // A parent's birth year plus parentAgeMax bounds the person's birth year.
    add(parents.HusbandRin, thresholds.parentAgeMax);
    add(parents.WifeRin, thresholds.parentAgeMax);
    for (Rin sibling : database.ChildrenOf(parents)) add(sibling, thresholds.partnerGap);
  }
  if (person.FirstMarriageMrin != 0) {
    // The chain of next marriages is the husband's when the person is the
    // husband of the first one, whatever the sex field says.
    const bool asHusband = database.ReadMarriage(person.FirstMarriageMrin).HusbandRin == rin;
    for (Mrin mrin : database.MarriagesOf(person, asHusband)) {
      const MarriageRecord marriage = database.ReadMarriage(mrin);
      add(asHusband ? marriage.WifeRin : marriage.HusbandRin, thresholds.partnerGap);
      // A child was born at least parentAgeMin years after the person, so the offset is negative.
      for (Rin child : database.ChildrenOf(marriage)) add(child, -thresholds.parentAgeMin);
    }
  }
}

}  // namespace

bool HasDeathOrBurial(const IndividualRecord& person) {
  return HasDate(person.DeathDate) || HasPlace(person.DeathPlace) || HasDate(person.BurialDate) ||
         HasPlace(person.BurialPlace);
}

int BirthOrChristeningYear(const IndividualRecord& person) {
  const int birth = DateYear(person.BirthDate);
  return birth != 0 ? birth : DateYear(person.ChristeningDate);
}

LivingRule::LivingRule(const FamilyDatabase& database, int referenceYear,
                       LivingThresholds thresholds)
    : database_(database), referenceYear_(referenceYear), thresholds_(thresholds) {}

// This works out from the person one relationship at a time, up to kLivingInferenceSteps steps,
// adding offsets along the way. A grandparent born in year Y gives Y + 2 × parentAgeMax.
std::optional<int> LivingRule::InferredLatestBirthYear(Rin rin) const {
  std::set<Rin> seen = {rin};
  std::map<Rin, int> step = {{rin, 0}};
  for (int distance = 1; distance <= kLivingInferenceSteps && !step.empty(); ++distance) {
    std::map<Rin, int> next;
    for (const auto& [from, offset] : step) {
      std::map<Rin, int> relatives;
      AddRelatives(database_, from, thresholds_, relatives);
      for (const auto& [relative, bound] : relatives) {
        // Relatives of earlier distances are never revisited. Those met twice at this distance
        // keep the smaller sum.
        if (seen.count(relative) != 0) continue;
        const auto [at, inserted] = next.emplace(relative, offset + bound);
        if (!inserted) at->second = std::min(at->second, offset + bound);
      }
    }
    std::optional<int> latest;
    for (const auto& [relative, offset] : next) {
      seen.insert(relative);
      const int year = BirthOrChristeningYear(database_.ReadIndividual(relative));
      // A year of 0 is unknown and gives no bound. Of the dated relatives at this distance, the
      // smallest year plus offset wins.
      if (year != 0) latest = std::min(latest.value_or(year + offset), year + offset);
    }
    // The nearest distance with any dated relative decides. Farther relatives are not looked at.
    if (latest) return latest;
    step = std::move(next);
  }
  return std::nullopt;
}

bool LivingRule::IsLiving(Rin rin) const {
  if (!database_.HasIndividual(rin)) return false;
  // The cache is indexed by RIN up to IndividualCount(): 0 not yet decided, 1 living, 2 not
  // living.
  if (known_.empty()) known_.assign(database_.IndividualCount() + 1, 0);
  if (known_[rin] == 0) {
    const IndividualRecord person = database_.ReadIndividual(rin);
    bool living = false;
    // Any death or burial date or place makes the person not living, whatever the birth year says.
    if (HasDeathOrBurial(person)) {
      living = false;
    } else if (const int year = BirthOrChristeningYear(person); year != 0) {
      living = BornWithinLifetime(year);
    } else {
      const std::optional<int> latest = InferredLatestBirthYear(rin);
      // With no dated relative within reach, the person is taken as living.
      living = !latest || BornWithinLifetime(*latest);
    }
    known_[rin] = living ? 1 : 2;
  }
  return known_[rin] == 1;
}

}  // namespace kindrex
