// What the book shows of the living and of persons marked private: all of
// them, their names only, "Living" and the surname, or nothing at all.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "database/family_database.h"
#include "database/living.h"
#include "database/private_list.h"
#include "settings/privacy_options.h"

namespace kindrex {

// The words of the title page and the status for each mode.
std::string LivingModeText(LivingMode mode);

class BookPrivacy {
 public:
  // Everyone shown in full (the mode all).
  BookPrivacy() = default;
  // The database must stay open while the book is written.
  BookPrivacy(const FamilyDatabase& database, LivingMode mode, const LivingThresholds& thresholds,
              int referenceYear, PrivateList list);

  LivingMode Mode() const { return mode_; }

  // Living, or marked private, and not marked public; never in the mode all.
  bool IsPrivate(Rin rin) const;
  // Shown by name only, or as "Living" and the surname: private, in any mode
  // but all (in the mode omit, those who are not left out).
  bool IsConcealed(Rin rin) const { return IsPrivate(rin); }
  // "Living" in place of the given names (the mode living).
  bool ShowsLivingWord() const { return mode_ == LivingMode::kLiving; }
  // Left out of the book and its index: in the mode omit, a private person
  // who has no descendant the book shows, or `rin` 0.
  bool IsOmitted(Rin rin) const;
  // A marriage is as private as the more private of its partners: its date,
  // place, record number and the family's items in the notes are not shown
  // when either partner is private.
  bool IsPrivateMarriage(Mrin mrin) const;

 private:
  bool HasShownDescendant(Rin rin) const;

  LivingMode mode_ = LivingMode::kAll;
  const FamilyDatabase* database_ = nullptr;
  std::unique_ptr<LivingRule> rule_;
  std::unique_ptr<PersonPrivacy> privacy_;
  // Per RIN, for the mode omit: 0 not yet known, 1 being worked out, 2 no
  // shown descendant, 3 one at least.
  mutable std::vector<std::uint8_t> descendants_;
};

}  // namespace kindrex
