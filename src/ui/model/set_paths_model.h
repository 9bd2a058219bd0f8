// The set paths dialog without its widgets: the output folder and the list of
// data folders of [SetPaths], a folder added by the user after a check of
// its database, the search of a file system for folders that hold a family
// database, and the rewrite of the section.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/data_folder.h"

namespace kindrex::ui {

// A list entry is 52 columns: the folder from column 1 and the number of
// individuals right-aligned to column 48.
inline constexpr std::size_t kListEntryWidth = 52;
inline constexpr std::size_t kCountLastColumn = 48;

// The list entry of a folder and its count: the folder from column 1 (its
// middle shortened, as ShortenPath does, when it would reach the count's
// columns) and the count right-aligned to column 48, 52 columns in all.
// Columns count UTF-8 characters.
std::string MakeListEntry(std::string_view folder, std::string_view count);

// `path` in at most `columns` columns: whole when it fits, otherwise its
// first folder and its end (the folder's own name first of all) with the
// folders between given as "…" ("/home/…/family/").
std::string ShortenPath(std::string_view path, std::size_t columns);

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
// folder searched is given to `progress` first; when it returns false the
// walk stops there. Returns the folders whose Indiv2.Dat (any case) holds
// two records or more, in the order searched.
using SearchProgress = std::function<bool(const std::string& folder)>;
std::vector<FoundDataFolder> FindDataFolders(const std::filesystem::path& root,
                                             const SearchProgress& progress);

// A folder as the user typed it: relative to `dir` when not absolute, "~/"
// being the home folder; absolute and ending in "/" (empty for blanks).
std::string ResolveFolder(const std::filesystem::path& dir, std::string_view typed);

// The family database in the folder `folder` (as ResolveFolder takes it):
// the folder and its number of individuals. Throws KindrexError saying what is wrong when the
// folder is missing, lacks one of the four database files or holds no
// person.
FoundDataFolder CheckDataFolder(const std::filesystem::path& dir, std::string_view folder);

// The folder a search starts from unless the user names another: the home
// folder ($HOME), or "/" without one.
std::string DefaultSearchFolder();

class SetPathsModel {
 public:
  // Reads [SetPaths] of the settings file in `dir`: the output folder and
  // one list entry per "DataFileLocation=" line; the first marked entry is
  // selected (the first entry when none is marked). Throws KindrexError when
  // the settings file or its section is missing.
  void Load(const std::filesystem::path& dir);

  // Adds `folder` (found or typed) at the end of the list, unless it is
  // listed already; returns its position.
  std::size_t AddFolder(const FoundDataFolder& folder);
  // "Perform &Search": FindDataFolders from `root`; the folders found that
  // are not listed yet are added at the end. The listed folders and the
  // selection stay (the first entry is selected when none was). Returns
  // the number of folders added; a search stopped by `progress` adds what
  // it found until then. Nothing is saved.
  std::size_t Search(const std::filesystem::path& root, const SearchProgress& progress);

  // "Ok": the output folder as typed, then one line per list entry, the
  // selected one marked with "*". Entries without a folder are left out.
  void Save(const std::filesystem::path& dir) const;

  std::string outputFolder;
  // The list as shown: one entry per folder (MakeListEntry).
  const std::vector<std::string>& entries() const { return entries_; }
  std::optional<std::size_t> selected() const { return selected_; }
  void Select(std::size_t index);

 private:
  // One per list entry, unmarked; the folder is empty for a line without one.
  std::vector<DataFileLocation> folders_;
  std::vector<std::string> entries_;
  std::optional<std::size_t> selected_;
};

}  // namespace kindrex::ui
