// Where the bytes of the book go.
#include "output/byte_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>

#include "common/error.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// Gives up a reply to SIGPIPE that would end the program: a reader that goes
// away early (a pager, a spooler) gives an error, so that the run cleans up.
void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

// On failure the descriptor is closed, but errno is restored to fdopen's reason so the caller
// reports that.
std::FILE* Buffered(int fd) {
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return nullptr;
  }
  // A 64 KiB buffer; a failure to set it only leaves the default buffering.
  static_cast<void>(std::setvbuf(file, nullptr, _IOFBF, 1 << 16));
  return file;
}

// Creates a new file `beside` + "." + six letters or digits + ".part", as
// mkstemp does (the name is new, nobody else's file is opened), but with the
// permissions an ordinary new file gets. Returns the descriptor, or -1 with
// errno set.
int CreateUniqueFile(const fs::path& beside, fs::path& created) {
  // The name "book.pdf" gets a temporary such as "book.pdf.Ab3xY9.part" in the same folder, so the
  // later rename stays on one file system.
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i) suffix += kLetters[random() % kLetters.size()];
    fs::path candidate = beside;
    candidate += suffix + ".part";
    // O_EXCL makes the open fail on an existing name instead of opening it. Mode 0666 is reduced
    // by the umask as for any new file.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = candidate;
      return fd;
    }
    // Only a name clash is retried. Any other error, such as a missing folder, ends the search
    // with errno kept.
    if (errno != EEXIST) return -1;
  }
  // After 100 clashes the search stops and reports EEXIST.
  errno = EEXIST;
  return -1;
}

// Makes the rename of a finished file last, as far as the folder allows.
void SyncFolderOf(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened, or an fsync that fails, only leaves the rename less lasting;
  // neither is reported.
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

fs::path FollowLinks(const fs::path& path) {
  fs::path current = path;
  // As the system does, give up after 40 links.
  for (int hops = 0; hops <= 40; ++hops) {
    std::error_code ec;
    // A path that does not exist, or a link that cannot be read, is returned as it stands, and the
    // caller's stat reports it.
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current;
    const fs::path link = fs::read_symlink(current, ec);
    if (ec) return current;
    current = link.is_absolute() ? link : (current.parent_path() / link).lexically_normal();
  }
  throw KindrexError("Cannot follow the symbolic link " + path.string() + ": " + Reason(ELOOP) +
                     ".");
}

FileSink::FileSink(const fs::path& path, std::string_view what)
    : path_(path), name_("the " + std::string(what) + " " + path.string()) {
  // Mode "wb" creates the file or empties an existing one.
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    throw KindrexError("Cannot create " + name_ + ": " + Reason(errno) + ".");
  }
  static_cast<void>(std::setvbuf(file_, nullptr, _IOFBF, 1 << 16));
}

FileSink::FileSink(std::FILE* file, fs::path path, std::string name)
    : path_(std::move(path)), name_(std::move(name)), file_(file) {}

FileSink::~FileSink() { Abandon(); }

void FileSink::Write(std::string_view bytes) {
  // Writes to a closed sink are dropped silently, as are empty writes.
  if (file_ == nullptr || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw KindrexError("Cannot write " + name_ + ": " + Reason(errno) + ".");
  }
}

void FileSink::Close() { CloseFile(false); }

void FileSink::CloseFile(bool durable) {
  if (file_ == nullptr) return;
  // file_ is cleared before anything can fail, so after a throw the sink counts as closed and
  // Abandon will not close the same stream twice.
  std::FILE* file = file_;
  file_ = nullptr;
  int error = 0;
  // The first error is the one reported: flush, then the optional fsync, then fclose, which still
  // runs after an earlier failure.
  if (std::fflush(file) != 0) error = errno;
  if (error == 0 && durable && ::fsync(::fileno(file)) != 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error != 0) throw KindrexError("Cannot finish writing " + name_ + ": " + Reason(error) + ".");
}

