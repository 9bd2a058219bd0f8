// Small file-system helpers shared by the modules.
#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "common/error.h"

namespace kindrex {
namespace fs = std::filesystem;

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

std::optional<fs::path> FindFileNoCase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  fs::path exact = dir / std::string(name);
  if (fs::is_regular_file(exact, ec)) return exact;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualNoCase(it->path().filename().string(), name) && it->is_regular_file(ec)) {
      return it->path();
    }
  }
  return std::nullopt;
}

std::string FolderName(const fs::path& folder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec).lexically_normal();
  if (ec) absolute = folder;
  if (absolute.has_relative_path() && !absolute.has_filename()) absolute = absolute.parent_path();
  return absolute.string();
}

std::string ReadWholeFile(const fs::path& path, std::string_view what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw KindrexError("Cannot open " + std::string(what) + " " + path.string() + ".");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw KindrexError("Cannot read " + std::string(what) + " " + path.string() + ".");
  return bytes.str();
}

namespace {

// Makes a change of name in the folder of `path` durable.
void SyncFolderOf(const fs::path& path) {
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

// Writes `bytes` to the open file `fd` of `temporary`, flushes it to disk
// and closes it. On failure `temporary` is removed and KindrexError thrown.
void WriteAndClose(int fd, const fs::path& temporary, std::string_view bytes) {
  auto fail = [&](const std::string& doing) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    fs::remove(temporary, ec);
    throw KindrexError("Cannot " + doing + ": " + reason + ".");
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write " + temporary.string());
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) fail("flush " + temporary.string());
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail("close " + temporary.string());
}

// Gives the written `temporary` the name `target`, replacing it.
void RenameDurably(const fs::path& temporary, const fs::path& target) {
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::error_code ec;
    fs::remove(temporary, ec);
    throw KindrexError("Cannot replace " + target.string() + ": " + reason + ".");
  }
  SyncFolderOf(target);
}

// Creates a file of a name of its own in `folder`: `prefix` and six letters,
// made as mkstemp makes them, but with `permissions` (less the umask) rather
// than mkstemp's 0600. Returns the open descriptor.
int CreateUniqueFile(const fs::path& folder, const std::string& prefix, mode_t permissions,
                     fs::path& created) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Seeded again in a child process, which would otherwise repeat its parent's names.
  thread_local pid_t seededIn = 0;
  thread_local std::mt19937_64 random;
  if (seededIn != ::getpid()) {
    seededIn = ::getpid();
    random.seed(std::random_device{}() ^ static_cast<std::uint64_t>(seededIn));
  }
  for (int attempt = 0;; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof(kLetters) - 1)];
    created = folder / name;
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt >= 100) {
      const std::string reason = std::strerror(errno);
      throw KindrexError("Cannot create a file in " + folder.string() + ": " + reason + ".");
    }
  }
}

}  // namespace

void WriteFileDurably(const fs::path& temporary, const fs::path& target, std::string_view bytes) {
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    const std::string reason = std::strerror(errno);
    throw KindrexError("Cannot create " + temporary.string() + ": " + reason + ".");
  }
  WriteAndClose(fd, temporary, bytes);
  RenameDurably(temporary, target);
}

bool WriteFileBeside(const fs::path& target, std::string_view bytes, FileWrite mode,
                     std::string_view temporaryPrefix) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix =
      temporaryPrefix.empty() ? target.filename().string() + "." : std::string(temporaryPrefix);
  // A file that is replaced keeps its permissions; a new one gets the usual ones.
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && mode == FileWrite::kKeepExisting) return false;
  const mode_t permissions = exists ? (old.st_mode & 07777) : 0666;
  fs::path temporary;
  const int fd = CreateUniqueFile(folder, prefix, permissions, temporary);
  if (exists) ::fchmod(fd, permissions);  // the umask may have taken some away
  WriteAndClose(fd, temporary, bytes);
  if (mode == FileWrite::kReplace) {
    RenameDurably(temporary, target);
    return true;
  }
  // An existing file is kept: a link fails when the name was taken in the
  // meantime, where a rename would replace it.
  const int linked = ::link(temporary.c_str(), target.c_str());
  const int linkError = errno;
  if (linked != 0 && linkError != EEXIST) {
    // A file system without hard links: the name is taken only when free.
    if (::access(target.c_str(), F_OK) == 0) {
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
    RenameDurably(temporary, target);
    return true;
  }
  std::error_code ec;
  fs::remove(temporary, ec);
  if (linked != 0) return false;
  SyncFolderOf(target);
  return true;
}

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace kindrex
