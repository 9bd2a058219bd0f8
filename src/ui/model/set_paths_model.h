// The set paths dialog without its widgets: the output folder and the list of
// data folders of [SetPaths], the search of a file system for folders that
// hold a family database, and the rewrite of the section.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kindrex::ui {

// A list entry is 52 columns: the folder from column 1 and the number of
// individuals right-aligned to column 48.
inline constexpr std::size_t kListEntryWidth = 52;
inline constexpr std::size_t kCountLastColumn = 48;
// The progress box shows the folder being searched in 47 columns.
inline constexpr std::size_t kProgressWidth = 47;

// A "DataFileLocation=" value: the folder, the selection mark "*" that
// follows it, and the count after the last ",".
struct DataFileLocation {
  std::string folder;
  bool marked = false;
  std::string count;
};
DataFileLocation ParseDataFileLocation(std::string_view value);

// The list entry of a folder and its count. When the folder leaves no room
// before the count's columns, the count follows it after one blank (the
// entry is then longer than 52 columns). Columns count UTF-8 characters.
std::string MakeListEntry(std::string_view folder, std::string_view count);
// A list entry taken apart: the folder is everything before the count (so a
// folder may hold blanks), the count the number at the end (0 when none).
struct ListEntryParts {
  std::string folder;
  long count = 0;
};
ListEntryParts SplitListEntry(std::string_view entry);

// The text of the progress box for `folder`: the folder and " ...", cut or
// padded with blanks to 47 characters.
std::string ProgressText(std::string_view folder);

// The mount point of the file system that holds `path`: its highest
// ancestor on the same device.
std::filesystem::path MountPointOf(const std::filesystem::path& path);

// A folder that holds a family database, ending in "/", and its number of
// individuals (records of Indiv2.Dat less one).
struct FoundDataFolder {
  std::string folder;
  long individuals = 0;
  bool operator==(const FoundDataFolder&) const = default;
};

// Walks the file system of `root` breadth-first from `root` down: each
// folder's subfolders in name order, level by level. Folders whose names
// begin with ".", symbolic links, folders of other file systems and /proc,
// /sys and /dev are left out; unreadable folders are passed over. Each
// folder searched is given to `progress` first. Returns the folders whose
// Indiv2.Dat (any case) holds two records or more, in the order searched.
std::vector<FoundDataFolder> FindDataFolders(
    const std::filesystem::path& root, const std::function<void(const std::string&)>& progress);

class SetPathsModel {
 public:
  // Reads [SetPaths] of the settings file in `dir`: the output folder and
  // one list entry per "DataFileLocation=" line; the first marked entry is
  // selected (the first entry when none is marked). Throws KindrexError when
  // the settings file or its section is missing.
  void Load(const std::filesystem::path& dir);

  // "Perform &Search": FindDataFolders from `root`, then [SetPaths] keeps
  // its "OutPutFileLocation=" line and gets one unmarked line per folder
  // found; the list is rebuilt from them with its first entry selected. The
  // output folder box is neither saved nor changed.
  void Search(const std::filesystem::path& dir, const std::filesystem::path& root,
              const std::function<void(const std::string&)>& progress);

  // "Ok": the output folder as typed, then one line per list entry, the
  // selected one marked with "*". Entries without a folder are left out.
  void Save(const std::filesystem::path& dir) const;

  std::string outputFolder;
  const std::vector<std::string>& entries() const { return entries_; }
  std::optional<std::size_t> selected() const { return selected_; }
  void Select(std::size_t index);

 private:
  std::vector<std::string> entries_;
  std::optional<std::size_t> selected_;
};

}  // namespace kindrex::ui
