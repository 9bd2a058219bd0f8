// The line structure of a GEDCOM file, read one record at a time.
#include "gedcom/gedcom_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/cp437.h"
#include "common/error.h"
#include "gedcom/gedcom_text.h"

namespace kindrex {
namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

// Reads a file opened in binary mode; the opening failure is reported with the system's reason,
// and no object exists then.
class FileSource : public GedcomSource {
 public:
  explicit FileSource(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (file_ == nullptr) {
      throw KindrexError("Cannot open the GEDCOM file " + path.string() + ": " +
                         std::strerror(errno) + ".");
    }
    std::error_code ec;
    // Size stays 0 for anything that is not a regular file, or when its size cannot be read.
    if (std::filesystem::is_regular_file(path, ec)) size_ = std::filesystem::file_size(path, ec);
    if (ec) size_ = 0;
  }
  ~FileSource() override { std::fclose(file_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    // Fewer bytes than asked come back only at the end of the file or on a read error; 0 tells
    // NextByte and ReadRestOfLine that the input has ended.
    return std::fread(buffer, 1, size, file_);
  }
  void Seek(std::uint64_t offset) override {
    // fseeko takes an off_t rather than a long, so the offset is not bounded by the range of long.
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
      throw KindrexError("Cannot read the GEDCOM file again: " + std::string(std::strerror(errno)));
    }
  }
  std::uint64_t Size() const override { return size_; }

