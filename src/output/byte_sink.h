// Where the bytes of the book go: a report file, a named pipe or a device,
// standard output, a printer device, a spooler command, or the held-back
// pages of a two-sided print. Bytes pass unchanged.
#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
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

// The name that a chain of symbolic links starting at `path` ends at (the
// file itself need not exist); `path` itself when it is no link. Relative
// links count from the folder of the link. Throws KindrexError for a loop.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// The name that keeps the pages of a stopped book written to `book`: ".part"
// goes before the extension, so that the extension stays last and the file
// opens as the finished book would ("Printout.part.Rpt", "Book.part.pdf",
// "Book.part.html"); a name without an extension gains ".part".
std::filesystem::path PartialBookName(const std::filesystem::path& book);

// A file created (or emptied) for writing, such as the held-back pages of a
// two-sided print in the run's working folder.
class FileSink : public ByteSink {
 public:
  // Throws KindrexError naming `what` and the path when it cannot be created.
  FileSink(const std::filesystem::path& path, std::string_view what);
  ~FileSink() override;
  void Write(std::string_view bytes) override;
  void Close() override;
  const std::filesystem::path& Path() const { return path_; }

 protected:
  // Adopts `file`, already open; `name` tells the output in messages ("the
  // report file /home/ann/Book.Rpt").
  FileSink(std::FILE* file, std::filesystem::path path, std::string name);
  bool IsOpen() const { return file_ != nullptr; }
  void Adopt(std::FILE* file) { file_ = file; }
  // Flushes and closes the file; with `durable` the bytes reach the disk
  // first. Throws KindrexError naming the output and the reason.
  void CloseFile(bool durable);
  // Closes the file, ignoring any error.
  void Abandon();
  const std::string& Name() const { return name_; }

 private:
  std::filesystem::path path_;
  std::string name_;
  std::FILE* file_ = nullptr;
};

// The destination of a book, chosen by what `path` is:
// - a regular file, a symbolic link to one, or a new name: the book goes to a
//   temporary of a new, unique name beside the file (beside the link's
//   target, for a link) that takes the file's place when the book is
//   finished. Discard() removes it, so that a failed run leaves nothing; a
//   stopped run keeps its pages under PartialBookName() of the file. The link itself
//   stays, and two runs that write to one file each make a whole book;
// - a named pipe or a character device (/dev/null, a terminal): written
//   directly, as a stream, with nothing to rename or remove afterwards;
// - a folder, a block device or a socket: refused.
class DestinationSink : public FileSink {
 public:
  // Throws KindrexError naming `what` ("report file"), the file and the
  // reason when it cannot be written.
  DestinationSink(const std::filesystem::path& path, std::string_view what);
  // The book on standard output, as a stream.
  static std::unique_ptr<DestinationSink> StandardOutput();
  ~DestinationSink() override;
  void Close() override;
  void Discard() override;
  std::optional<std::filesystem::path> KeepPartial() override;

  // True when the bytes go straight to a pipe, a device or standard output.
  bool Streamed() const { return temporary_.empty(); }
  // The file that receives the book: the end of the chain of links.
  const std::filesystem::path& Target() const { return target_; }
  // The temporary that holds the book until it is finished; empty for a stream.
  const std::filesystem::path& Temporary() const { return temporary_; }

 private:
  DestinationSink(std::FILE* file, std::filesystem::path target, std::string name,
                  std::filesystem::path temporary);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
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
