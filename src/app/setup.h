// `kindrex setup`: the default settings file and the other files the program
// reads from its working folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kindrex {

struct SetupResult {
  std::vector<std::string> written, kept;
};

// Writes the default settings file, tag list, abbreviation lists, colour file
// and the three introductory texts into `dir` (created when missing), each
// with CR LF line ends; never overwrites an existing file (its name goes to
// `kept`). With a data folder, the settings file gets a marked line
// "DataFileLocation=<absolute folder path ending in '/'>*,<count>" after
// "OutPutFileLocation=", count = records of Indiv2.Dat (found with
// FindFileNoCase, any case) less one, 0 when it has none. Throws KindrexError
// when a file cannot be written.
SetupResult WriteSetupFiles(const std::filesystem::path& dir,
                            const std::optional<std::filesystem::path>& dataFolder);

}  // namespace kindrex