 private:
  std::FILE* file_;
  std::uint64_t size_ = 0;
};

// Reads from a view of bytes it does not own: the bytes must outlive the source.
class BytesSource : public GedcomSource {
 public:
  explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // at_ never passes the end because Seek clamps it, so the subtraction cannot wrap; at the end
    // this returns 0.
    const std::size_t n = std::min(size, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  void Seek(std::uint64_t offset) override {
    // An offset past the end is clamped to the end, so the next Read returns 0.
    at_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
  }
  std::uint64_t Size() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The start of a line for a message (the command shows messages with their
// control bytes escaped).
std::string Quoted(std::string_view line) {
  // At most the first 40 bytes are shown; a 50-byte line gives those 40 bytes followed by ...".
  return "\"" + std::string(line.substr(0, 40)) + (line.size() > 40 ? "...\"" : "\"");
}

}  // namespace

std::unique_ptr<GedcomSource> GedcomSource::OfFile(const std::filesystem::path& path) {
  return std::make_unique<FileSource>(path);
}

std::unique_ptr<GedcomSource> GedcomSource::OfBytes(std::string_view bytes) {
  return std::make_unique<BytesSource>(bytes);
}

// Searches direct children only, returning the first with the tag, or null when none has it.
const GedcomNode* GedcomNode::Child(std::string_view wanted) const {
  for (const GedcomNode& child : children) {
    if (child.tag == wanted) return &child;
  }
  return nullptr;
}

GedcomReader::GedcomReader(GedcomSource& source) : source_(source), buffer_(kBufferBytes) {
  // The first three bytes decide the encoding: a UTF-16 or UTF-8 mark is skipped by start_, and a
  // mark-less UTF-16 file is recognised from its opening "0".
  unsigned char head[3] = {0, 0, 0};
  source_.Seek(0);
  const std::size_t n = source_.Read(reinterpret_cast<char*>(head), 3);
  if (n >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
    utf16_ = Utf16Order::kLittle;
    start_ = 2;
  } else if (n >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
    utf16_ = Utf16Order::kBig;
    start_ = 2;
  } else if (n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    utf8Mark_ = true;
    start_ = 3;
  } else if (n >= 2 && head[0] == '0' && head[1] == 0) {
    // The second byte is zero because "0 HEAD" in little-endian UTF-16 is '0' followed by 0x00.
    utf16_ = Utf16Order::kLittle;  // UTF-16 without its mark: "0" then a zero byte
  } else if (n >= 2 && head[0] == 0 && head[1] == '0') {
    utf16_ = Utf16Order::kBig;
  }
  Restart(start_, 0);
}

// Drops the buffer, any half-sent UTF-8 character and the read-ahead line, so reading resumes
// exactly at `offset`; `line` is the number of the line before it.
void GedcomReader::Restart(std::uint64_t offset, int line) {
  source_.Seek(offset);
  offset_ = offset;
  bufferAt_ = bufferEnd_ = 0;
  pendingUtf8_.clear();
  lineNumber_ = line;
  // Cleared so that an LF at the new offset is not taken as the second half of a CR LF.
  lastWasCr_ = false;
  pending_.reset();
}

int GedcomReader::NextByte() {
  if (bufferAt_ == bufferEnd_) {
    bufferEnd_ = source_.Read(buffer_.data(), buffer_.size());
    bufferAt_ = 0;
    if (bufferEnd_ == 0) return -1;
  }
  // offset_ counts bytes taken from the source, so it stays the file offset of the next byte.
  ++offset_;
  return static_cast<unsigned char>(buffer_[bufferAt_++]);
}

int GedcomReader::NextChar() {
  if (!pendingUtf8_.empty()) {
    const int c = static_cast<unsigned char>(pendingUtf8_.front());
    pendingUtf8_.erase(0, 1);
    return c;
  }
  // For UTF-16, one unit or surrogate pair is decoded and handed out as UTF-8, one byte per call,
  // with the rest kept in pendingUtf8_.
  if (utf16_ == Utf16Order::kNo) return NextByte();
  auto unit = [this]() -> long {
    const int a = NextByte();
    if (a < 0) return -1;
    const int b = NextByte();
    if (b < 0) return -1;  // an odd last byte is no character
    return utf16_ == Utf16Order::kLittle ? a | (b << 8) : (a << 8) | b;
  };
  const long first = unit();
  if (first < 0) return -1;
  char32_t c = static_cast<char32_t>(first);
  if (c >= 0xD800 && c < 0xDC00) {
    const long second = unit();
    // A high then a low surrogate combine, e.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    c = second >= 0xDC00 && second < 0xE000
            ? 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(second) - 0xDC00)
            : U'\uFFFD';
  } else if (c >= 0xDC00 && c < 0xE000) {
    // A low surrogate with no high one before it becomes U+FFFD.
    c = U'\uFFFD';
  }
  if (c < 0x80) return static_cast<int>(c);
  pendingUtf8_ = EncodeUtf8(std::u32string_view(&c, 1));
  const int lead = static_cast<unsigned char>(pendingUtf8_.front());
  pendingUtf8_.erase(0, 1);
  return lead;
}

// Appends up to the end of the line and returns the CR or LF that ended it (consumed, not
// appended), or -1 at the end of input.
int GedcomReader::ReadRestOfLine(std::string& text) {
  auto keep = [&](std::size_t more) {
    // The limit counts bytes already in `text`, so the first byte passed to ReadLine counts too.
    if (text.size() + more > kMostGedcomLineBytes) {
      Fail("the line is longer than " + std::to_string(kMostGedcomLineBytes) +
           " bytes: this is not a GEDCOM file");
    }
  };
  // UTF-16 goes character by character, since a line break there is a two-byte unit.
  if (utf16_ != Utf16Order::kNo) {
    int c = NextChar();
    for (; c >= 0 && c != '\r' && c != '\n'; c = NextChar()) {
      keep(1);
      text += static_cast<char>(c);
    }
    return c;
  }
  // Single bytes: whole runs of the buffer at once.
  for (;;) {
    if (bufferAt_ == bufferEnd_) {
      bufferEnd_ = source_.Read(buffer_.data(), buffer_.size());
      bufferAt_ = 0;
      if (bufferEnd_ == 0) return -1;
    }
    const char* begin = buffer_.data() + bufferAt_;
    const char* end = buffer_.data() + bufferEnd_;
    const char* stop = begin;
    while (stop != end && *stop != '\r' && *stop != '\n') ++stop;
    // The run up to the next CR or LF is appended at once, with offset_ kept in step with
    // bufferAt_.
    const auto n = static_cast<std::size_t>(stop - begin);
    keep(n);
    text.append(begin, n);
    bufferAt_ += n;
    offset_ += n;
    // With no line break in the buffer, the loop refills it, so a line split across two reads is
    // joined.
    if (stop != end) {
      ++bufferAt_;
      ++offset_;
      return *stop;
    }
  }
}

bool GedcomReader::ReadLine(std::string& text) {
  text.clear();
  for (;;) {
    // Set on each pass so that a skipped LF does not become the start of the next line; ReadAt
    // returns to this offset.
    lineOffset_ = offset_;
    const int c = NextChar();
    if (c < 0) return false;
    // A CR LF pair ends one line, but CR CR ends two, the second empty.
    if (c == '\n' && lastWasCr_) {  // the LF of a CR LF pair
      lastWasCr_ = false;
      continue;
    }
    // Empty lines are counted too, so numbers in messages match the file.
    ++lineNumber_;
    int end = c;
    // A line break as the first character gives an empty line without reading further.
    if (c != '\r' && c != '\n') {
      text += static_cast<char>(c);
      end = ReadRestOfLine(text);
    }
    lastWasCr_ = end == '\r';
    RemoveControls(text);
    return true;
  }
}

void GedcomReader::RemoveControls(std::string& text) {
  // Bytes below 128 are ASCII in every character set of GEDCOM (and UTF-16
  // arrives here as UTF-8); C1 characters are known only once decoded.
  auto control = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Only bytes below 0x80 are tested, so bytes of UTF-8 sequences and other 8-bit text are never
    // removed.
    return byte < 0x80 && IsControlCharacter(byte);
  };
  // The common case returns without copying.
  if (std::none_of(text.begin(), text.end(), control)) return;
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (!control(c)) {
      kept += c;
      continue;
    }
    Removed& removed = c == '\0' ? nuls_ : controls_;
    ++removed.count;
    if (removed.lines.size() < 3 &&
        (removed.lines.empty() || removed.lines.back() != lineNumber_)) {
      removed.lines.push_back(lineNumber_);
    }
  }
  text = std::move(kept);
}