void FileSink::Abandon() {
  // Closing here reports nothing; bytes that could not be written are lost.
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

DestinationSink::DestinationSink(std::FILE* file, fs::path target, std::string name,
                                 fs::path temporary)
    : FileSink(file, target, std::move(name)),
      target_(std::move(target)),
      temporary_(std::move(temporary)) {}

DestinationSink::DestinationSink(const fs::path& path, std::string_view what)
    : FileSink(nullptr, path, "the " + std::string(what) + " " + path.string()) {
  // The lambda returns the error rather than throwing it, so each use spells out `throw`.
  auto refuse = [&](const std::string& reason) -> KindrexError {
    return KindrexError("Cannot write the " + std::string(what) + " " + path.string() + ": " +
                        reason + ".");
  };
  // Links are followed so that the rename below replaces the file a link points to, not the link.
  target_ = FollowLinks(path);
  struct stat status {};
  std::optional<mode_t> replacedMode;
  if (::stat(target_.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw refuse("that is a folder; name a file in it");
    // A pipe or character device is written in place with no temporary. O_NOCTTY keeps a terminal
    // from becoming the controlling terminal.
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
      const int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      std::FILE* file = fd < 0 ? nullptr : Buffered(fd);
      if (file == nullptr) throw refuse(Reason(errno));
      IgnoreBrokenPipes();
      Adopt(file);
      return;
    }
    if (!S_ISREG(status.st_mode)) {
      throw refuse("that is neither a file nor a pipe nor a character device");
    }
    // The finished book takes the place of the file: only where the file
    // itself may be written, and with the file's own permissions.
    if (::access(target_.c_str(), W_OK) != 0) throw refuse(Reason(errno));
    // Only the permission bits are copied onto the temporary, so the finished book keeps the
    // replaced file's access rights.
    replacedMode = status.st_mode & 0777;
  } else if (errno != ENOENT) {
    throw refuse(Reason(errno));
  }
  const int fd = CreateUniqueFile(target_, temporary_);
  if (fd < 0) {
    const int error = errno;
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    std::error_code ec;
    // ENOENT, or ENOTDIR where the parent is no folder, is told as a missing folder rather than as
    // the bare system message.
    if (error == ENOENT || (error == ENOTDIR && !fs::is_directory(folder, ec))) {
      throw refuse("the folder " + folder.string() + " does not exist");
    }
    throw refuse(Reason(error));
  }
  if (replacedMode) static_cast<void>(::fchmod(fd, *replacedMode));
  std::FILE* file = Buffered(fd);
  if (file == nullptr) {
    const int error = errno;
    // Once the temporary exists, every failure removes it before throwing.
    std::remove(temporary_.c_str());
    throw refuse(Reason(error));
  }
  Adopt(file);
}

std::unique_ptr<DestinationSink> DestinationSink::StandardOutput() {
  // A descriptor of its own, so that closing the book leaves the program's
  // standard output open.
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  std::FILE* file = fd < 0 ? nullptr : Buffered(fd);
  if (file == nullptr) {
    throw KindrexError("Cannot write the book to standard output: " + Reason(errno) + ".");
  }
  IgnoreBrokenPipes();
  // The empty temporary path marks a sink that writes straight through, with nothing to rename or
  // remove.
  return std::unique_ptr<DestinationSink>(
      new DestinationSink(file, "/dev/stdout", "the book to standard output", {}));
}

DestinationSink::~DestinationSink() { Discard(); }

void DestinationSink::Close() {
  if (!IsOpen()) return;
  // A streamed sink is flushed and closed, with no fsync and no rename.
  if (Streamed()) {
    CloseFile(false);
    return;
  }
  try {
    // The durable close runs fsync before the rename. Otherwise the name could point at a file
    // whose bytes are not yet on disk.
    CloseFile(true);
  } catch (...) {
    std::remove(temporary_.c_str());
    throw;
  }
  // On POSIX, rename replaces the target in one step, so readers see either the old file or the
  // finished book.
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    std::remove(temporary_.c_str());
    throw KindrexError("Cannot give the finished book its name " + target_.string() + ": " +
                       Reason(error) + ".");
  }
  SyncFolderOf(target_);
}

void DestinationSink::Discard() {
  // Whether there is a temporary to remove must be read before Abandon clears the stream.
  const bool pending = IsOpen() && !Streamed();
  Abandon();
  if (pending) std::remove(temporary_.c_str());
}

