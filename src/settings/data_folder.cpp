// The data folder lines of [SetPaths].
#include "settings/data_folder.h"

#include <limits>
#include <system_error>

#include "common/error.h"
#include "common/files.h"
#include "settings/settings.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// The count of a data folder line: a decimal number, with blanks around it
// and perhaps a minus sign; a number too long for a long is taken as the
// largest. None when `text` is not such a number (or is empty).
std::optional<long> CountOf(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long count = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    if (count > (std::numeric_limits<long>::max() - digit) / 10) {
      count = std::numeric_limits<long>::max();
    } else {
      count = count * 10 + digit;
    }
  }
  return negative ? -count : count;
}

std::string SelectIn(std::string_view settingsText, DataFileLocation location,
                     std::string_view fileName) {
  const std::optional<std::vector<std::string>> section =
      SectionLines(settingsText, kSetPathsSection);
  if (!section) {
    throw KindrexError("The settings file " +
                       (fileName.empty() ? "" : std::string(fileName) + " ") + "has no " +
                       std::string(kSetPathsSection) + " section to select the data folder in.");
  }
  std::vector<std::string> lines;
  size_t next = 0;
  if (!section->empty() && (*section)[0].starts_with(kOutputFileLocationKey)) {
    lines.push_back((*section)[next++]);
  } else {
    lines.emplace_back(kOutputFileLocationKey);
  }
  for (; next < section->size(); ++next) {
    const std::string_view line = (*section)[next];
    if (!line.starts_with(kDataFileLocationKey)) continue;
    DataFileLocation other = DataFileLocation::Parse(line.substr(kDataFileLocationKey.size()));
    if (other.folder == location.folder) continue;
    other.marked = false;
    lines.push_back(other.Line());
  }
  location.marked = true;
  lines.push_back(location.Line());
  return WithSectionReplaced(settingsText, kSetPathsSection, lines, std::nullopt);
}

}  // namespace

DataFileLocation DataFileLocation::Parse(std::string_view value) {
  DataFileLocation location;
  std::string_view rest = value;
  const size_t comma = rest.rfind(',');
  // What follows the last "," is the count unless it holds a folder
  // separator: then the "," is part of a folder name and the line (of an
  // old file) has no count.
  if (comma != std::string_view::npos &&
      rest.find_first_of("/\\", comma) == std::string_view::npos) {
    location.individuals = CountOf(rest.substr(comma + 1));
    rest = rest.substr(0, comma);
  }
  if (!rest.empty() && rest.back() == '*') {
    location.marked = true;
    rest.remove_suffix(1);
  }
  location.folder = std::string(rest);
  return location;
}

std::string DataFileLocation::Text() const {
  if (folder.find_first_of("\r\n") != std::string::npos) {
    throw KindrexError("The folder name \"" + folder +
                       "\" holds a line end, which a line of the settings file cannot keep. "
                       "Give the folder another name.");
  }
  return folder + (marked ? "*," : ",") + (individuals ? std::to_string(*individuals) : "");
}

DataFolderLines DataFolderLines::Read(std::string_view settingsText) {
  DataFolderLines lines;
  for (const std::string& value : GetEverySetting(settingsText, kDataFileLocationKey)) {
    lines.locations.push_back(DataFileLocation::Parse(value));
    if (lines.locations.back().marked && !lines.selected) {
      lines.selected = lines.locations.size() - 1;
    }
  }
  return lines;
}

std::optional<std::string> MarkedDataFolder(std::string_view settingsText) {
  const DataFolderLines lines = DataFolderLines::Read(settingsText);
  if (const DataFileLocation* selected = lines.Selected()) return selected->folder;
  return std::nullopt;
}

std::optional<fs::path> SelectedDataFolder(const fs::path& dir, std::string_view settingsText) {
  const std::optional<std::string> folder = MarkedDataFolder(settingsText);
  if (!folder) return std::nullopt;
  return dir / *folder;  // an absolute folder stays as it is
}

std::string DataFolderText(const fs::path& folder) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec);
  if (ec) throw KindrexError("Cannot resolve the data folder " + folder.string() + ".");
  std::string text = absolute.lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

std::string WithSelectedDataFolder(std::string_view settingsText, DataFileLocation location) {
  return SelectIn(settingsText, std::move(location), "");
}

void SelectDataFolderInSettings(const fs::path& dir, const DataFileLocation& location) {
  location.Text();  // a folder that no line can hold is refused before the file is touched
  const std::string fileName = (dir / std::string(kSettingsFileName)).string();
  UpdateSettingsFile(dir,
                     [&](const std::string& old) { return SelectIn(old, location, fileName); });
}

}  // namespace kindrex
