// `kindrex setup`: writes the bundled default files into a working folder.
#include "settings/setup.h"

#include <string_view>
#include <system_error>

#include "common/error.h"
#include "common/files.h"
#include "data/embedded.h"
#include "database/records.h"
#include "settings/settings.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// The bundled files, in the order in which they are written.
constexpr std::string_view kSetupFiles[] = {
    kSettingsFileName, "TAGS.INI",   "Title.Ini",  "Location.Ini",
    "controlp.ini",    "ModReg.Txt", "HenNum.Txt", "MorHen.Txt",
};

// The number of individuals of the database in `folder`: the records of
// Indiv2.Dat less the unused first one, 0 when there is no such file.
long IndividualCount(const fs::path& folder) {
  const std::optional<fs::path> indiv = FindFileNoCase(folder, "Indiv2.Dat");
  if (!indiv) return 0;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(*indiv, ec);
  if (ec)
    throw KindrexError("Cannot read the size of " + indiv->string() + ": " + ec.message() + ".");
  const std::uintmax_t records = size / kIndividualLength;
  return records > 0 ? static_cast<long>(records - 1) : 0;
}

// The folder as the settings file records a data folder: absolute, ending in "/".
std::string FolderText(const fs::path& folder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  if (ec) throw KindrexError("Cannot resolve the data folder " + folder.string() + ".");
  std::string text = absolute.lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// The default settings with the given data folder marked as the one in use:
// its line goes right after the "OutPutFileLocation=" line of [SetPaths].
std::string WithDataFolder(std::string settings, const fs::path& folder) {
  const std::string line = "DataFileLocation=" + FolderText(folder) + "*," +
                           std::to_string(IndividualCount(folder)) + "\r\n";
  const size_t section = settings.find(std::string(kSetPathsSection) + "\r\n");
  const size_t key = settings.find("\r\nOutPutFileLocation=", section);
  if (section == std::string::npos || key == std::string::npos) {
    throw KindrexError("The bundled settings file has no OutPutFileLocation= line.");
  }
  const size_t lineEnd = settings.find("\r\n", key + 2);
  if (lineEnd == std::string::npos) {
    settings += "\r\n" + line;
  } else {
    settings.insert(lineEnd + 2, line);
  }
  return settings;
}

bool Occupied(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

SetupResult WriteSetupFiles(const fs::path& dir, const std::optional<fs::path>& dataFolder) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec)
    throw KindrexError("Cannot create the folder " + dir.string() + ": " + ec.message() + ".");
  // A settings file left only as KINDREX.TMP by an interrupted save is the
  // user's, not a missing file.
  RecoverSettingsFile(dir);

  SetupResult result;
  for (std::string_view name : kSetupFiles) {
    const fs::path target = dir / std::string(name);
    if (Occupied(target)) {
      result.kept.emplace_back(name);
      continue;
    }
    const std::string_view bundled = EmbeddedFile(name);
    if (bundled.empty())
      throw KindrexError("The program holds no default " + std::string(name) + ".");
    std::string bytes = ToCrLf(bundled);
    fs::path temporary = dir / (std::string(name) + ".new");
    if (name == kSettingsFileName) {
      if (dataFolder) bytes = WithDataFolder(std::move(bytes), *dataFolder);
      temporary = dir / std::string(kSettingsTempName);
    }
    WriteFileDurably(temporary, target, bytes);
    result.written.emplace_back(name);
  }
  return result;
}

}  // namespace kindrex