fs::path PartialBookName(const fs::path& book) {
  // "book.pdf" gives "book.part.pdf". A name without an extension, such as "book", gives
  // "book.part".
  fs::path partial = book;
  partial.replace_extension();
  partial += ".part";
  partial += book.extension();
  return partial;
}

std::optional<fs::path> DestinationSink::KeepPartial() {
  if (!IsOpen()) return std::nullopt;
  if (Streamed()) {
    CloseFile(false);
    return std::nullopt;
  }
  try {
    // Not durable: the pages kept are only what the book held when the run stopped.
    CloseFile(false);
  } catch (...) {
    std::remove(temporary_.c_str());
    throw;
  }
  const fs::path partial = PartialBookName(target_);
  // Where the pages cannot take that name, they stay in the temporary.
  if (std::rename(temporary_.c_str(), partial.c_str()) != 0) return temporary_;
  return partial;
}

namespace {

// The value of KINDREX_LPTn for `port`; null when it is not set or empty.
const char* ConfiguredTarget(const std::string& port) {
  // For port "LPT2" the variable read is KINDREX_LPT2. An empty value counts as not set.
  const char* configured = std::getenv(("KINDREX_" + port).c_str());
  return configured != nullptr && *configured != '\0' ? configured : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> PrinterSink::FileOf(const std::string& port) {
  const char* configured = ConfiguredTarget(port);
  // A value starting with "|" names a spooler command, which has no file to return.
  if (configured == nullptr || *configured == '|') return std::nullopt;
  return std::filesystem::path(configured);
}

PrinterSink::PrinterSink(const std::string& port) : port_(port) {
  // The port is checked first, so the device name built below always ends in a digit.
  if (port != "LPT1" && port != "LPT2" && port != "LPT3") {
    throw KindrexError("Unknown printer port \"" + port + "\"; the ports are LPT1, LPT2 and LPT3.");
  }
  const char* configured = ConfiguredTarget(port);
  if (configured != nullptr) {
    target_ = configured;
  } else {
    // Without a variable, LPT1, LPT2 and LPT3 map to /dev/lp0, /dev/lp1 and /dev/lp2, since the
    // port's last digit is lowered by one.
    target_ = "/dev/lp" + std::string(1, static_cast<char>(port.back() - 1));
  }
  if (target_.front() == '|') {
    spooler_ = true;
    // A spooler that ends early must give an error here, not end the program.
    IgnoreBrokenPipes();
    // popen runs the command after the "|" through the shell, with the book as its standard input.
    file_ = ::popen(target_.c_str() + 1, "w");
  } else if (configured != nullptr) {
    // A configured path is opened with fopen, so a plain file there is created or emptied.
    file_ = std::fopen(target_.c_str(), "wb");
  } else {
    // The printer device must exist: a missing one is not created as a file.
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      file_ = ::fdopen(fd, "wb");
      if (file_ == nullptr) ::close(fd);
    }
  }
  // errno here is the reason of whichever open failed above.
  if (file_ == nullptr) {
    throw KindrexError("Cannot open the printer port " + port + " (" + target_ +
                       "): " + std::strerror(errno) + ". Set KINDREX_" + port +
                       " to a device, a file, or \"|command\" for a spooler.");
  }
}

PrinterSink::~PrinterSink() {
  // Close can throw on a failed spooler or fclose, and a destructor must not let that out.
  try {
    Close();
  } catch (...) {
  }
}

void PrinterSink::Write(std::string_view bytes) {
  if (file_ == nullptr || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw KindrexError("Cannot write to the printer port " + port_ + " (" + target_ +
                       "): " + std::strerror(errno) + ".");
  }
}

void PrinterSink::Close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  if (spooler_) {
    const int status = ::pclose(file);
    // The spooler counts as failed when it cannot be waited for, was ended by a signal, or exited
    // with a status other than 0.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw KindrexError("The spooler command of " + port_ + " (" + target_.substr(1) +
                         ") failed.");
    }
  } else if (std::fclose(file) != 0) {
    throw KindrexError("Cannot finish printing on " + port_ + " (" + target_ +
                       "): " + std::strerror(errno) + ".");
  }
}

}  // namespace kindrex
