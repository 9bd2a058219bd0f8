// Where the bytes of the book go.
#include "output/byte_sink.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "common/error.h"

namespace kindrex {

FileSink::FileSink(const std::filesystem::path& path, std::string_view what, bool viaPartFile)
    : path_(path), viaPartFile_(viaPartFile) {
  file_ = std::fopen(WritePath().c_str(), "wb");
  if (file_ == nullptr) {
    throw KindrexError("Cannot create the " + std::string(what) + " " + path.string() + ": " +
                       std::strerror(errno) + ".");
  }
  static_cast<void>(std::setvbuf(file_, nullptr, _IOFBF, 1 << 16));
}

FileSink::~FileSink() {
  if (file_ == nullptr) return;
  if (viaPartFile_) {
    Discard();
  } else {
    std::fclose(file_);
  }
}

std::filesystem::path FileSink::WritePath() const {
  if (!viaPartFile_) return path_;
  std::filesystem::path part = path_;
  part += ".part";
  return part;
}

void FileSink::Write(std::string_view bytes) {
  if (file_ == nullptr || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw KindrexError("Cannot write " + path_.string() + ": " + std::strerror(errno) + ".");
  }
}

void FileSink::Close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) {
    const std::string reason = std::strerror(errno);
    if (viaPartFile_) std::remove(WritePath().c_str());
    throw KindrexError("Cannot finish writing " + path_.string() + ": " + reason + ".");
  }
  if (viaPartFile_ && std::rename(WritePath().c_str(), path_.c_str()) != 0) {
    throw KindrexError("Cannot name the finished file " + path_.string() + ": " +
                       std::strerror(errno) + ".");
  }
}

std::optional<std::filesystem::path> FileSink::KeepPartial() {
  if (!viaPartFile_) {
    Close();
    return std::nullopt;
  }
  if (file_ != nullptr) {
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) {
      throw KindrexError("Cannot finish writing " + WritePath().string() + ": " +
                         std::strerror(errno) + ".");
    }
  }
  return WritePath();
}

void FileSink::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  std::remove(WritePath().c_str());
}

namespace {

// The value of KINDREX_LPTn for `port`; null when it is not set or empty.
const char* ConfiguredTarget(const std::string& port) {
  const char* configured = std::getenv(("KINDREX_" + port).c_str());
  return configured != nullptr && *configured != '\0' ? configured : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> PrinterSink::FileOf(const std::string& port) {
  const char* configured = ConfiguredTarget(port);
  if (configured == nullptr || *configured == '|') return std::nullopt;
  return std::filesystem::path(configured);
}

PrinterSink::PrinterSink(const std::string& port) : port_(port) {
  if (port != "LPT1" && port != "LPT2" && port != "LPT3") {
    throw KindrexError("Unknown printer port \"" + port + "\"; the ports are LPT1, LPT2 and LPT3.");
  }
  const char* configured = ConfiguredTarget(port);
  if (configured != nullptr) {
    target_ = configured;
  } else {
    target_ = "/dev/lp" + std::string(1, static_cast<char>(port.back() - 1));
  }
  if (target_.front() == '|') {
    spooler_ = true;
    // A spooler that ends early must give an error here, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    file_ = ::popen(target_.c_str() + 1, "w");
  } else if (configured != nullptr) {
    file_ = std::fopen(target_.c_str(), "wb");
  } else {
    // The printer device must exist: a missing one is not created as a file.
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      file_ = ::fdopen(fd, "wb");
      if (file_ == nullptr) ::close(fd);
    }
  }
  if (file_ == nullptr) {
    throw KindrexError("Cannot open the printer port " + port + " (" + target_ +
                       "): " + std::strerror(errno) + ". Set KINDREX_" + port +
                       " to a device, a file, or \"|command\" for a spooler.");
  }
}

PrinterSink::~PrinterSink() {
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
