// `kindrex setup`: writes the bundled default files into a working folder.
#include "settings/setup.h"

#include <string_view>
#include <system_error>

#include "common/error.h"
#include "common/files.h"
#include "data/embedded.h"
#include "settings/settings.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// The bundled files, in the order in which they are written.
constexpr std::string_view kSetupFiles[] = {
    kSettingsFileName, "TAGS.INI",   "Title.Ini",  "Location.Ini",
    "controlp.ini",    "ModReg.Txt", "HenNum.Txt", "MorHen.Txt",
};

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
      if (dataFolder) {
        bytes = WithSelectedDataFolder(
            bytes, {DataFolderText(*dataFolder), true, IndividualCountOf(*dataFolder)});
      }
      temporary = dir / std::string(kSettingsTempName);
    }
    WriteFileDurably(temporary, target, bytes);
    result.written.emplace_back(name);
  }
  return result;
}

}  // namespace kindrex
