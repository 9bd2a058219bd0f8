// Where the bytes of the book go.
#include "output/byte_sink.h"

#include <cerrno>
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

void FileSink::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  std::remove(WritePath().c_str());
}

}  // namespace kindrex
