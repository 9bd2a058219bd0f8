// The output selection dialog without its widgets.
#include "ui/model/output_selection_model.h"

#include <algorithm>
#include <system_error>

#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "output/book_format.h"
#include "settings/settings.h"
#include "ui/model/section_values.h"

namespace kindrex::ui {
namespace fs = std::filesystem;

namespace {

// The positions of the section's lines.
enum SectionLine : std::size_t {
  // The enumerators follow the order of the section's lines. Load reads values by these positions
  // and SectionLines writes them in the same order, so the two must stay in step.
  kLocation,
  kNotes,
  kNumbering,
  kChildCondensed,
  kChildIndented,
  kGenerations,
  kPageBreak,
  kBlankLineBetweenNotes,
  kBothSides,
  kEndOfLine,
  kPrintControlCodes,
  kStartingPageNumber,
  kTagWithMark,
  kTagWithoutMark,
  kTagSetting,
  kReturnAfterTag,
  kTags,
  kLineContinuation,
  // This count limits how many section lines Load reads.
  kSectionLineCount
};

// The tag name of a line of TAGS.INI: the text after its first "=".
std::string TagNameOfLine(std::string_view line) {
  // A line without '=' gives its whole text as the name. "Tag=BIRT" gives "BIRT".
  const size_t eq = line.find('=');
  return std::string(eq == std::string_view::npos ? line : line.substr(eq + 1));
}

// The lines of TAGS.INI after its header line, empty lines left out; the
// header itself goes to `header` (empty when the file is missing or empty).
std::vector<std::string> ReadTagLines(const fs::path& dir, std::string* header) {
  std::vector<std::string> lines;
  // The file is looked up without regard to case. A missing or empty file returns no lines and
  // leaves `header` as the caller set it.
  const std::optional<fs::path> path = FindFileNoCase(dir, kTagsFileName);
  if (!path) return lines;
  std::vector<std::string> all = TextLines(ReadWholeFile(*path, "the tag list"));
  if (all.empty()) return lines;
  // Only AddTag asks for the header. It passes kTagsHeaderLine in advance, so a file with no lines
  // keeps that default.
  if (header != nullptr) *header = all.front();
  for (size_t i = 1; i < all.size(); ++i) {
    if (!all[i].empty()) lines.push_back(std::move(all[i]));
  }
  return lines;
}

// Names are joined with commas and no blanks. An empty list gives an empty text.
std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ',';
    text += name;
  }
  return text;
}

}  // namespace

const std::vector<std::string>& OutputSelectionModel::NumberingNames() {
  return NumberingSystemNames();
}

const std::vector<std::string>& OutputSelectionModel::PortNames() {
  // The list is a function-local static, built on the first call and shared by every caller.
  static const std::vector<std::string> kNames = {"LPT1", "LPT2", "LPT3"};
  return kNames;
}

// Load first resets the whole model to its defaults, so a value from an earlier Load never
// survives a line that the file lacks.
void OutputSelectionModel::Load(const fs::path& dir) {
  *this = OutputSelectionModel();

  // The tag list is filled before the section is read, because the TAGS line marks entries in this
  // list.
  for (const std::string& line : ReadTagLines(dir, nullptr)) {
    tagEntries_.push_back(std::string(kUnmarkedPrefix) + TagNameOfLine(line));
  }

  SectionReader reader(dir);
  if (!reader.FindSection(kOutputSection)) {
    throw KindrexError("The settings file has no section " + std::string(kOutputSection) + ".");
  }
  // The values of the section's lines; a file that ends inside the section
  // leaves the remaining controls at their design values.
  std::vector<std::string> values;
  // Reading stops after kSectionLineCount values or at the end of the file. Any later lines are
  // not read.
  while (values.size() < kSectionLineCount) {
    std::optional<std::string> line = reader.NextLine();
    if (!line) break;
    values.push_back(ValueAfterEquals(*line));
  }
  const auto has = [&values](SectionLine position) { return position < values.size(); };
  const auto check = [&](SectionLine position, int& control) {
    if (has(position)) control = CheckValue(values[position]);
  };

  if (has(kLocation)) LoadLocation(values[kLocation]);
  if (has(kNotes)) {
    // Only the numbers 3 to 6 are taken as a notes option. Any other value leaves the default
    // kNone.
    const long number = NumberAtStart(values[kNotes]);
    if (number >= 3 && number <= 6) notes_ = static_cast<NotesOption>(number);
  }
  if (has(kNumbering)) {
    // Trailing blanks are ignored, as the book ignores them. A name of no
    // system is told, and the list shows the system that the book uses.
    const auto& names = NumberingNames();
    auto found = std::find(names.begin(), names.end(), TrimRight(values[kNumbering]));
    numberingProblem_ = NumberingWarning(values[kNumbering]);
    // When the name triggers a warning, the list shows kFallbackNumberingName instead. If even
    // that name is not in the list, numberingIndex stays empty.
    if (numberingProblem_) found = std::find(names.begin(), names.end(), kFallbackNumberingName);
    if (found != names.end()) numberingIndex = static_cast<size_t>(found - names.begin());
  }
  check(kChildCondensed, childCondensed);
  check(kChildIndented, childIndented);
  if (has(kGenerations)) {
    // This line holds the generations choice and, after its first comma, the generation limit as
    // text.
    numberOfGenerations_ = CheckValue(values[kGenerations]);
    generationLimit = TextAfterFirstComma(values[kGenerations]);
  }
  check(kPageBreak, pageBreakAfterEachGeneration);
  check(kBlankLineBetweenNotes, blankLineBetweenNotes);
  check(kBothSides, printOnBothSides);
  check(kEndOfLine, endOfLineIndividuals);
  check(kPrintControlCodes, includePrintControlCodes);
  check(kTagWithMark, tagWithMark);
  check(kTagWithoutMark, tagWithoutMark);
  if (has(kTagSetting)) {
    const long number = NumberAtStart(values[kTagSetting]);
    // Only the numbers 7 to 9 are taken as a tag setting. Any other value leaves kLeaveAll.
    if (number >= 7 && number <= 9) tagSetting_ = static_cast<TagSettingOption>(number);
  }
  check(kReturnAfterTag, returnAfterEachTag);
  if (has(kTags)) MarkTags(values[kTags]);
  // The first entry is selected whenever the list has any entries. An empty list leaves nothing
  // selected.
  if (!tagEntries_.empty()) selectedTag_ = 0;

  // The enabling flags are set from the values just loaded, so the dialog opens with the same
  // dependencies that the clicks apply later.
  enabling_.reportFileName = location_ == LocationOption::kFile;
  enabling_.includePrintControlCodes = location_ == LocationOption::kFile;
  enabling_.printOnBothSides = location_ == LocationOption::kPrinter;
  enabling_.portList = true;
  enabling_.tagsFrame = notes_ == NotesOption::kBoth || notes_ == NotesOption::kInternal;
  enabling_.generationLimit = numberOfGenerations_ == 1;
}

