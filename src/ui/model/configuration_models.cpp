// The presentation models of the three configuration dialogs.
#include "ui/model/configuration_models.h"

#include <algorithm>

#include "common/error.h"
#include "common/text.h"
#include "output/book_writer.h"
#include "settings/settings.h"
#include "ui/model/section_values.h"

namespace kindrex::ui {
namespace fs = std::filesystem;

namespace {

// The lines that follow `header` in the settings file of `dir`, as many as
// `count` or up to the end of the file: the dialogs read their sections by
// position, whatever keys the lines carry.
std::vector<std::string> SectionLines(const fs::path& dir, std::string_view header,
                                      std::size_t count) {
  // A missing section ends the load with a KindrexError naming the settings file's full path.
  SectionReader reader(dir);
  if (!reader.FindSection(header)) {
    throw KindrexError("The settings file " + (dir / std::string(kSettingsFileName)).string() +
                       " has no section " + std::string(header) + ".");
  }
  std::vector<std::string> lines;
  // Stops after count lines or at the end of the file, so fewer lines may come back; callers keep
  // their defaults for the rest.
  while (lines.size() < count) {
    std::optional<std::string> line = reader.NextLine();
    if (!line) break;
    lines.push_back(std::move(*line));
  }
  return lines;
}

std::string JoinCheckAndText(const CheckAndText& value) {
  // The inverse of SplitCheckAndText, for example {1, ":"} becomes "1,:".
  return std::to_string(value.check) + "," + value.text;
}

std::string EntryText(const std::vector<std::string_view>& entries,
                      const std::optional<std::size_t>& selected) {
  // With nothing selected the key is saved with empty text; a selection must be a valid index into
  // entries.
  return selected ? std::string(entries[*selected]) : std::string();
}

void SaveSection(const fs::path& dir, std::string_view header,
                 const std::vector<std::string>& lines, RewriteStart start) {
  // Every save passes RewriteSection this section's header together with the header ResumeHeaderOf
  // pairs with it.
  RewriteSection(dir, header, lines, ResumeHeaderOf(header), start);
}

}  // namespace

CheckAndText SplitCheckAndText(std::string_view value) {
  // For example "1,Smith" gives check 1 and text "Smith", and "1" alone gives empty text.
  return CheckAndText{CheckValue(value), TextAfterFirstComma(value)};
}

std::optional<std::size_t> FindEntry(const std::vector<std::string_view>& entries,
                                     std::string_view text) {
  // Exact, case-sensitive comparison; with duplicate entries the first one wins.
  const auto found = std::find(entries.begin(), entries.end(), text);
  if (found == entries.end()) return std::nullopt;
  return static_cast<std::size_t>(found - entries.begin());
}

// General configuration.

namespace {
// The keys stand in the order of the Box enum, and Lines joins each with its box's state.
constexpr std::array<std::string_view, GeneralConfigurationModel::kBoxCount> kGeneralKeys = {
    "CapitalizeSurname=", "IncludeRINinBook=",     "IncludeIDNumberinBook=",
    "IncludeMRINinBook=", "AbbreviateTitleField=", "AbbreviateThird&FourthFields="};
}  // namespace

void GeneralConfigurationModel::Load(const fs::path& dir) {
  const std::vector<std::string> lines = SectionLines(dir, kGeneralSection, kBoxCount);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A number above kCheckGreyed, such as 5, loads as clear.
    const int number = LastCharacterNumber(lines[i]);
    checks_[i] = number <= kCheckGreyed ? number : kCheckClear;
  }
}

std::vector<std::string> GeneralConfigurationModel::Lines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kBoxCount; ++i) {
    // Always writes all six lines whatever Load found, for example "IncludeRINinBook=1".
    lines.push_back(std::string(kGeneralKeys[i]) + std::to_string(checks_[i]));
  }
  return lines;
}

void GeneralConfigurationModel::Save(const fs::path& dir) const {
  // Unlike the other two sections, this one is rewritten with its header written first.
  SaveSection(dir, kGeneralSection, Lines(), RewriteStart::kWriteHeaderFirst);
}

// Printing configuration.

