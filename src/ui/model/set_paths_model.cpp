// The set paths dialog without its widgets.
#include "ui/model/set_paths_model.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <memory>

#include "common/cp437.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "database/family_database.h"
#include "database/individual_count.h"
#include "database/records.h"
#include "settings/settings.h"

namespace kindrex::ui {
namespace fs = std::filesystem;

namespace {

// Folders of the system that hold no files of users.
constexpr std::string_view kSkippedFolders[] = {"/proc", "/sys", "/dev"};

// Counts code points, so "…" is one column although it takes three bytes.
size_t Columns(std::string_view utf8) { return DecodeUtf8(utf8).size(); }

std::string WithSlash(std::string text) {
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// Lets the unique_ptr close the directory on every return from ListFolder.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// One folder's listing: its subfolders (to be searched later) and the
// number of individuals of its Indiv2.Dat, if it has one.
struct Listing {
  std::vector<std::string> subfolders;
  std::optional<long> individuals;
};

// `folder` must end in "/", because paths are built as folder + name.
Listing ListFolder(const std::string& folder, dev_t device) {
  Listing listing;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return listing;
  std::string databaseName;  // the exact name wins over other letter cases
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    struct stat info {};
    // The database file is handled before the dot and type checks, so it counts whatever its
    // letter case; the exact name replaces a differently cased one met earlier, but not the other
    // way round.
    if (EqualNoCase(name, kIndividualFile)) {
      if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          (databaseName.empty() || name == kIndividualFile)) {
        databaseName = name;
        // The first record is not a person, so a file of 5 whole records gives 4; a partial record
        // is dropped by the division, and a file shorter than one record gives -1.
        listing.individuals = static_cast<long>(info.st_size / kIndividualLength) - 1;
      }
      continue;
    }
    if (name.front() == '.') continue;
    // d_type only sorts out plain non-folders cheaply; DT_UNKNOWN falls through to lstat.
    if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
    // lstat rather than stat, so a symbolic link to a folder is not S_ISDIR and is skipped; this
    // keeps link loops out of the walk.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    if (info.st_dev != device) continue;
    // Compares the whole path, which has no closing slash, so "/proc" matches only as a child of
    // "/".
    if (std::find(std::begin(kSkippedFolders), std::end(kSkippedFolders), path) !=
        std::end(kSkippedFolders)) {
      continue;
    }
    listing.subfolders.push_back(name);
  }
  // Byte order, which gives the name order of the breadth-first walk.
  std::sort(listing.subfolders.begin(), listing.subfolders.end());
  return listing;
}

}  // namespace

std::string MakeListEntry(std::string_view folder, std::string_view count) {
  const size_t countColumns = Columns(count);
  std::string entry;
  // Without a count the folder may take the whole width.
  if (countColumns == 0) {
    entry = ShortenPath(folder, kListEntryWidth);
  } else {
    // The count ends in column 48, with at least one blank before it.
    const size_t countStart = countColumns < kCountLastColumn ? kCountLastColumn - countColumns : 0;
    entry = ShortenPath(folder, countStart > 1 ? countStart - 1 : 1);
    // At least one blank, even when the count is so wide that countStart is 0 or 1.
    entry += std::string(countStart > Columns(entry) ? countStart - Columns(entry) : 1, ' ');
    entry += count;
  }
  const size_t columns = Columns(entry);
  if (columns < kListEntryWidth) entry += std::string(kListEntryWidth - columns, ' ');
  return entry;
}

