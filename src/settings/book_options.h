// The options of a book that the settings file keeps as numbers, flags and
// names, read once into types: where the book goes, the numbering system,
// what an entry tells, how notes and tags are written. The book run and the
// dialogs share these types.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace kindrex {

// The option numbers that [OutPutSelection] stores.
enum class LocationOption { kFile = 1, kPrinter = 2 };
enum class NotesOption { kNone = 3, kBoth = 4, kInternal = 5, kExternal = 6 };
enum class TagSettingOption { kRemoveDescription = 7, kRemoveMark = 8, kLeaveAll = 9 };

// The numbering systems, by their names in the settings.
enum class NumberingSystem {
  kRegister,       // "Registered System", "Modified Registered System"
  kHenryModified,  // "Henry, Modified"
  kHenryMormem,    // "Henry, Mormem"
  kStraight,       // "Straight Numbering"
  kRinNumber,      // "RIN Number"
  kIdNumber,       // "ID Number"
  kUnknown,
};
NumberingSystem NumberingSystemNamed(std::string_view name);
// The names the numbering list offers, in its order.
const std::vector<std::string>& NumberingSystemNames();
// The system a book uses when "Numbering=" names none, and its name.
inline constexpr NumberingSystem kFallbackNumbering = NumberingSystem::kRegister;
inline constexpr std::string_view kFallbackNumberingName = "Modified Registered System";
// What to tell the user of the value `value` of "Numbering=" (as it stands
// in the file): nothing when it names a system (trailing blanks ignored);
// otherwise that it names none and which system the book uses instead.
std::optional<std::string> NumberingWarning(std::string_view value);

// The comma-separated fields of "Location=": the kind (1 a report file, any
// other a printer), the report file's name and the printer port.
struct ReportLocation {
  int kind = 0;
  std::string fileName;
  std::string port;
  bool ToFile() const { return kind == static_cast<int>(LocationOption::kFile); }
};
ReportLocation ParseReportLocation(const std::string& value);

// The ranges of the run's numbers: the first page number, and the limit on
// the generations of a book (0 is no limit).
inline constexpr long kMaxPageNumber = 99999;
inline constexpr long kMaxGenerationLimit = 999;

// What the book generator reads of the settings.
struct BookOptions {
  // Throws KindrexError for a number out of its range, naming the key.
  // Settings that are replaced by what the book uses instead are told in
  // `warnings`.
  static BookOptions Read(const Settings& settings);

  // What the run tells the user of the settings it did not take as they are.
  std::vector<std::string> warnings;

  ReportLocation location;

  // Numbering: the name as the settings give it, and the system used (a
  // name of no system gives kFallbackNumbering, with a warning).
  std::string numberingName;
  NumberingSystem numbering = kFallbackNumbering;
  std::string startingNumber = "1";  // the number of the book's first person
  bool generationSeparatorOn = false;
  char generationSeparator = ' ';
  bool numberCentred = false;  // the entry's number centred above it, not at its left

  // The walk and the pages.
  bool endOfLine = false;   // one book per top ancestor of the starting person's line
  int generationLimit = 0;  // 0: every generation
  std::optional<long> firstPageNumber;
  bool pageBreakAfterEachGeneration = false;
  bool includeIntroductory = false;
  std::string title;

  // The words of the book.
  bool spellOutDatePrefix = false;
  bool abbreviatePlaces = false;  // the third and fourth fields of a place, through Location.Ini
  bool capitalizeSurname = false;
  bool abbreviateTitle = false;  // through Title.Ini
  std::string placePreposition;  // "in ", "at " or nothing

  // What an entry tells.
  bool includeRin = false;
  bool includeIdNumber = false;
  bool includeMrin = false;
  bool includeAncestors = false;
  bool dateFirst = false;  // dates before places
  // Blanks to fill in by hand: for events not known; for the title and
  // annotation of a child line; for a parent not known; for a spouse's
  // unknown given names or surname; for the entry's own unknown surname and
  // for the unknown spouse of a child.
  bool blankEvents = false;
  bool blankChildFields = false;
  bool blankParents = false;
  bool blankSpouseNames = false;
  bool blankUnknownPersons = false;

  // Notes and tags.
  NotesOption notes = NotesOption::kNone;
  // How tagged notes are written; none for a number that leaves them as they are.
  std::optional<TagSettingOption> tagSetting;
  bool blankLineBetweenNotes = false;
  bool returnAfterEachTag = false;
  bool tagsWithMark = false;
  bool tagsWithoutMark = false;
  std::vector<std::string> tags;  // the tags chosen, as the notes are searched for them

  bool InternalNotes() const {
    return notes == NotesOption::kBoth || notes == NotesOption::kInternal;
  }
  bool ExternalNotes() const {
    return notes == NotesOption::kBoth || notes == NotesOption::kExternal;
  }
  // Notes as running prose: every tag left as it is, nothing set apart.
  bool PlainNotes() const {
    return tagSetting == TagSettingOption::kLeaveAll && !blankLineBetweenNotes &&
           !returnAfterEachTag;
  }
};

}  // namespace kindrex
