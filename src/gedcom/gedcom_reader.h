// The line structure of a GEDCOM file: "level [@xref@] TAG [value]" lines,
// read one record at a time (a level-0 line and the lines under it), so that
// a file of any size is never held in memory as a whole.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kindrex {

struct GedcomNode {
  int line = 0;       // line number in the file, from 1
  std::string xref;   // "@I1@" of a record, empty otherwise
  std::string tag;    // upper case as written
  std::string value;  // the raw bytes after the tag ("@@" already made "@")
  std::vector<GedcomNode> children;

  // The first child with `tag`, or nullptr.
  const GedcomNode* Child(std::string_view tag) const;
};

// Where the bytes of a GEDCOM file come from: a file, or bytes in memory.
class GedcomSource {
 public:
  virtual ~GedcomSource() = default;
  // Up to `size` bytes into `buffer`; 0 at the end.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  virtual void Seek(std::uint64_t offset) = 0;
  // The size in bytes, 0 when unknown (a device).
  virtual std::uint64_t Size() const = 0;

  // A source over a file (throws KindrexError when it cannot be opened), or
  // over bytes that must outlive it.
  static std::unique_ptr<GedcomSource> OfFile(const std::filesystem::path& path);
  static std::unique_ptr<GedcomSource> OfBytes(std::string_view bytes);
};

// The longest line read; a longer one means the file is no GEDCOM file.
inline constexpr std::size_t kMostGedcomLineBytes = 1 << 20;

// Reads the records of a GEDCOM file. UTF-16 files (with a byte order mark,
// or recognised by their first "0") are read as UTF-8; a UTF-8 byte order
// mark is skipped. NUL bytes and the other control characters of ASCII (all
// but the tab; line ends end the line) are removed from the lines, and
// counted. Errors are KindrexError naming the line.
class GedcomReader {
 public:
  explicit GedcomReader(GedcomSource& source);

  // What was removed from the lines read so far: how many characters, and
  // the numbers of the first lines that held them.
  struct Removed {
    std::uint64_t count = 0;
    std::vector<int> lines;  // the first three
  };
  const Removed& NulsRemoved() const { return nuls_; }
  const Removed& ControlsRemoved() const { return controls_; }

  // The next record, or nothing at the end of the file.
  std::optional<GedcomNode> NextRecord();
  // Where the record last returned began, to read it again with ReadAt.
  struct Position {
    std::uint64_t offset = 0;
    int line = 0;
  };
  Position RecordPosition() const { return recordPosition_; }
  // The record that begins at `position` (read again from there on).
  GedcomNode ReadAt(Position position);

  bool Utf16() const { return utf16_ != Utf16Order::kNo; }
  bool Utf8Mark() const { return utf8Mark_; }
  // The number of the line read last, from 1.
  int LineNumber() const { return lineNumber_; }
  // The bytes of the file read so far.
  std::uint64_t BytesRead() const { return offset_; }

 private:
  enum class Utf16Order { kNo, kLittle, kBig };
  struct Line {
    int level = 0;
    GedcomNode node;
  };
  void Restart(std::uint64_t offset, int line);
  int NextByte();                         // a byte of the file, -1 at the end
  int NextChar();                         // a byte of the text as UTF-8, -1 at the end
  bool ReadLine(std::string& text);       // false at the end
  int ReadRestOfLine(std::string& text);  // the line end that ended it, -1 at the end
  std::optional<Line> NextLine();         // the next non-empty line, parsed
  [[noreturn]] void Fail(const std::string& why) const;
  // Removes the control characters of ASCII from a line read, counting them.
  void RemoveControls(std::string& text);

  GedcomSource& source_;
  Utf16Order utf16_ = Utf16Order::kNo;
  bool utf8Mark_ = false;
  std::uint64_t start_ = 0;  // where the text begins, after a byte order mark
  std::vector<char> buffer_;
  std::size_t bufferAt_ = 0, bufferEnd_ = 0;
  std::uint64_t offset_ = 0;  // of the next byte of the file
  std::string pendingUtf8_;   // the rest of a UTF-16 character as UTF-8
  int lineNumber_ = 0;
  bool lastWasCr_ = false;
  std::uint64_t lineOffset_ = 0;  // where the line last read began
  Position linePosition_;         // of the line last parsed
  std::optional<Line> pending_;   // a level-0 line read ahead
  Position pendingPosition_;
  Position recordPosition_;
  Removed nuls_, controls_;
};

}  // namespace kindrex
