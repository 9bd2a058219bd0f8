// The data folder lines of [SetPaths]: "DataFileLocation=" + the folder of a
// family database + the mark "*" on the line of the database in use + "," +
// its number of individuals. One type reads and writes them for the book,
// the dialogs and the commands, so that all of them open the same database.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kindrex {

inline constexpr std::string_view kDataFileLocationKey = "DataFileLocation=";
inline constexpr std::string_view kOutputFileLocationKey = "OutPutFileLocation=";

// One "DataFileLocation=" value. The value is read from its right end, so
// that a folder name may hold "*", ",", "=", blanks and any letters: the
// count is what follows the last "," (unless that holds a "/" or "\": a
// line of an old file may lack the count, and its folder end in "\" rather
// than "/"), a "*" just before that "," (or at the end of a value without a
// count) is the mark, and everything before is the folder.
struct DataFileLocation {
  std::string folder;
  bool marked = false;
  std::optional<long> individuals;  // none when the line holds no count

  static DataFileLocation Parse(std::string_view value);
  // The value: the folder, "*" when marked, "," and the count (nothing
  // after the "," when there is none), which Parse reads back as it was.
  // Throws KindrexError for a folder whose name holds a line end, which
  // a line of the settings file cannot keep.
  std::string Text() const;
  // The whole line: the key and the value.
  std::string Line() const { return std::string(kDataFileLocationKey) + Text(); }

  bool operator==(const DataFileLocation&) const = default;
};

// Every data folder line of a settings text, in the order of the file (the
// lines that begin with "DataFileLocation=", found as GetSetting finds a
// key), and the one in use: the first marked line.
struct DataFolderLines {
  static DataFolderLines Read(std::string_view settingsText);

  std::vector<DataFileLocation> locations;
  std::optional<std::size_t> selected;

  const DataFileLocation* Selected() const { return selected ? &locations[*selected] : nullptr; }
};

// The folder of the data folder line in use (as the line writes it); none
// when no line is marked.
std::optional<std::string> MarkedDataFolder(std::string_view settingsText);

// The data folder that the settings text of the folder `dir` selects, as a
// path: a relative folder is taken from `dir`. None when no line is marked.
std::optional<std::filesystem::path> SelectedDataFolder(const std::filesystem::path& dir,
                                                        std::string_view settingsText);

// The folder as a data folder line records it: absolute, ending in "/".
std::string DataFolderText(const std::filesystem::path& folder);

// `settingsText` with `location` as the data folder in use: its line, marked,
// after the other data folder lines of [SetPaths], which stay listed but
// unmarked (a line of the same folder goes); the "OutPutFileLocation=" line
// stays. Throws KindrexError when the text has no [SetPaths] section.
std::string WithSelectedDataFolder(std::string_view settingsText, DataFileLocation location);

// The same on the settings file of `dir`, through its safe rewrite.
void SelectDataFolderInSettings(const std::filesystem::path& dir, const DataFileLocation& location);

}  // namespace kindrex
