// What the book shows of the living and of persons marked private.
#include "generator/book_privacy.h"

#include <vector>

namespace kindrex {

std::string LivingModeText(LivingMode mode) {
  switch (mode) {
    case LivingMode::kAll:
      return "Living persons shown in full";
    case LivingMode::kNames:
      return "Living persons shown by name only";
    case LivingMode::kLiving:
      return "Living persons shown as Living";
    case LivingMode::kOmit:
      return "Living persons left out";
  }
  return "";
}

// rule_ is declared before privacy_, so it already exists when privacy_ is built from it.
BookPrivacy::BookPrivacy(const FamilyDatabase& database, LivingMode mode,
                         const LivingThresholds& thresholds, int referenceYear, PrivateList list)
    : mode_(mode),
      database_(&database),
      rule_(std::make_unique<LivingRule>(database, referenceYear, thresholds)),
      privacy_(std::make_unique<PersonPrivacy>(*rule_, std::move(list))) {}

bool BookPrivacy::IsPrivate(Rin rin) const {
  // A default-constructed BookPrivacy has the mode all and a null privacy_, so no one is private;
  // a RIN the database lacks is never private.
  return mode_ != LivingMode::kAll && privacy_ && database_->HasIndividual(rin) &&
         privacy_->IsPrivate(rin);
}

bool BookPrivacy::IsOmitted(Rin rin) const {
  // A private person with a descendant the book shows stays in it, concealed.
  return mode_ == LivingMode::kOmit && IsPrivate(rin) && !HasShownDescendant(rin);
}

bool BookPrivacy::IsPrivateMarriage(Mrin mrin) const {
  if (mode_ == LivingMode::kAll || database_ == nullptr) return false;
  const MarriageRecord marriage = database_->ReadMarriage(mrin);
  return IsPrivate(marriage.HusbandRin) || IsPrivate(marriage.WifeRin);
}

bool BookPrivacy::HasShownDescendant(Rin rin) const {
  // Sized on first use to IndividualCount() + 1, so a RIN indexes it directly.
  if (descendants_.empty()) descendants_.assign(database_->IndividualCount() + 1, 0);
  if (descendants_[rin] >= 2) return descendants_[rin] == 3;
  auto childrenOf = [this](Rin parent) {
    std::vector<Rin> children;
    const IndividualRecord person = database_->ReadIndividual(parent);
    if (person.FirstMarriageMrin == 0) return children;
    // The first marriage decides whether the person is looked up as husband in all his marriages;
    // children the database lacks are dropped.
    const bool asHusband = database_->ReadMarriage(person.FirstMarriageMrin).HusbandRin == parent;
    for (Mrin mrin : database_->MarriagesOf(person, asHusband)) {
      for (Rin child : database_->ChildrenOf(database_->ReadMarriage(mrin))) {
        if (database_->HasIndividual(child)) children.push_back(child);
      }
    }
    return children;
  };
  // A walk down the generations without recursion, so that a deep line or a
  // damaged database that links a person below himself cannot exhaust the stack.
  struct Frame {
    Rin rin;
    std::vector<Rin> children;
    size_t next = 0;
    bool found = false;
  };
  std::vector<Frame> stack;
  stack.push_back({rin, childrenOf(rin)});
  descendants_[rin] = 1;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    // A frame ends at its first find or when its children run out, records 3 or 2, and passes a
    // find up to its parent.
    if (frame.found || frame.next == frame.children.size()) {
      const bool found = frame.found;
      descendants_[frame.rin] = found ? 3 : 2;
      stack.pop_back();
      if (found && !stack.empty()) stack.back().found = true;
      continue;
    }
    const Rin child = frame.children[frame.next++];
    // A shown child, or one known to have a shown descendant, settles it; an unseen private child
    // is walked into; one in state 1 or 2 is passed over, so a loop ends. With A and B private and
    // B's child C not, B and then A become 3.
    if (!IsPrivate(child) || descendants_[child] == 3) {
      frame.found = true;
    } else if (descendants_[child] == 0) {
      descendants_[child] = 1;
      std::vector<Rin> grandchildren = childrenOf(child);
      stack.push_back({child, std::move(grandchildren)});
    }
  }
  return descendants_[rin] == 3;
}

}  // namespace kindrex
