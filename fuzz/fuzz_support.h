// What the fuzz targets share: a scratch folder for the life of the process,
// files and a book's settings written into it, and a book run whose refusals
// are ordinary outcomes.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/setup.h"
#include "common/error.h"
#include "common/files.h"
#include "common/run_status.h"
#include "generator/book_run.h"
#include "settings/settings.h"

namespace kindrex::fuzz {

// A folder of its own under the temporary folder, removed when the process
// ends normally. Printer ports never reach a device or a command here.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    ::unsetenv("KINDREX_LPT1");
    ::unsetenv("KINDREX_LPT2");
    ::unsetenv("KINDREX_LPT3");
    std::string pattern = (std::filesystem::temp_directory_path() / "kindrex-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    static const std::string removed = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed, ec);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder `name` of the scratch folder with the default settings and lists,
// `values` set in the settings, and its subfolder "family" marked as the
// data folder.
inline std::filesystem::path BookFolder(
    std::string_view name,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  const std::filesystem::path folder = ScratchFolder() / std::string(name);
  std::filesystem::create_directories(folder);
  WriteSetupFiles(folder, std::nullopt);
  std::string text = ReadWholeFile(folder / "KINDREX.INI", "settings");
  for (const auto& [key, value] : values) SetSettingValue(text, key, value);
  text += "DataFileLocation=family/*,1\r\n";
  WriteFile(folder / "KINDREX.INI", text);
  return folder;
}

// A whole book from the settings and database of `dir`. A run that is
// refused with a message is an ordinary outcome; anything else (a crash, a
// sanitizer report, an exception of another kind) is a finding.
inline void RunBook(const std::filesystem::path& dir) {
  SilentStatus status;
  BookRun run(dir, status, [] { return true; });
  try {
    run.GenerateBook();
  } catch (const KindrexError&) {
  }
}

}  // namespace kindrex::fuzz
