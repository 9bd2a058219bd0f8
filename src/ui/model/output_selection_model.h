// The output selection dialog without its widgets: where the book goes, the
// notes, numbering, children and tag options of [OutPutSelection], the tag
// list of TAGS.INI with its selection marks, and the enabling rules.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/book_options.h"

namespace kindrex::ui {

// The tag list file and the copy that a new tag is written through.
inline constexpr std::string_view kTagsFileName = "TAGS.INI";
inline constexpr std::string_view kTagsCopyName = "Tags.Cpy";
// The header line of a tag list file that "&Add TAG" creates.
inline constexpr std::string_view kTagsHeaderLine = "[Tags]";

// The selection mark of a tag list entry: the check mark (code 251 of the PC
// code page) and a blank, or two blanks.
inline constexpr char kCheckMark = '\xFB';
inline constexpr std::string_view kMarkedPrefix = "\xFB ";
inline constexpr std::string_view kUnmarkedPrefix = "  ";

// The option numbers that the section stores are those of the book's options.
using kindrex::LocationOption;
using kindrex::NotesOption;
using kindrex::TagSettingOption;

// What "&Add TAG" did.
struct AddTagResult {
  enum class Kind { kNothing, kDuplicate, kAdded };
  Kind kind = Kind::kNothing;
  std::size_t position = 0;  // list position of the new entry (kAdded)
};

class OutputSelectionModel {
 public:
  // The fixed entries of the numbering list and of the port list.
  static const std::vector<std::string>& NumberingNames();
  static const std::vector<std::string>& PortNames();
  // The message of a tag that is already in the list.
  static constexpr std::string_view kDuplicateTagMessage = "TAG already exits.  TAG not added.";

  // Fills the lists, reads TAGS.INI of `dir` (a missing or empty file gives
  // an empty tag list) and the section, positionally, then applies the
  // enabling rules. Throws KindrexError when the settings file or its
  // section is missing.
  void Load(const std::filesystem::path& dir);

  // The section's lines in the file's order, as "Select RIN" writes them.
  std::vector<std::string> SectionLines() const;
  // Rewrites [OutPutSelection] of the settings file with SectionLines().
  void Save(const std::filesystem::path& dir) const;

  // Clicks and key presses, each with its enabling rule.
  void ClickLocation(LocationOption option);
  void ClickNotes(NotesOption option);
  // "Number of &Generations" changed to `value` (0, 1 or 2).
  void SetNumberOfGenerations(int value);
  void SetTagSetting(TagSettingOption option) { tagSetting_ = option; }
  // The space bar in the tag list: flips the mark of the selected entry.
  void ToggleSelectedTag();
  void SelectAllTags();
  void DeselectAllTags();
  // "&Add TAG" with the answer of the input box (code page text): an empty
  // answer (blanks only, or a cancelled box) changes nothing; a tag already
  // in TAGS.INI gives kDuplicate; otherwise the line "Tag=" + the answer in
  // capitals goes into TAGS.INI in sorted place (through Tags.Cpy, written
  // completely before it replaces the file; a missing or empty file gets
  // the header line first) and the entry, unmarked, into the list at the
  // same place, where it becomes the selected entry. Throws KindrexError
  // when the file cannot be written.
  AddTagResult AddTag(const std::filesystem::path& dir, std::string_view answer);

  // Control values. Check boxes hold 0 (clear), 1 (checked) or 2 (greyed).
  LocationOption location() const { return location_; }
  // What the book will be made as: the text book for a printer, or the
  // format that the report file's name gives (one short line).
  std::string FormatLine() const;
  NotesOption notes() const { return notes_; }
  TagSettingOption tagSetting() const { return tagSetting_; }
  std::string reportFileName = "Printout.Rpt";
  std::optional<std::size_t> portIndex = 0;   // into PortNames(); none = no selection
  std::optional<std::size_t> numberingIndex;  // into NumberingNames()
  // What to tell the user when "Numbering=" named no system (the list then
  // shows the system that the book uses instead).
  const std::optional<std::string>& numberingProblem() const { return numberingProblem_; }
  int childCondensed = 0;
  int childIndented = 0;
  int numberOfGenerations() const { return numberOfGenerations_; }
  std::string generationLimit = "999";
  int pageBreakAfterEachGeneration = 0;
  int blankLineBetweenNotes = 0;
  int printOnBothSides = 0;
  int endOfLineIndividuals = 0;
  int includePrintControlCodes = 0;
  int tagWithMark = 0;
  int tagWithoutMark = 0;
  int returnAfterEachTag = 0;

  // The tag list: each entry is the two-character mark and the tag name.
  const std::vector<std::string>& tagEntries() const { return tagEntries_; }
  std::optional<std::size_t> selectedTag() const { return selectedTag_; }
  void SelectTag(std::size_t index);
  // The names of the marked entries, in list order.
  std::vector<std::string> MarkedTagNames() const;

  // Enabling of the controls.
  struct Enabling {
    bool reportFileName = true;
    bool includePrintControlCodes = true;
    bool printOnBothSides = false;
    bool portList = true;
    bool tagsFrame = false;
    bool generationLimit = false;
  };
  const Enabling& enabling() const { return enabling_; }

 private:
  void LoadLocation(const std::string& value);
  void MarkTags(const std::string& value);

  LocationOption location_ = LocationOption::kFile;
  NotesOption notes_ = NotesOption::kNone;
  TagSettingOption tagSetting_ = TagSettingOption::kLeaveAll;
  std::optional<std::string> numberingProblem_;
  int numberOfGenerations_ = 0;
  std::vector<std::string> tagEntries_;
  std::optional<std::size_t> selectedTag_;
  Enabling enabling_;
};

}  // namespace kindrex::ui