void OutputSelectionModel::LoadLocation(const std::string& value) {
  const long number = NumberAtStart(value);
  // Only 1 or 2 set the location. Any other number keeps the default kFile, but the file name and
  // port are still taken from the fields.
  if (number == 1 || number == 2) location_ = static_cast<LocationOption>(number);
  const ReportLocation fields = ParseReportLocation(value);
  reportFileName = fields.fileName;
  // The port is cleared first, so a port field without a usable number leaves no port selected,
  // not LPT1.
  portIndex.reset();
  // The port is the number in the last character of the third field.
  const int n = LastCharacterNumber(fields.port);
  // "LPT2" gives 2 and so index 1. A number outside 1 to PortNames().size() leaves no selection.
  if (n >= 1 && n <= static_cast<int>(PortNames().size())) portIndex = static_cast<size_t>(n - 1);
}

void OutputSelectionModel::MarkTags(const std::string& value) {
  // Each name marks the first unmarked entry of that name; a name that is not
  // in the list is skipped, and so leaves the file at the next save.
  size_t start = 0;
  // The `<=` test also visits the field after a trailing comma. "A,,B" visits "A", "" and "B", and
  // the empty field is skipped.
  while (start <= value.size()) {
    size_t comma = value.find(',', start);
    if (comma == std::string::npos) comma = value.size();
    const std::string name = value.substr(start, comma - start);
    if (!name.empty()) {
      for (std::string& entry : tagEntries_) {
        if (TrimLeft(entry) == name) {
          // Only the first character changes, so the blank at position 1 stays part of the
          // two-character prefix.
          entry[0] = kCheckMark;
          break;
        }
      }
    }
    start = comma + 1;
  }
}

std::vector<std::string> OutputSelectionModel::SectionLines() const {
  const auto check = [](int value) { return std::to_string(value); };
  // The order must match SectionLine. Any location other than kFile is written as 2. The starting
  // page number and line continuation lines are always written with fixed values.
  return {
      "Location=" + std::string(location_ == LocationOption::kFile ? "1" : "2") + "," +
          reportFileName + "," + (portIndex ? PortNames()[*portIndex] : std::string()),
      "Notes=" + std::to_string(static_cast<int>(notes_)),
      "Numbering=" + (numberingIndex ? NumberingNames()[*numberingIndex] : std::string()),
      "ChildPrintingCondensed=" + check(childCondensed),
      "ChildPrintingIndented=" + check(childIndented),
      "NumberofGenerations=" + check(numberOfGenerations_) + "," + generationLimit,
      "PageBreakAfterEachGeneration=" + check(pageBreakAfterEachGeneration),
      "BlankLineBetweenNotes=" + check(blankLineBetweenNotes),
      "PrintonBothSidesofthePaper=" + check(printOnBothSides),
      "EndofLineIndividuals=" + check(endOfLineIndividuals),
      "IncludePrintControlCodes=" + check(includePrintControlCodes),
      "SelectStartingPageNumber=0,",
      "TAGwith!=" + check(tagWithMark),
      "TAGwithout!=" + check(tagWithoutMark),
      "TagSetting=" + std::to_string(static_cast<int>(tagSetting_)),
      "ReturnAfterEachTAG=" + check(returnAfterEachTag),
      "TAGS=" + Join(MarkedTagNames()),
      "LineContinuation=All the Time",
  };
}

