// The private folder of one book run's working files.
#include "generator/working_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "common/error.h"
#include "common/files.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// Opens `folder` without following a link; -1 when it cannot.
int OpenFolder(const fs::path& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool SameFolder(int fd, const fs::path& path) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Clears the working folders in `parent` whose run has ended without
// removing them (their lock is free): their files called `fileNames`, and
// the folder itself when nothing else is in it.
void RemoveAbandonedFolders(const fs::path& parent,
                            const std::vector<std::string_view>& fileNames) {
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsWorkingFolderName(it->path().filename().string())) continue;
    const int fd = OpenFolder(it->path());
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFolder(fd, it->path())) {
      std::error_code ignored;
      for (std::string_view name : fileNames) fs::remove(it->path() / std::string(name), ignored);
      fs::remove(it->path(), ignored);
    }
    ::close(fd);
  }
}

// Makes and locks a new working folder in `parent`; false with errno set
// when `parent` takes none.
bool MakeLockedFolder(const fs::path& parent, fs::path& made, int& lock) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string pattern = (parent / (std::string(kWorkingFolderPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    const int fd = OpenFolder(pattern);
    if (fd < 0) continue;  // removed at once by another run's clean-up
    // Another run that found the folder before it was locked may have removed
    // it; then make another.
    if (::flock(fd, LOCK_EX) == 0 && SameFolder(fd, pattern)) {
      made = pattern;
      lock = fd;
      return true;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return false;
}

}  // namespace

bool IsWorkingFolderName(std::string_view name) {
  return name.size() > kWorkingFolderPrefix.size() && name.starts_with(kWorkingFolderPrefix);
}

WorkingFolder::WorkingFolder(const fs::path& preferred,
                             const std::vector<std::string_view>& fileNames) {
  const fs::path here = preferred.empty() ? fs::path(".") : preferred;
  RemoveAbandonedFolders(here, fileNames);
  if (MakeLockedFolder(here, path_, lock_)) return;
  const std::string reason = std::strerror(errno);
  if (errno != EACCES && errno != EPERM && errno != EROFS) {
    throw KindrexError("Cannot make a working folder for the book in " + FolderName(here) + ": " +
                       reason + ".");
  }
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  if (!ec && MakeLockedFolder(temporary, path_, lock_)) return;
  const std::string otherReason = ec ? ec.message() : std::strerror(errno);
  throw KindrexError("Cannot make a working folder for the book, neither in " + FolderName(here) +
                     " (" + reason + ") nor in the temporary folder " +
                     (ec ? std::string() : FolderName(temporary) + " ") + "(" + otherReason + ").");
}

WorkingFolder::~WorkingFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (lock_ >= 0) ::close(lock_);
}

}  // namespace kindrex
