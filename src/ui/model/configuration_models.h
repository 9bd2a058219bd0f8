// The presentation models of the three configuration dialogs (general,
// printing, page format): each loads its section of KINDREX.INI by position,
// holds the values of the dialog's controls, answers the enabling rules and
// builds the section's lines for RewriteSection. Plain C++, no toolkit.
#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kindrex::ui {

// The states of a check box, as the settings file stores them.
inline constexpr int kCheckClear = 0;
inline constexpr int kCheckChecked = 1;
inline constexpr int kCheckGreyed = 2;

// The two parts of a check+text value: the check box state of its leading
// number (a number other than 0, 1 or 2 leaves the box clear), and the text
// after its first "," (empty when it has none).
struct CheckAndText {
  int check = kCheckClear;
  std::string text;
};
CheckAndText SplitCheckAndText(std::string_view value);

// The entry of `entries` equal to `text`, if any.
std::optional<std::size_t> FindEntry(const std::vector<std::string_view>& entries,
                                     std::string_view text);

// "OPTIONS - Configuration General": six check boxes, each loaded from the
// last character of its line.
class GeneralConfigurationModel {
 public:
  enum Box : std::size_t {
    kCapitalizeSurname,
    kIncludeRin,
    kIncludeIdNumber,
    kIncludeMrin,
    kAbbreviateTitleField,
    kAbbreviateThirdFourthFields,
    kBoxCount
  };

  // Fills the boxes from the lines after "[ConfigurationGeneral]"; lines
  // missing at the end of the file leave their boxes clear. Throws
  // KindrexError when the file or the section is missing.
  void Load(const std::filesystem::path& dir);
  // The section's lines, "CapitalizeSurname=0" ... (without the header).
  std::vector<std::string> Lines() const;
  // Rewrites the section, its header first.
  void Save(const std::filesystem::path& dir) const;

  int Check(Box box) const { return checks_[box]; }
  void SetCheck(Box box, int state) { checks_[box] = state; }

 private:
  std::array<int, kBoxCount> checks_{};
};

// "OPTIONS - Configuration Printing".
class PrintingConfigurationModel {
 public:
  // The printer list, in the order of its entries.
  static const std::vector<std::string_view>& Printers();

  // The option buttons carry the numbers 1 to 11; each group holds a range.
  enum class Group { kIndexColumns, kPreposition, kIndexType, kNumberAt };
  static constexpr int kOneColumn = 1, kTwoColumns = 2, kNoIndex = 3;
  static constexpr int kPrepositionNone = 4, kPrepositionIn = 5, kPrepositionAt = 6;
  static constexpr int kSystemNumber = 7, kPageNumber = 8, kBothNumbers = 9;
  static constexpr int kNumberAtTop = 10, kNumberAtLeft = 11;
  // The group of option number `option`; none outside 1 to 11.
  static std::optional<Group> GroupOf(int option);

  // Fills the controls from the lines after "[ConfigurationPrinting]" (the
  // text after each line's first "="). Throws KindrexError when the file or
  // the section is missing.
  void Load(const std::filesystem::path& dir);
  std::vector<std::string> Lines() const;
  void Save(const std::filesystem::path& dir) const;

  // Selects option button `option` in its group; a number that is no
  // button's leaves every group as it was.
  void SelectOption(int option);
  int Selected(Group group) const { return selected_[static_cast<std::size_t>(group)]; }

  // Enabling rules.
  bool IndexFramesEnabled() const { return Selected(Group::kIndexColumns) != kNoIndex; }
  bool SearchCharacterEnabled() const { return searchCharacter.check == kCheckChecked; }
  bool SeparatorEnabled() const { return separator.check == kCheckChecked; }

  std::optional<std::size_t> printer;  // the selected entry of Printers()
  int dotLeaders = kCheckClear;
  int birthDeath = kCheckClear;
  CheckAndText searchCharacter{kCheckClear, ":"};
  CheckAndText separator{kCheckClear, "-"};
  int dateFirst = kCheckClear;

 private:
  // Indexed by Group; the design selections.
  std::array<int, 4> selected_{kOneColumn, kPrepositionNone, kPageNumber, kNumberAtTop};
};

// "OPTIONS - Page Format".
class PageFormatModel {
 public:
  // The entries of both type-size lists.
  static const std::vector<std::string_view>& TypeSizes();

  void Load(const std::filesystem::path& dir);
  std::vector<std::string> Lines() const;
  // Why the book would refuse these values (a margin, a page size or blank
  // lines outside their range, or a page without room for its text); none
  // when it takes them.
  std::optional<std::string> Problem() const;
  // Rewrites the section; throws KindrexError with Problem() instead of
  // saving values that the book would refuse.
  void Save(const std::filesystem::path& dir) const;

  // Enabling rules: the header text, "Time in Header" and "Date in Header"
  // follow the header box; the footer text follows the footer box.
  bool HeaderControlsEnabled() const { return header.check == kCheckChecked; }
  bool FooterTextEnabled() const { return footer.check == kCheckChecked; }

  // The five number boxes hold text, saved as typed when the book takes it.
  std::string leftMargin = "5";
  std::string rightMargin = "5";
  std::string topBlankLines = "5";
  std::string bottomBlankLines = "5";
  std::string pageSize = "60";
  std::optional<std::size_t> adultTypeSize;  // entries of TypeSizes()
  std::optional<std::size_t> childTypeSize;
  CheckAndText header;
  CheckAndText footer;
  int timeInHeader = kCheckClear;
  int dateInHeader = kCheckClear;
  std::string title;
  std::string indexHeader;
};

}  // namespace kindrex::ui