const std::vector<std::string_view>& PrintingConfigurationModel::Printers() {
  // The entry's text is what gets saved, so a printer name not in this list loads as no selection
  // and saves as an empty value.
  static const std::vector<std::string_view> kPrinters = {"Epson Compatible", "IBM Compatible",
                                                          "HP LaserJet Compatible"};
  return kPrinters;
}

std::optional<PrintingConfigurationModel::Group> PrintingConfigurationModel::GroupOf(int option) {
  // The ranges are contiguous, 1–3, 4–6, 7–9 and 10–11; the order of Group differs from the order
  // of the file's lines.
  if (option >= kOneColumn && option <= kNoIndex) return Group::kIndexColumns;
  if (option >= kPrepositionNone && option <= kPrepositionAt) return Group::kPreposition;
  if (option >= kSystemNumber && option <= kBothNumbers) return Group::kIndexType;
  if (option >= kNumberAtTop && option <= kNumberAtLeft) return Group::kNumberAt;
  return std::nullopt;
}

void PrintingConfigurationModel::SelectOption(int option) {
  if (const std::optional<Group> group = GroupOf(option)) {
    // selected_ is indexed by the Group's enum value.
    selected_[static_cast<std::size_t>(*group)] = option;
  }
}

void PrintingConfigurationModel::Load(const fs::path& dir) {
  // The positions of the lines that the dialog reads; the five lines after
  // "UseDateFirstinsteadofPlaceFirst=" have no controls.
  enum Line : std::size_t {
    kTypeofPrinter,
    kIndexColumns,
    kDotLeaders,
    kBirthDeath,
    kSearchCharacter,
    kIndexType,
    kPreposition,
    kNumberAt,
    kSeparator,
    kDateFirst,
    kLineCount
  };
  const std::vector<std::string> lines = SectionLines(dir, kPrintingSection, kLineCount);
  std::array<std::optional<std::string>, kLineCount> values;
  // Lines missing at the end of the file leave their values empty, so their controls keep the
  // design defaults.
  for (std::size_t i = 0; i < lines.size(); ++i) values[i] = ValueAfterEquals(lines[i]);
  // A missing value is read as empty text by NumberAtStart.
  auto number = [&](Line line) { return NumberAtStart(values[line].value_or("")); };

  // An unknown printer name replaces any selection with none.
  if (values[kTypeofPrinter]) printer = FindEntry(Printers(), *values[kTypeofPrinter]);
  if (values[kDotLeaders]) dotLeaders = CheckValue(*values[kDotLeaders]);
  if (values[kBirthDeath]) birthDeath = CheckValue(*values[kBirthDeath]);
  if (values[kSearchCharacter]) searchCharacter = SplitCheckAndText(*values[kSearchCharacter]);
  if (values[kSeparator]) separator = SplitCheckAndText(*values[kSeparator]);
  if (values[kDateFirst]) dateFirst = CheckValue(*values[kDateFirst]);
  // Each remembered number selects the button that carries it, in whichever
  // group that button stands; other numbers leave the design selection.
  for (Line line : {kIndexColumns, kIndexType, kPreposition, kNumberAt}) {
    // The group comes from the number, not from the line. For example, IndexColumns=8 would select
    // the page-number button of the index-type group, while 0 or 12 changes nothing.
    if (values[line]) SelectOption(static_cast<int>(number(line)));
  }
}

std::vector<std::string> PrintingConfigurationModel::Lines() const {
  // Fifteen lines: the first ten in the order Load reads them, then five fixed values.
  return {
      "TypeofPrinter=" + EntryText(Printers(), printer),
      "IndexColumns=" + std::to_string(Selected(Group::kIndexColumns)),
      "Index-UseDotLeaders=" + std::to_string(dotLeaders),
      "Index-IncludeBirthDeath=" + std::to_string(birthDeath),
      "Index-UseSurnameSearchCharacter=" + JoinCheckAndText(searchCharacter),
      "IndexType=" + std::to_string(Selected(Group::kIndexType)),
      "Preposition=" + std::to_string(Selected(Group::kPreposition)),
      "NumberAt=" + std::to_string(Selected(Group::kNumberAt)),
      "Use3GenerationSeperator=" + JoinCheckAndText(separator),
      "UseDateFirstinsteadofPlaceFirst=" + std::to_string(dateFirst),
      // The dialog has no controls for these; it always turns them off.
      "SpellOutDatePrefix=0",
      "IncludeAncestors=0",
      "BlankLineifNoInfo=0",
      "BlankLineforSpouseifNotKnown=0",
      "BlankLineforAnyParentnotKnown=0",
  };
}