void OutputSelectionModel::Save(const fs::path& dir) const {
  RewriteSection(dir, kOutputSection, SectionLines(), ResumeHeaderOf(kOutputSection));
}

void OutputSelectionModel::ClickLocation(LocationOption option) {
  location_ = option;
  // A report file enables its name and the control-code box. A printer enables printing on both
  // sides and the port list.
  const bool file = option == LocationOption::kFile;
  enabling_.reportFileName = file;
  enabling_.includePrintControlCodes = file;
  enabling_.printOnBothSides = !file;
  enabling_.portList = !file;
}

void OutputSelectionModel::ClickNotes(NotesOption option) {
  notes_ = option;
  enabling_.tagsFrame = option == NotesOption::kBoth || option == NotesOption::kInternal;
}

void OutputSelectionModel::SetNumberOfGenerations(int value) {
  numberOfGenerations_ = value;
  enabling_.generationLimit = value == 1;
}

void OutputSelectionModel::SelectTag(std::size_t index) {
  // An index outside the list is ignored and keeps the current selection.
  if (index < tagEntries_.size()) selectedTag_ = index;
}

void OutputSelectionModel::ToggleSelectedTag() {
  // Nothing happens when nothing is selected or the selection lies beyond the list.
  if (!selectedTag_ || *selectedTag_ >= tagEntries_.size()) return;
  std::string& entry = tagEntries_[*selectedTag_];
  if (entry.empty()) return;
  entry[0] = entry[0] == kCheckMark ? ' ' : kCheckMark;
}

void OutputSelectionModel::SelectAllTags() {
  for (std::string& entry : tagEntries_) {
    // The first two characters are replaced whatever they are. The min keeps substr within range
    // for an entry shorter than two characters.
    entry = std::string(kMarkedPrefix) + entry.substr(std::min<size_t>(2, entry.size()));
  }
}

void OutputSelectionModel::DeselectAllTags() {
  for (std::string& entry : tagEntries_) {
    entry = std::string(kUnmarkedPrefix) + entry.substr(std::min<size_t>(2, entry.size()));
  }
}

std::vector<std::string> OutputSelectionModel::MarkedTagNames() const {
  std::vector<std::string> names;
  for (const std::string& entry : tagEntries_) {
    // substr(2) removes the mark and its blank, leaving the tag name.
    if (!entry.empty() && entry[0] == kCheckMark) names.push_back(entry.substr(2));
  }
  return names;
}

AddTagResult OutputSelectionModel::AddTag(const fs::path& dir, std::string_view answer) {
  // The answer is trimmed on both sides, then put in capitals in the code page. "  birt " becomes
  // "BIRT", which gives the line "Tag=BIRT".
  const std::string tag = ToUpperCodePage(TrimLeft(TrimRight(answer)));
  if (tag.empty()) return {};
  const std::string newLine = "Tag=" + tag;

  std::string header(kTagsHeaderLine);
  std::vector<std::string> lines = ReadTagLines(dir, &header);
  size_t position = 0;
  while (position < lines.size() && lines[position] < newLine) ++position;
  // The duplicate test looks only at the sorted place. A duplicate returns before anything is
  // written or changed.
  if (position < lines.size() && lines[position] == newLine) {
    return {AddTagResult::Kind::kDuplicate, position};
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position), newLine);

  // The file is rebuilt with CRLF line ends: the header and then every nonempty line. Empty lines
  // that ReadTagLines skipped are not written back.
  std::string bytes = header + "\r\n";
  for (const std::string& line : lines) bytes += line + "\r\n";
  // An existing file is replaced under its own spelling. Without one, a new file named TAGS.INI is
  // made in `dir`.
  const fs::path target = FindFileNoCase(dir, kTagsFileName).value_or(dir / kTagsFileName);
  // The file is written before the list changes, so a write that throws leaves the model's tag
  // list as it was.
  WriteFileDurably(dir / kTagsCopyName, target, bytes);

  // The file position can exceed the list's length when the file has more lines than the list has
  // entries. It is clamped to the end of the list.
  const size_t at = std::min(position, tagEntries_.size());
  tagEntries_.insert(tagEntries_.begin() + static_cast<std::ptrdiff_t>(at),
                     std::string(kUnmarkedPrefix) + tag);
  selectedTag_ = at;
  return {AddTagResult::Kind::kAdded, at};
}

std::string OutputSelectionModel::FormatLine() const {
  // The first argument is true for any location other than a report file.
  return kindrex::FormatLine(location_ != LocationOption::kFile, reportFileName);
}

}  // namespace kindrex::ui