std::string ShortenPath(std::string_view path, size_t columns) {
  const std::u32string text = DecodeUtf8(path);
  // For "/home/user/docs/family/" in 18 columns: the parts are "", home, user, docs, family and
  // "". The end is "family/" and the head is "/home"; 5+1+2+7 fits, docs does not fit as well, so
  // the result is "/home/…/family/", 15 columns.
  if (text.size() <= columns) return std::string(path);
  static const std::u32string kGap = U"…";
  // The parts between the slashes; a leading slash gives an empty first part.
  std::vector<std::u32string> parts;
  size_t start = 0;
  for (size_t slash = text.find(U'/'); slash != std::u32string::npos;
       slash = text.find(U'/', start)) {
    parts.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
  parts.push_back(text.substr(start));  // empty after a closing slash
  // The end: the last name with its slash, then as many names before it as
  // fit beside the first folder and the gap.
  size_t first = parts.size() - 1;
  // A closing slash leaves an empty last part; stepping back makes the end the last name followed
  // by its slash.
  if (parts[first].empty() && first > 0) --first;
  std::u32string end;
  for (size_t i = first; i < parts.size(); ++i) end += (i > first ? U"/" : U"") + parts[i];
  // For an absolute path the head is "/" plus the first name, because parts[0] is empty; with two
  // parts or fewer there is no head.
  const std::u32string head = parts.size() > 2 ? parts[0] + U"/" + parts[1] : std::u32string();
  std::u32string shortened;
  // The 2 counts the slashes on both sides of the gap; first > 2 makes sure at least one part lies
  // hidden between the head and the end.
  if (!head.empty() && first > 2 && head.size() + kGap.size() + 2 + end.size() <= columns) {
    while (first > 3 &&
           head.size() + kGap.size() + 3 + parts[first - 1].size() + end.size() <= columns) {
      end.insert(0, parts[--first] + U"/");
    }
    shortened = head + U"/" + kGap + U"/" + end;
  } else if (kGap.size() + 1 + end.size() <= columns) {
    shortened = kGap + U"/" + end;
  } else {
    // Not even the last name fits: its end.
    shortened = kGap + text.substr(text.size() - (columns > 0 ? columns - 1 : 0));
    if (columns == 0) shortened.clear();
  }
  return EncodeUtf8(shortened);
}

std::vector<FoundDataFolder> FindDataFolders(const fs::path& root, const SearchProgress& progress) {
  std::vector<FoundDataFolder> found;
  const std::string rootText = WithSlash(root.string());
  struct stat info {};
  // A root that is missing or is not a folder yields nothing, and progress is never called.
  if (::stat(rootText.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return found;
  const dev_t device = info.st_dev;

  // A FIFO queue of folders ending in "/" gives the level-by-level order.
  std::deque<std::string> queue = {rootText};
  while (!queue.empty()) {
    const std::string folder = std::move(queue.front());
    queue.pop_front();
    // Called before the folder is listed; a false return leaves that folder and all queued ones
    // unsearched.
    if (progress && !progress(folder)) break;
    Listing listing = ListFolder(folder, device);
    // Requires a count above 0, so a file with a single record, or a shorter one, is not listed.
    if (listing.individuals && *listing.individuals > 0) {
      found.push_back({folder, *listing.individuals});
    }
    for (const std::string& name : listing.subfolders) queue.push_back(folder + name + "/");
  }
  return found;
}

std::string ResolveFolder(const fs::path& dir, std::string_view typed) {
  std::string text = TrimRight(typed);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  if (text.empty()) return "";
  fs::path path = text;
  if (text == "~" || text.starts_with("~/")) {
    // "~" alone gives the home folder itself, because substr starts at the end of the text.
    path = fs::path(DefaultSearchFolder()) / text.substr(std::min<size_t>(text.size(), 2));
  } else if (path.is_relative()) {
    path = dir / path;
  }
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  // If fs::absolute fails, the joined path is used as is; lexically_normal removes "." and "..",
  // so " fam/../tree " under /data becomes "/data/tree/".
  return WithSlash((ec ? path : absolute).lexically_normal().string());
}

FoundDataFolder CheckDataFolder(const fs::path& dir, std::string_view folder) {
  const std::string shown = ResolveFolder(dir, folder);
  if (shown.empty()) throw KindrexError("Type the folder of a family database first.");
  const fs::path path = shown;
  std::error_code ec;
  // The checks run in order: empty text, missing folder, missing files, no persons; only the first
  // failure is reported.
  if (!fs::is_directory(path, ec)) throw KindrexError("There is no folder " + shown + ".");
  std::vector<std::string> missing;
  for (std::string_view name : {kIndividualFile, kMarriageFile, kNameFile, kNoteFile}) {
    if (!FindFileNoCase(path, name)) missing.push_back(std::string(name));
  }
  constexpr std::string_view kFourFiles = "Indiv2.Dat, Marr2.Dat, Name2.Dat and Notes2.Dat";
  if (missing.size() == 4) {
    throw KindrexError(shown + " holds no family database: none of its four files " +
                       std::string(kFourFiles) + " is there.");
  }
  if (!missing.empty()) {
    std::string list;
    for (size_t i = 0; i < missing.size(); ++i) {
      // Joins the names as "A, B and C"; a single name stands alone.
      list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    }
    throw KindrexError(shown + " holds no whole family database: " + list +
                       (missing.size() == 1 ? " is" : " are") +
                       " missing. A family database is the four files " + std::string(kFourFiles) +
                       ".");
  }
  const long count = IndividualCountOf(path);
  if (count <= 0) throw KindrexError(shown + " holds a family database without persons.");
  return {shown, count};
}

std::string DefaultSearchFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME is treated like an unset one.
  return home != nullptr && *home != '\0' ? WithSlash(home) : "/";
}

void SetPathsModel::Load(const fs::path& dir) {
  *this = SetPathsModel();
  SectionReader reader(dir);
  if (!reader.FindSection(kSetPathsSection)) {
    throw KindrexError("The settings file has no section " + std::string(kSetPathsSection) + ".");
  }
  // The first line after the header is taken as the output folder, whatever its key.
  if (std::optional<std::string> line = reader.NextLine()) outputFolder = ValueAfterEquals(*line);
  std::optional<size_t> marked;
  while (std::optional<std::string> line = reader.NextLine()) {
    const std::string value = ValueAfterEquals(*line);
    if (value.empty()) {
      // A line without a value keeps a blank entry, so the list positions still match the lines;
      // Save leaves it out.
      folders_.push_back({});
      entries_.push_back(std::string(kListEntryWidth, ' '));
      continue;
    }
    DataFileLocation location = DataFileLocation::Parse(value);
    // Only the first marked line is selected. The marks are cleared because selected_ holds the
    // selection and Save writes the mark again.
    if (location.marked && !marked) marked = entries_.size();
    location.marked = false;
    entries_.push_back(MakeListEntry(
        location.folder, location.individuals ? std::to_string(*location.individuals) : ""));
    folders_.push_back(std::move(location));
  }
  // With no entries, nothing stays selected.
  if (!entries_.empty()) selected_ = marked.value_or(0);
}

size_t SetPathsModel::AddFolder(const FoundDataFolder& folder) {
  for (size_t i = 0; i < folders_.size(); ++i) {
    // Compares the exact text, so the same folder written differently counts as new; a listed
    // folder keeps its old count.
    if (folders_[i].folder == folder.folder) return i;
  }
  folders_.push_back({folder.folder, false, folder.individuals});
  entries_.push_back(MakeListEntry(folder.folder, std::to_string(folder.individuals)));
  return folders_.size() - 1;
}

size_t SetPathsModel::Search(const fs::path& root, const SearchProgress& progress) {
  const size_t before = folders_.size();
  for (const FoundDataFolder& folder : FindDataFolders(root, progress)) AddFolder(folder);
  // This gives a selection to a list that was empty before the search.
  if (!selected_ && !entries_.empty()) selected_ = 0;
  // AddFolder skips folders already listed, so this counts only the entries that are new.
  return folders_.size() - before;
}

void SetPathsModel::Save(const fs::path& dir) const {
  std::vector<std::string> lines = {std::string(kOutputFileLocationKey) + outputFolder};
  for (size_t i = 0; i < folders_.size(); ++i) {
    if (folders_[i].folder.empty()) continue;
    DataFileLocation location = folders_[i];
    // If the selection is a blank entry, no line carries the mark.
    location.marked = selected_ == i;
    lines.push_back(location.Line());
  }
  RewriteSection(dir, kSetPathsSection, lines, std::nullopt);
}

void SetPathsModel::Select(size_t index) {
  // An index out of range leaves the selection unchanged.
  if (index < entries_.size()) selected_ = index;
}

}  // namespace kindrex::ui
