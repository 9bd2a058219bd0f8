// The list of persons marked private or public by hand, whatever the living
// rule says: Private.Ini beside the files of the family database (the RINs
// name persons of that database). Each line names a RIN or a range of RINs
// and the word private or public:
//
//   ; comments start with a semicolon or #
//   12 private
//   40-45 public      ; a later line overrides an earlier one
//   7=private         ; "=" may stand between the RINs and the word
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/living.h"
#include "database/records.h"

namespace kindrex {

inline constexpr std::string_view kPrivateListFile = "Private.Ini";

enum class PrivacyMark { kPrivate, kPublic };

class PrivateList {
 public:
  // Reads the lines of `text`. Throws KindrexError for a line that is not a
  // RIN or range followed by private or public, naming `fileName` and the line.
  static PrivateList Parse(std::string_view text, std::string_view fileName = kPrivateListFile);
  // Private.Ini of the database folder, found whatever the case of its name;
  // an empty list when there is none.
  static PrivateList Load(const std::filesystem::path& databaseFolder);

  // The mark of the last line that names `rin`; none when no line does.
  std::optional<PrivacyMark> MarkOf(Rin rin) const;
  bool Empty() const { return ranges_.empty(); }

 private:
  struct Range {
    Rin first, last;
    PrivacyMark mark;
  };
  std::vector<Range> ranges_;
};

// The text of a list that marks `rins` private, each line with its note (the
// GEDCOM import: the record's cross-reference and restriction).
std::string PrivateListText(const std::vector<std::pair<Rin, std::string>>& rinsWithNotes);

// Whether the book keeps the person private: marked private, or living by
// the rule and not marked public.
class PersonPrivacy {
 public:
  PersonPrivacy(const LivingRule& rule, PrivateList list) : rule_(rule), list_(std::move(list)) {}
  bool IsPrivate(Rin rin) const { return !Mark(rin).empty(); }
  // Why a person is kept private: "private" when marked so, "living" by the
  // rule; empty for a person the book shows in full.
  std::string Mark(Rin rin) const {
    const std::optional<PrivacyMark> mark = list_.MarkOf(rin);
    if (mark) return *mark == PrivacyMark::kPrivate ? "private" : "";
    return rule_.IsLiving(rin) ? "living" : "";
  }
  const LivingRule& Rule() const { return rule_; }
  const PrivateList& List() const { return list_; }

 private:
  const LivingRule& rule_;
  PrivateList list_;
};

}  // namespace kindrex
