// `kindrex setup`: writes the bundled default files into a working folder.
#include "app/setup.h"

#include <string_view>
#include <system_error>

#include "common/error.h"
#include "common/files.h"
#include "data/embedded.h"
#include "database/individual_count.h"
#include "settings/data_folder.h"
#include "settings/settings.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// The bundled files, in the order in which they are written.
constexpr std::string_view kSetupFiles[] = {
    kSettingsFileName, "TAGS.INI",   "Title.Ini",  "Location.Ini",
    "controlp.ini",    "ModReg.Txt", "HenNum.Txt", "MorHen.Txt",
};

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
    const std::string_view bundled = EmbeddedFile(name);
    if (bundled.empty())
      throw KindrexError("The program holds no default " + std::string(name) + ".");
    std::string bytes = ToCrLf(bundled);
    if (name == kSettingsFileName && dataFolder) {
      bytes = WithSelectedDataFolder(
          bytes, {DataFolderText(*dataFolder), true, IndividualCountOf(*dataFolder)});
    }
    // An existing file, even one written by another program at this moment, is kept.
    const bool written = name == kSettingsFileName ? CreateSettingsFile(dir, bytes)
                                                   : WriteFileBeside(dir / std::string(name), bytes,
                                                                     FileWrite::kKeepExisting);
    (written ? result.written : result.kept).emplace_back(name);
  }
  return result;
}

}  // namespace kindrex
