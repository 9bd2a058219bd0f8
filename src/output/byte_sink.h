// Where the bytes of the book go: a report file, a printer device, a spooler
// command, or the held-back pages of a two-sided print. Bytes pass unchanged.
#pragma once
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kindrex {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Throws KindrexError when the bytes cannot be written.
  virtual void Write(std::string_view bytes) = 0;
  // Flushes and closes; throws KindrexError when that fails. Idempotent.
  virtual void Close() = 0;
  // Gives up the output of a run that failed: closes without keeping a
  // half-written result where that is possible. Never throws.
  virtual void Discard() {
    try {
      Close();
    } catch (...) {
    }
  }
  // Closes the output of a run that was stopped, keeping what was written
  // without making it the finished result; returns the file that holds it
  // when that is not the output's own name. Throws as Close().
  virtual std::optional<std::filesystem::path> KeepPartial() {
    Close();
    return std::nullopt;
  }
};

// A file created (or emptied) for writing. With `viaPartFile` the bytes go to
// the path + ".part" and Close() gives that file its name, so that a run that
// fails never leaves a half-written file under the real name; Discard()
// removes the part file instead, and KeepPartial() keeps it as it is, so
// that a stopped run leaves an earlier finished file alone.
class FileSink : public ByteSink {
 public:
  // Throws KindrexError naming `what` and the path when it cannot be created.
  FileSink(const std::filesystem::path& path, std::string_view what, bool viaPartFile = false);
  ~FileSink() override;
  void Write(std::string_view bytes) override;
  void Close() override;
  void Discard() override;
  std::optional<std::filesystem::path> KeepPartial() override;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path WritePath() const;

  std::filesystem::path path_;
  bool viaPartFile_ = false;
  std::FILE* file_ = nullptr;
};

// A printer port, "LPT1" to "LPT3". The environment variable KINDREX_LPTn may
// name the device or file that stands for it, or, beginning with "|", a
// spooler command that gets the bytes on its standard input (for example
// "|lp -o raw"); without it the port is the device /dev/lp0 to /dev/lp2.
class PrinterSink : public ByteSink {
 public:
  // Throws KindrexError when the port is unknown or cannot be opened.
  explicit PrinterSink(const std::string& port);
  ~PrinterSink() override;
  void Write(std::string_view bytes) override;
  void Close() override;
  // The device, file or command the port stands for.
  const std::string& Target() const { return target_; }
  // The file that KINDREX_LPTn names for `port`; none for a spooler command
  // or the port's own device.
  static std::optional<std::filesystem::path> FileOf(const std::string& port);

 private:
  std::string port_;
  std::string target_;
  std::FILE* file_ = nullptr;
  bool spooler_ = false;
};

}  // namespace kindrex
