// The queue of persons still to be written in a book section.
#include "generator/work_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "common/text.h"

namespace kindrex {
namespace {
// Text longer than the field is cut at `width`; Read trims trailing blanks, so any trailing blanks
// of the text itself are lost.
void PutPadded(char* out, std::size_t width, const std::string& text) {
  std::memset(out, ' ', width);
  // A field of a fixed width, padded with blanks: no terminating zero.
  std::copy_n(text.data(), std::min(width, text.size()), out);
}
}  // namespace

WorkFile::~WorkFile() { Close(); }

void WorkFile::Create(const std::filesystem::path& path) {
  Close();
  path_ = path;
  file_ = std::fopen(path.c_str(), "w+b");
  if (file_ == nullptr) {
    throw KindrexError("Cannot create the work file " + path.string() + ": " +
                       std::strerror(errno) + ".");
  }
  count_ = 0;
}

void WorkFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void WorkFile::Append(const WorkRecord& record) {
  // Layout: bytes 0–3 the RIN, 4–82 the number (79), 83–337 the ancestors (255), 338–339 the
  // generation, low byte first, and 340 the skip flag.
  char bytes[kWorkRecordLength];
  // The RIN is stored sign-extended to 32 bits, as the 16-bit value it is.
  const std::int32_t rin = static_cast<std::int16_t>(record.rin);
  const auto urin = static_cast<std::uint32_t>(rin);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((urin >> (8 * i)) & 0xFF);
  PutPadded(bytes + 4, kWorkNumberLength, record.number);
  PutPadded(bytes + 83, kWorkAncestorsLength, record.ancestors);
  const auto generation = static_cast<std::uint16_t>(record.generation);
  bytes[338] = static_cast<char>(generation & 0xFF);
  bytes[339] = static_cast<char>(generation >> 8);
  bytes[340] = record.skipFlag;
  // The position comes from count_, not from the end of the file, so a write after a Read still
  // lands after the last record; the seek also allows switching from reading to writing on the
  // same stream.
  if (std::fseek(file_, static_cast<long>(count_) * static_cast<long>(kWorkRecordLength),
                 SEEK_SET) != 0 ||
      std::fwrite(bytes, 1, sizeof bytes, file_) != sizeof bytes) {
    throw KindrexError("Cannot write the work file " + path_.string() + ": " +
                       std::strerror(errno) + ".");
  }
  // Counted only after a successful write, so a failed Append leaves Count() unchanged.
  ++count_;
}

WorkRecord WorkFile::Read(std::uint32_t recordNumber) {
  char bytes[kWorkRecordLength];
  // Record numbers start at 1; 0 or a number past count_ throws before any seek.
  if (recordNumber < 1 || recordNumber > count_ ||
      std::fseek(file_, static_cast<long>(recordNumber - 1) * static_cast<long>(kWorkRecordLength),
                 SEEK_SET) != 0 ||
      std::fread(bytes, 1, sizeof bytes, file_) != sizeof bytes) {
    throw KindrexError("Cannot read record " + std::to_string(recordNumber) + " of the work file " +
                       path_.string() + ".");
  }
  WorkRecord record;
  // Only the low two bytes are read, so the stored sign bytes are ignored: 40 9C gives 40000 back.
  record.rin = static_cast<Rin>(static_cast<unsigned char>(bytes[0]) |
                                (static_cast<unsigned char>(bytes[1]) << 8));
  record.number = TrimRight(std::string_view(bytes + 4, kWorkNumberLength));
  record.ancestors = TrimRight(std::string_view(bytes + 83, kWorkAncestorsLength));
  // Read back as a signed 16-bit value: the bytes FF FF give -1.
  record.generation = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[338]) |
                                                (static_cast<unsigned char>(bytes[339]) << 8));
  record.skipFlag = bytes[340];
  return record;
}

}  // namespace kindrex
