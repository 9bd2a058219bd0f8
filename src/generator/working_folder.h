// The private folder of one book run's working files (the work file, the
// name-index store, the list of starting persons, the back pages and the
// index lines), so that two runs never share one: two `kindrex book` in one
// folder, or a book from the windows beside one from the command line.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

namespace kindrex {

// The beginning of the name of every working folder: kindrex-run-XXXXXX.
inline constexpr std::string_view kWorkingFolderPrefix = "kindrex-run-";

class WorkingFolder {
 public:
  // Makes a new folder of a unique name, readable by its owner alone, in
  // `preferred`, or in the system's temporary folder (TMPDIR) when
  // `preferred` takes no new folder (read only, or not ours to write).
  // Working folders that runs ended by force (kill -9, a crash) left there
  // are cleared first: their files called `fileNames` are removed, and the
  // folder too when nothing else is in it; a running run's folder is locked
  // and stays. Throws KindrexError when no folder can be made.
  WorkingFolder(const std::filesystem::path& preferred,
                const std::vector<std::string_view>& fileNames);
  // Removes the folder with everything in it.
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

 private:
  std::filesystem::path path_;
  int lock_ = -1;  // the folder, locked while the run lives
};

// Whether a folder of this name is a run's working folder.
bool IsWorkingFolderName(std::string_view name);

}  // namespace kindrex
