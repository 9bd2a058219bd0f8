// The queue of persons still to be written in a book section (Wtg.Wtg): fixed
// 341-byte records, appended at the end and read one at a time, so that the
// memory of a run does not grow with the number of descendants.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "database/records.h"

namespace kindrex {

inline constexpr std::string_view kWorkFileName = "Wtg.Wtg";
inline constexpr std::size_t kWorkRecordLength = 341;
inline constexpr std::size_t kWorkNumberLength = 79;
inline constexpr std::size_t kWorkAncestorsLength = 255;

struct WorkRecord {
  Rin rin = 0;
  std::string number;     // the system number (stored padded with blanks)
  std::string ancestors;  // the parent's ancestors text (stored padded with blanks)
  std::int16_t generation = 0;
  char skipFlag = 'N';  // 'Y': already described, gets no entry of its own
};

class WorkFile {
 public:
  WorkFile() = default;
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  // Creates the file empty; throws KindrexError when it cannot.
  void Create(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // Writes the record at record count + 1.
  void Append(const WorkRecord& record);
  std::uint32_t Count() const { return count_; }
  // Record `recordNumber` (from 1 to Count()).
  WorkRecord Read(std::uint32_t recordNumber);

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::uint32_t count_ = 0;
};

}  // namespace kindrex
