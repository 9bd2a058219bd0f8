// The settings file KINDREX.INI: loading it whole, looking keys up in the
// loaded text, reading a section line by line, and rewriting one section.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings/data_folder.h"

namespace kindrex {

inline constexpr std::string_view kSettingsFileName = "KINDREX.INI";
inline constexpr std::string_view kSettingsTempName = "KINDREX.TMP";

// The section headers, in the order in which they stand in the file.
inline constexpr std::string_view kGeneralSection = "[ConfigurationGeneral]";
inline constexpr std::string_view kPrintingSection = "[ConfigurationPrinting]";
inline constexpr std::string_view kPageFormatSection = "[PageFormat]";
inline constexpr std::string_view kOutputSection = "[OutPutSelection]";
inline constexpr std::string_view kPersonSection = "[PersonSelection]";
// Added after the others: a settings file written before may lack it.
inline constexpr std::string_view kPrivacySection = "[Privacy]";
inline constexpr std::string_view kSetPathsSection = "[SetPaths]";

// When an older version's rewrite left only KINDREX.TMP behind (it stopped
// between removing the old file and renaming the new one), the copy is
// complete: give it the name KINDREX.INI. Returns true when it did so.
bool RecoverSettingsFile(const std::filesystem::path& dir);

// Reads KINDREX.INI of `dir` whole (line ends included), after recovering a
// lone KINDREX.TMP. Throws KindrexError when there is no settings file.
std::string LoadSettingsText(const std::filesystem::path& dir);

// The settings file is written with CR LF line ends, but a file edited with
// an ordinary Unix editor holds LF ends, or a mix: every reader of the file
// takes a line end to be LF or CR LF alike.

// The lookup of a key, for every reader of the settings: `key` (written with
// its "=") is found only at the start of a line (the start of the text or
// just after a line end), never inside a value or inside a longer key, so
// that "Location=" never finds "DataFileLocation=" and a title holding
// "Notes=5" never changes the notes. The first line that begins with the key
// wins; sections play no part. The value is the text after the key up to the
// end of its line; empty when no line begins with the key, when the value is
// empty, or when no line end follows it.
std::string GetSetting(std::string_view settingsText, std::string_view key);

// The values of every line that begins with `key`, in the order of the text,
// each read as GetSetting reads the first.
std::vector<std::string> GetEverySetting(std::string_view settingsText, std::string_view key);

// Sets the value of the first line that begins with `key` (found as
// GetSetting finds it) to `value`, keeping that line's own line end; does
// nothing when no line does.
void SetSettingValue(std::string& settingsText, std::string_view key, std::string_view value);

// What a bounded reading does with a value outside its range.
enum class OutOfRange {
  kRefuse,  // throw KindrexError naming the key and its range
  kClamp,   // take the nearer end of the range
};

// The loaded settings of one run. The text never changes while a run reads
// it, so each key's value is searched once and then remembered. Values come
// without control bytes (tab excepted), but for the names of files and folders.
class Settings {
 public:
  Settings() = default;
  explicit Settings(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  // GetSetting on the loaded text.
  const std::string& Get(std::string_view key) const { return Lookup(key).value; }
  // The value read as a number (leading decimal number, rounded; else 0).
  long Number(std::string_view key) const;
  // The flag of a check+text value: the numeric value of its first character.
  long Flag(std::string_view key) const;
  // The text of a check+text value: from its third character on.
  std::string FlagText(std::string_view key) const;
  // The value read as a number that must lie within [min, max]; a value
  // outside is refused or clamped, as `outside` says.
  long BoundedNumber(std::string_view key, long min, long max, OutOfRange outside) const;
  // The same for the number of a check+text value (the text from its third
  // character on, trailing blanks ignored).
  long BoundedFlagNumber(std::string_view key, long min, long max, OutOfRange outside) const;

 private:
  struct Value {
    std::string value;
    long number = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  const Value& Lookup(std::string_view key) const;

  std::string text_;
  mutable std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

// Positional reading of a section, as the dialogs fill their controls.
class SectionReader {
 public:
  // Opens KINDREX.INI of `dir` (after recovering a lone KINDREX.TMP); throws
  // KindrexError when there is no settings file.
  explicit SectionReader(const std::filesystem::path& dir);
  // Reads lines until one equals `header` exactly; false at the end of the file.
  bool FindSection(std::string_view header);
  // The next line without its line end; empty optional at the end of the file.
  std::optional<std::string> NextLine();

 private:
  std::ifstream in_;
};

// The text after the first "=" of a line (empty when it has none).
std::string ValueAfterEquals(std::string_view line);
// The number in the last character of a line (0 when it is not a digit).
int LastCharacterNumber(std::string_view line);

// How a rewrite begins the new file.
enum class RewriteStart {
  kCopyThroughHeader,             // copy the old file through the section header
  kWriteHeaderFirst,              // copy nothing; the header becomes the first line
  kCopyThroughHeaderAndNextLine,  // also keep the line after the header
};

// Changes the settings file of `dir`: `change` gets its whole text and
// returns the new text, which replaces the file. The new file is written to
// a temporary of a name of its own beside KINDREX.INI, flushed, and renamed
// over it, so that there is always a whole KINDREX.INI; and an advisory lock
// on KINDREX.INI is held from the reading to the renaming, so that two
// changes at once (two windows, two programs) are made one after the other
// and neither loses the other's. A lone KINDREX.TMP left by an older version
// is first taken as the settings file. Throws KindrexError when there is no
// settings file; whatever `change` throws leaves the file as it was.
void UpdateSettingsFile(const std::filesystem::path& dir,
                        const std::function<std::string(const std::string&)>& change);

// Writes `text` as the settings file of `dir` unless it has one (even one
// made while this runs); returns whether it did.
bool CreateSettingsFile(const std::filesystem::path& dir, std::string_view text);

// `settingsText` with the lines of `header`'s section replaced by `lines`
// (each without a line end), then an empty line, and the old text again from
// `resumeHeader` on. Without a resume header ([SetPaths]) no empty line is
// written and everything after the section's start is replaced. Throws
// KindrexError when the section header or its resume header is missing (a
// resume header of a section that older files lack falls back on the
// section after it).
std::string WithSectionReplaced(std::string_view settingsText, std::string_view header,
                                const std::vector<std::string>& lines,
                                std::optional<std::string_view> resumeHeader,
                                RewriteStart start = RewriteStart::kCopyThroughHeader);

// WithSectionReplaced on the settings file of `dir`, through
// UpdateSettingsFile; the file is left unchanged when it is refused.
void RewriteSection(const std::filesystem::path& dir, std::string_view header,
                    const std::vector<std::string>& lines,
                    std::optional<std::string_view> resumeHeader,
                    RewriteStart start = RewriteStart::kCopyThroughHeader);

// The lines of `header`'s section in `settingsText` (without their line
// ends), up to the next section header or the end of the text; none when
// the section is missing.
std::optional<std::vector<std::string>> SectionLines(std::string_view settingsText,
                                                     std::string_view header);

// The resume header that follows `header` in the file (none for [SetPaths]).
std::optional<std::string_view> ResumeHeaderOf(std::string_view header);

// Gives a settings file written before `header`'s section existed that
// section, empty, in its place (before the section that follows it); does
// nothing when the file has it. Throws KindrexError when the file, or the
// section that should follow, is missing.
void AddMissingSection(const std::filesystem::path& dir, std::string_view header);

}  // namespace kindrex