void PrintingConfigurationModel::Save(const fs::path& dir) const {
  // Here the rewrite copies the file through the section's header instead of writing the header
  // first.
  SaveSection(dir, kPrintingSection, Lines(), RewriteStart::kCopyThroughHeader);
}

// Page format.

const std::vector<std::string_view>& PageFormatModel::TypeSizes() {
  static const std::vector<std::string_view> kSizes = {"Courier 10cpi", "Courier 12cpi",
                                                       "Courier 17cpi"};
  return kSizes;
}

void PageFormatModel::Load(const fs::path& dir) {
  enum Line : std::size_t {
    kLeftMargin,
    kRightMargin,
    kTopBlankLines,
    kBottomBlankLines,
    kPageSize,
    kAdultTypeSize,
    kChildTypeSize,
    kHeader,
    kFooter,
    kTimeInHeader,
    kDateInHeader,
    kTitle,
    kIndexHeader,
    kLineCount
  };
  const std::vector<std::string> lines = SectionLines(dir, kPageFormatSection, kLineCount);
  std::array<std::optional<std::string>, kLineCount> values;
  for (std::size_t i = 0; i < lines.size(); ++i) values[i] = ValueAfterEquals(lines[i]);

  // Copies a value only when its line was present, kept as typed; ranges are checked by Problem,
  // not here.
  auto text = [&](Line line, std::string& target) {
    if (values[line]) target = *values[line];
  };
  text(kLeftMargin, leftMargin);
  text(kRightMargin, rightMargin);
  text(kTopBlankLines, topBlankLines);
  text(kBottomBlankLines, bottomBlankLines);
  text(kPageSize, pageSize);
  // A size not in TypeSizes loads as no selection and is then saved as an empty value.
  if (values[kAdultTypeSize]) adultTypeSize = FindEntry(TypeSizes(), *values[kAdultTypeSize]);
  if (values[kChildTypeSize]) childTypeSize = FindEntry(TypeSizes(), *values[kChildTypeSize]);
  if (values[kHeader]) header = SplitCheckAndText(*values[kHeader]);
  if (values[kFooter]) footer = SplitCheckAndText(*values[kFooter]);
  if (values[kTimeInHeader]) timeInHeader = CheckValue(*values[kTimeInHeader]);
  if (values[kDateInHeader]) dateInHeader = CheckValue(*values[kDateInHeader]);
  text(kTitle, title);
  text(kIndexHeader, indexHeader);
}

std::vector<std::string> PageFormatModel::Lines() const {
  // The order must match Load's Line enum, since lines are read back by position.
  return {
      "LeftMargin=" + leftMargin,
      "RightMargin=" + rightMargin,
      "TopBlankLines=" + topBlankLines,
      "BottomBlankLines=" + bottomBlankLines,
      "PageSize=" + pageSize,
      "AdultTypeSize=" + EntryText(TypeSizes(), adultTypeSize),
      "ChildTypeSize=" + EntryText(TypeSizes(), childTypeSize),
      "Header=" + JoinCheckAndText(header),
      "Footer=" + JoinCheckAndText(footer),
      "TimeinHeader=" + std::to_string(timeInHeader),
      "DateinHeader=" + std::to_string(dateInHeader),
      "Title=" + title,
      "IndexHeader=" + indexHeader,
  };
}

std::optional<std::string> PageFormatModel::Problem() const {
  // Checks exactly the lines that Save would write, using the book's own page-setting validation.
  return RefusalOf(Lines(), ValidatePageSettings);
}

void PageFormatModel::Save(const fs::path& dir) const {
  // Checked before anything is written, so refused values never reach the file.
  if (const std::optional<std::string> problem = Problem()) throw KindrexError(*problem);
  SaveSection(dir, kPageFormatSection, Lines(), RewriteStart::kCopyThroughHeader);
}

}  // namespace kindrex::ui
