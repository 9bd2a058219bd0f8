// The set paths dialog without its widgets.
#include "ui/model/set_paths_model.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>

#include "common/cp437.h"
#include "common/error.h"
#include "common/text.h"
#include "database/family_database.h"
#include "database/records.h"
#include "settings/settings.h"

namespace kindrex::ui {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDataKey = "DataFileLocation=";
constexpr std::string_view kOutputKey = "OutPutFileLocation=";

// Folders of the system that hold no files of users.
constexpr std::string_view kSkippedFolders[] = {"/proc", "/sys", "/dev"};

size_t Columns(std::string_view utf8) { return DecodeUtf8(utf8).size(); }

std::string WithSlash(std::string text) {
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// One folder's listing: its subfolders (to be searched later) and the
// number of individuals of its Indiv2.Dat, if it has one.
struct Listing {
  std::vector<std::string> subfolders;
  std::optional<long> individuals;
};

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
    if (EqualNoCase(name, kIndividualFile)) {
      if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          (databaseName.empty() || name == kIndividualFile)) {
        databaseName = name;
        listing.individuals = static_cast<long>(info.st_size / kIndividualLength) - 1;
      }
      continue;
    }
    if (name.front() == '.') continue;
    if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    if (info.st_dev != device) continue;
    if (std::find(std::begin(kSkippedFolders), std::end(kSkippedFolders), path) !=
        std::end(kSkippedFolders)) {
      continue;
    }
    listing.subfolders.push_back(name);
  }
  std::sort(listing.subfolders.begin(), listing.subfolders.end());
  return listing;
}

std::string LocationLine(std::string_view folder, bool marked, long count) {
  return std::string(kDataKey) + std::string(folder) + (marked ? "*," : ",") +
         std::to_string(count);
}

}  // namespace

DataFileLocation ParseDataFileLocation(std::string_view value) {
  DataFileLocation location;
  const size_t comma = value.rfind(',');
  std::string_view folder = value.substr(0, comma);
  if (comma != std::string_view::npos) location.count = std::string(value.substr(comma + 1));
  if (!folder.empty() && folder.back() == '*') {
    location.marked = true;
    folder.remove_suffix(1);
  }
  location.folder = std::string(folder);
  return location;
}

std::string MakeListEntry(std::string_view folder, std::string_view count) {
  const size_t folderColumns = Columns(folder);
  const size_t countColumns = Columns(count);
  std::string entry(folder);
  if (countColumns > 0) {
    const size_t countStart = countColumns < kCountLastColumn ? kCountLastColumn - countColumns : 0;
    entry += std::string(folderColumns < countStart ? countStart - folderColumns : 1, ' ');
    entry += count;
  }
  const size_t columns = Columns(entry);
  if (columns < kListEntryWidth) entry += std::string(kListEntryWidth - columns, ' ');
  return entry;
}

ListEntryParts SplitListEntry(std::string_view entry) {
  const std::string text = TrimRight(entry);
  size_t digits = text.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
  size_t start = digits;
  if (start > 0 && text[start - 1] == '-' && digits < text.size()) --start;
  ListEntryParts parts;
  if (digits == text.size() || (start > 0 && text[start - 1] != ' ')) {
    parts.folder = text;  // no count of its own
    return parts;
  }
  parts.folder = TrimRight(std::string_view(text).substr(0, start));
  parts.count = NumberAtStart(std::string_view(text).substr(start));
  return parts;
}

std::string ProgressText(std::string_view folder) {
  std::u32string text = DecodeUtf8(std::string(folder) + " ...");
  text.resize(kProgressWidth, U' ');
  return EncodeUtf8(text);
}

fs::path MountPointOf(const fs::path& path) {
  std::error_code ec;
  fs::path current = fs::weakly_canonical(fs::absolute(path, ec), ec);
  struct stat info {};
  if (::stat(current.c_str(), &info) != 0) return current;
  const dev_t device = info.st_dev;
  while (current.has_relative_path()) {
    const fs::path parent = current.parent_path();
    if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device) break;
    current = parent;
  }
  return current;
}

std::vector<FoundDataFolder> FindDataFolders(
    const fs::path& root, const std::function<void(const std::string&)>& progress) {
  std::vector<FoundDataFolder> found;
  const std::string rootText = WithSlash(root.string());
  struct stat info {};
  if (::stat(rootText.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return found;
  const dev_t device = info.st_dev;

  std::deque<std::string> queue = {rootText};
  while (!queue.empty()) {
    const std::string folder = std::move(queue.front());
    queue.pop_front();
    if (progress) progress(folder);
    Listing listing = ListFolder(folder, device);
    if (listing.individuals && *listing.individuals > 0) {
      found.push_back({folder, *listing.individuals});
    }
    for (const std::string& name : listing.subfolders) queue.push_back(folder + name + "/");
  }
  return found;
}

void SetPathsModel::Load(const fs::path& dir) {
  *this = SetPathsModel();
  SectionReader reader(dir);
  if (!reader.FindSection(kSetPathsSection)) {
    throw KindrexError("The settings file has no section " + std::string(kSetPathsSection) + ".");
  }
  if (std::optional<std::string> line = reader.NextLine()) outputFolder = ValueAfterEquals(*line);
  std::optional<size_t> marked;
  while (std::optional<std::string> line = reader.NextLine()) {
    const std::string value = ValueAfterEquals(*line);
    if (value.empty()) {
      entries_.push_back(std::string(kListEntryWidth, ' '));
      continue;
    }
    const DataFileLocation location = ParseDataFileLocation(value);
    if (location.marked && !marked) marked = entries_.size();
    entries_.push_back(MakeListEntry(location.folder, location.count));
  }
  if (!entries_.empty()) selected_ = marked.value_or(0);
}

void SetPathsModel::Search(const fs::path& dir, const fs::path& root,
                           const std::function<void(const std::string&)>& progress) {
  const std::vector<FoundDataFolder> found = FindDataFolders(root, progress);
  std::vector<std::string> lines;
  for (const FoundDataFolder& folder : found) {
    lines.push_back(LocationLine(folder.folder, false, folder.individuals));
  }
  RewriteSection(dir, kSetPathsSection, lines, std::nullopt,
                 RewriteStart::kCopyThroughHeaderAndNextLine);
  entries_.clear();
  selected_.reset();
  for (const FoundDataFolder& folder : found) {
    entries_.push_back(MakeListEntry(folder.folder, std::to_string(folder.individuals)));
  }
  if (!entries_.empty()) selected_ = 0;
}

void SetPathsModel::Save(const fs::path& dir) const {
  std::vector<std::string> lines = {std::string(kOutputKey) + outputFolder};
  for (size_t i = 0; i < entries_.size(); ++i) {
    const ListEntryParts parts = SplitListEntry(entries_[i]);
    if (parts.folder.empty()) continue;
    lines.push_back(LocationLine(parts.folder, selected_ == i, parts.count));
  }
  RewriteSection(dir, kSetPathsSection, lines, std::nullopt);
}

void SetPathsModel::Select(std::size_t index) {
  if (index < entries_.size()) selected_ = index;
}

}  // namespace kindrex::ui