std::optional<GedcomReader::Line> GedcomReader::NextLine() {
  std::string text;
  while (ReadLine(text)) {
    std::string_view line = text;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // Lines blank or holding only spaces and tabs are skipped.
    if (line.empty()) continue;

    Line parsed;
    size_t at = 0;
    // The level is read from its digits; "12 NAME" gives 12, and a third digit is refused below.
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
      if (at < 3) parsed.level = parsed.level * 10 + (line[at] - '0');
      ++at;
    }
    if (at == 0) Fail("a GEDCOM line begins with its level number: " + Quoted(line));
    if (at > 2) {
      Fail("the level " + std::string(line.substr(0, std::min<size_t>(at, 12))) +
           " is too deep (levels go up to 99)");
    }
    if (at >= line.size() || line[at] != ' ') {
      Fail("the level number must be followed by a blank: " + Quoted(line));
    }
    while (at < line.size() && line[at] == ' ') ++at;

    GedcomNode& node = parsed.node;
    node.line = lineNumber_;
    // The cross-reference keeps both @ signs, e.g. "@I1@".
    if (at < line.size() && line[at] == '@') {
      const size_t close = line.find('@', at + 1);
      if (close == std::string_view::npos) Fail("a cross-reference is not closed with \"@\"");
      node.xref = std::string(line.substr(at, close - at + 1));
      at = close + 1;
      while (at < line.size() && line[at] == ' ') ++at;
    }
    // The tag runs to the next blank or to the end of the line.
    const size_t tagEnd = std::min(line.find(' ', at), line.size());
    node.tag = std::string(line.substr(at, tagEnd - at));
    if (node.tag.empty()) Fail("the line has no tag");
    // The value is everything after the one blank that follows the tag, further blanks included.
    if (tagEnd < line.size()) {
      const std::string_view value = line.substr(tagEnd + 1);
      node.value.reserve(value.size());
      for (size_t i = 0; i < value.size(); ++i) {
        node.value += value[i];
        // "@@" is read as one "@": "a@@b" becomes "a@b".
        if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
      }
    }
    // Remembered so NextRecord can note where each record starts.
    linePosition_ = {lineOffset_, lineNumber_};
    return parsed;
  }
  return std::nullopt;
}

std::optional<GedcomNode> GedcomReader::NextRecord() {
  std::optional<Line> first;
  // The level 0 line read ahead by the previous call starts this record, with its saved position.
  if (pending_) {
    first = std::move(pending_);
    pending_.reset();
    recordPosition_ = pendingPosition_;
  } else {
    first = NextLine();
    recordPosition_ = linePosition_;
  }
  if (!first) return std::nullopt;
  if (first->level != 0) {
    throw KindrexError("line " + std::to_string(first->node.line) +
                       ": the first line must be of level 0");
  }
  GedcomNode record = std::move(first->node);
  // open[k] is the node of level k, so open.back() is the deepest node so far.
  std::vector<GedcomNode*> open{&record};  // the node of each level on the current path
  while (std::optional<Line> line = NextLine()) {
    if (line->level == 0) {
      pending_ = std::move(line);
      pendingPosition_ = linePosition_;
      break;
    }
    // A line may be at most one level deeper than the one before: with levels 0 and 1 open, level
    // 2 is accepted and level 3 fails.
    if (static_cast<size_t>(line->level) > open.size()) {
      Fail("the level jumps from " + std::to_string(open.size() - 1) + " to " +
           std::to_string(line->level));
    }
    // Only the path to the parent is kept: adding a child may move its
    // earlier siblings, which are no longer referenced.
    open.resize(static_cast<size_t>(line->level));
    // After the resize, open.back() is the node of level `level` - 1, the parent.
    GedcomNode* parent = open.back();
    parent->children.push_back(std::move(line->node));
    open.push_back(&parent->children.back());
  }
  return record;
}

GedcomNode GedcomReader::ReadAt(Position position) {
  // line - 1 because ReadLine counts a line before returning it.
  Restart(position.offset, position.line - 1);
  std::optional<GedcomNode> record = NextRecord();
  if (!record) throw KindrexError("line " + std::to_string(position.line) + ": no record there");
  return std::move(*record);
}

void GedcomReader::Fail(const std::string& why) const {
  // Every parse error carries the number of the line being read.
  throw KindrexError("line " + std::to_string(lineNumber_) + ": " + why);
}

}  // namespace kindrex
