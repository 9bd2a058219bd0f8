// The settings file KINDREX.INI: loading, key lookup, positional reading and
// the rewrite of one section.
#include "settings/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>

#include "common/error.h"
#include "common/files.h"
#include "common/text.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

fs::path SettingsPath(const fs::path& dir) { return dir / std::string(kSettingsFileName); }
fs::path TempPath(const fs::path& dir) { return dir / std::string(kSettingsTempName); }

[[noreturn]] void ThrowMissingFile(const fs::path& dir) {
  throw KindrexError("No settings file " + std::string(kSettingsFileName) + " in " +
                     FolderName(dir) + ". Run 'kindrex setup' to create one.");
}

// Where the line that holds offset `from` ends: `at` is the offset of its
// line end (the CR of a CR LF, or the LF), `next` the offset just past it.
struct LineEnd {
  size_t at;
  size_t next;
};

std::optional<LineEnd> FindLineEnd(std::string_view text, size_t from) {
  const size_t lf = text.find('\n', from);
  if (lf == std::string_view::npos) return std::nullopt;
  const bool crLf = lf > from && text[lf - 1] == '\r';
  return LineEnd{crLf ? lf - 1 : lf, lf + 1};
}

// The value that starts at `start`, up to the end of its line; none when no
// line end follows.
std::optional<std::string_view> ValueAt(std::string_view text, size_t start) {
  const std::optional<LineEnd> end = FindLineEnd(text, start);
  if (!end) return std::nullopt;
  return text.substr(start, end->at - start);
}

// The offset of the first line at or after `from` (the start of a line) that
// begins with `key`.
std::optional<size_t> FindKeyLine(std::string_view text, std::string_view key, size_t from) {
  if (key.empty()) return std::nullopt;
  for (size_t at = from; at < text.size();) {
    if (text.substr(at, key.size()) == key) return at;
    const std::optional<LineEnd> end = FindLineEnd(text, at);
    if (!end) break;
    at = end->next;
  }
  return std::nullopt;
}

// One line of the old file: `text` without its line end, `end` the offset
// just past its line end (or the end of the file for a last line without one).
struct Line {
  std::string_view text;
  size_t begin;
  size_t end;
};

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  size_t begin = 0;
  while (begin < bytes.size()) {
    const std::optional<LineEnd> lineEnd = FindLineEnd(bytes, begin);
    const size_t end = lineEnd ? lineEnd->next : bytes.size();
    lines.push_back({bytes.substr(begin, (lineEnd ? lineEnd->at : end) - begin), begin, end});
    begin = end;
  }
  return lines;
}

// The index of the first line at or after `from` that equals `header`.
std::optional<size_t> FindLine(const std::vector<Line>& lines, size_t from,
                               std::string_view header) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].text == header) return i;
  }
  return std::nullopt;
}

}  // namespace

bool RecoverSettingsFile(const fs::path& dir) {
  std::error_code ec;
  const fs::path settings = SettingsPath(dir);
  const fs::path temp = TempPath(dir);
  if (fs::exists(fs::symlink_status(settings, ec)) || !fs::is_regular_file(temp, ec)) return false;
  fs::rename(temp, settings, ec);
  if (ec) {
    // Another program may have recovered it at the same moment.
    std::error_code again;
    if (fs::exists(fs::symlink_status(settings, again))) return false;
    throw KindrexError("Cannot restore the settings file " + settings.string() + " from " +
                       temp.string() + ": " + ec.message() + ".");
  }
  return true;
}

std::string LoadSettingsText(const fs::path& dir) {
  RecoverSettingsFile(dir);
  const fs::path settings = SettingsPath(dir);
  std::error_code ec;
  if (!fs::exists(settings, ec)) ThrowMissingFile(dir);
  return ReadWholeFile(settings, "the settings file");
}

std::string GetSetting(std::string_view settingsText, std::string_view key) {
  const std::optional<size_t> line = FindKeyLine(settingsText, key, 0);
  if (!line) return {};
  return std::string(ValueAt(settingsText, *line + key.size()).value_or(std::string_view()));
}

std::vector<std::string> GetEverySetting(std::string_view settingsText, std::string_view key) {
  std::vector<std::string> values;
  for (std::optional<size_t> line = FindKeyLine(settingsText, key, 0); line;) {
    const std::optional<std::string_view> value = ValueAt(settingsText, *line + key.size());
    values.emplace_back(value.value_or(std::string_view()));
    const std::optional<LineEnd> end = FindLineEnd(settingsText, *line);
    if (!end) break;
    line = FindKeyLine(settingsText, key, end->next);
  }
  return values;
}

namespace {

bool NamesAFile(std::string_view key) {
  return key == "Location=" || key == "OutPutFileLocation=" || key == "DataFileLocation=";
}

}  // namespace

const Settings::Value& Settings::Lookup(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) {
    Value value;
    value.value = GetSetting(text_, key);
    // Values are texts for the book: a control byte typed into one (an
    // escape in a page header) must never reach a printer as a command.
    // The names of files and folders stay as the user wrote them.
    if (!NamesAFile(key)) value.value = WithoutControlBytes(value.value);
    value.number = NumberAtStart(value.value);
    found = values_.emplace(std::string(key), std::move(value)).first;
  }
  return found->second;
}

long Settings::Number(std::string_view key) const { return Lookup(key).number; }

long Settings::Flag(std::string_view key) const {
  const std::string value = Get(key);
  return NumberAtStart(std::string_view(value).substr(0, 1));
}

std::string Settings::FlagText(std::string_view key) const {
  const std::string value = Get(key);
  return value.size() > 2 ? value.substr(2) : std::string();
}

namespace {

long WithinRange(std::string_view key, std::string_view value, long number, long min, long max,
                 OutOfRange outside) {
  if (number >= min && number <= max) return number;
  if (outside == OutOfRange::kClamp) return std::clamp(number, min, max);
  throw KindrexError("The setting \"" + std::string(key) + std::string(value) +
                     "\" is out of range: " + std::string(key) + " takes a number from " +
                     std::to_string(min) + " to " + std::to_string(max) + ".");
}

}  // namespace

long Settings::BoundedNumber(std::string_view key, long min, long max, OutOfRange outside) const {
  const Value& value = Lookup(key);
  return WithinRange(key, value.value, value.number, min, max, outside);
}

long Settings::BoundedFlagNumber(std::string_view key, long min, long max,
                                 OutOfRange outside) const {
  return WithinRange(key, Get(key), NumberAtStart(TrimRight(FlagText(key))), min, max, outside);
}

SectionReader::SectionReader(const fs::path& dir) {
  RecoverSettingsFile(dir);
  in_.open(SettingsPath(dir), std::ios::binary);
  if (!in_) ThrowMissingFile(dir);
}

bool SectionReader::FindSection(std::string_view header) {
  while (std::optional<std::string> line = NextLine()) {
    if (*line == header) return true;
  }
  return false;
}

std::optional<std::string> SectionReader::NextLine() {
  std::string line;
  if (!std::getline(in_, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string ValueAfterEquals(std::string_view line) {
  const size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}

int LastCharacterNumber(std::string_view line) {
  if (line.empty() || line.back() < '0' || line.back() > '9') return 0;
  return line.back() - '0';
}

namespace {

// The settings file of a folder, opened and locked for a change: the lock
// (flock) is taken on the file that stands under the name KINDREX.INI when
// it is granted, so that a change that waited for another one works on the
// file that the other one left.
class LockedSettingsFile {
 public:
  explicit LockedSettingsFile(const fs::path& dir) : path_(SettingsPath(dir)) {
    for (;;) {
      fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) {
        if (errno == ENOENT) ThrowMissingFile(dir);
        throw Error("open");
      }
      while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // A file system without locks: the change is made unlocked, as
        // before locks were taken, rather than not at all.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return;
        CloseAndThrow("lock");
      }
      struct stat locked {};
      struct stat named {};
      if (::fstat(fd_, &locked) != 0) CloseAndThrow("read");
      if (::stat(path_.c_str(), &named) == 0 && named.st_dev == locked.st_dev &&
          named.st_ino == locked.st_ino) {
        return;
      }
      // Another change replaced the file while this one waited.
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~LockedSettingsFile() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  LockedSettingsFile(const LockedSettingsFile&) = delete;
  LockedSettingsFile& operator=(const LockedSettingsFile&) = delete;

  std::string Read() const {
    std::string bytes;
    char buffer[8192];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw Error("read");
      if (n == 0) return bytes;
      bytes.append(buffer, static_cast<size_t>(n));
      at += n;
    }
  }

 private:
  // What failed, with the reason that errno gives.
  KindrexError Error(const char* doing) const {
    return KindrexError("Cannot " + std::string(doing) + " the settings file " + path_.string() +
                        ": " + std::strerror(errno) + ".");
  }
  // In the constructor, which no destructor follows when it throws.
  [[noreturn]] void CloseAndThrow(const char* doing) {
    const KindrexError error = Error(doing);
    ::close(fd_);
    throw error;
  }

  fs::path path_;
  int fd_ = -1;
};

// The prefix of the temporaries of a change: "KINDREX.TMP." and six letters.
std::string TempPrefix() { return std::string(kSettingsTempName) + "."; }

[[noreturn]] void RefuseChange(std::string_view fileName, const std::string& why) {
  throw KindrexError("The settings file " + (fileName.empty() ? "" : std::string(fileName) + " ") +
                     why + "; it was left unchanged.");
}

std::string ReplaceSection(std::string_view old, std::string_view header,
                           const std::vector<std::string>& lines,
                           std::optional<std::string_view> resumeHeader, RewriteStart start,
                           std::string_view fileName) {
  const std::vector<Line> oldLines = SplitLines(old);
  auto refuse = [&](const std::string& why) { RefuseChange(fileName, why); };

  const std::optional<size_t> headerAt = FindLine(oldLines, 0, header);
  if (!headerAt) refuse("has no section " + std::string(header));

  // The old lines that stand before the new section's lines.
  size_t keptLines = 0;
  switch (start) {
    case RewriteStart::kWriteHeaderFirst:
      keptLines = 0;
      break;
    case RewriteStart::kCopyThroughHeader:
      keptLines = *headerAt + 1;
      break;
    case RewriteStart::kCopyThroughHeaderAndNextLine:
      if (*headerAt + 1 >= oldLines.size()) refuse("ends at the header " + std::string(header));
      keptLines = *headerAt + 2;
      break;
  }

  // The resume header is looked for after the section's own header, so that
  // the old section is never copied back in.
  std::optional<size_t> resumeAt;
  if (resumeHeader) {
    resumeAt = FindLine(oldLines, std::max(keptLines, *headerAt + 1), *resumeHeader);
    if (!resumeAt && *resumeHeader == kPrivacySection) {
      resumeAt = FindLine(oldLines, std::max(keptLines, *headerAt + 1), kSetPathsSection);
    }
    if (!resumeAt) {
      refuse("has no section " + std::string(*resumeHeader) + " after " + std::string(header));
    }
  }

  std::string bytes;
  bytes.reserve(old.size() + 512);
  if (keptLines > 0) {
    bytes.append(old, 0, oldLines[keptLines - 1].end);
    if (bytes.back() != '\n') bytes += "\r\n";
  }
  if (start == RewriteStart::kWriteHeaderFirst) {
    bytes.append(header);
    bytes += "\r\n";
  }
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  if (resumeAt) {
    bytes += "\r\n";
    bytes.append(old, oldLines[*resumeAt].begin);
  }
  return bytes;
}

}  // namespace

void UpdateSettingsFile(const fs::path& dir,
                        const std::function<std::string(const std::string&)>& change) {
  RecoverSettingsFile(dir);
  const LockedSettingsFile file(dir);
  const std::string bytes = change(file.Read());
  WriteFileBeside(SettingsPath(dir), bytes, FileWrite::kReplace, TempPrefix());
}

bool CreateSettingsFile(const fs::path& dir, std::string_view text) {
  return WriteFileBeside(SettingsPath(dir), text, FileWrite::kKeepExisting, TempPrefix());
}

std::string WithSectionReplaced(std::string_view settingsText, std::string_view header,
                                const std::vector<std::string>& lines,
                                std::optional<std::string_view> resumeHeader, RewriteStart start) {
  return ReplaceSection(settingsText, header, lines, resumeHeader, start, "");
}

void RewriteSection(const fs::path& dir, std::string_view header,
                    const std::vector<std::string>& lines,
                    std::optional<std::string_view> resumeHeader, RewriteStart start) {
  const std::string fileName = SettingsPath(dir).string();
  UpdateSettingsFile(dir, [&](const std::string& old) {
    return ReplaceSection(old, header, lines, resumeHeader, start, fileName);
  });
}

std::optional<std::vector<std::string>> SectionLines(std::string_view settingsText,
                                                     std::string_view header) {
  const std::vector<Line> lines = SplitLines(settingsText);
  const std::optional<size_t> headerAt = FindLine(lines, 0, header);
  if (!headerAt) return std::nullopt;
  std::vector<std::string> section;
  for (size_t i = *headerAt + 1; i < lines.size() && !lines[i].text.starts_with('['); ++i) {
    section.emplace_back(lines[i].text);
  }
  return section;
}

std::optional<std::string_view> ResumeHeaderOf(std::string_view header) {
  static constexpr std::string_view kOrder[] = {
      kGeneralSection, kPrintingSection, kPageFormatSection, kOutputSection,
      kPersonSection,  kPrivacySection,  kSetPathsSection};
  constexpr size_t kCount = std::size(kOrder);
  for (size_t i = 0; i + 1 < kCount; ++i) {
    if (kOrder[i] == header) return kOrder[i + 1];
  }
  return std::nullopt;
}

void AddMissingSection(const fs::path& dir, std::string_view header) {
  const std::string fileName = SettingsPath(dir).string();
  // Most files have the section: they are only read.
  if (FindLine(SplitLines(LoadSettingsText(dir)), 0, header)) return;
  UpdateSettingsFile(dir, [&](const std::string& old) {
    const std::vector<Line> lines = SplitLines(old);
    if (FindLine(lines, 0, header)) return old;
    const std::optional<std::string_view> next = ResumeHeaderOf(header);
    const std::optional<size_t> nextAt = next ? FindLine(lines, 0, *next) : std::nullopt;
    if (!nextAt) {
      RefuseChange(fileName, "has no section " + std::string(next.value_or("")) + " to put " +
                                 std::string(header) + " before");
    }
    std::string bytes = old.substr(0, lines[*nextAt].begin);
    bytes.append(header).append("\r\n\r\n").append(old, lines[*nextAt].begin);
    return bytes;
  });
}

void SetSettingValue(std::string& settingsText, std::string_view key, std::string_view value) {
  const std::optional<size_t> line = FindKeyLine(settingsText, key, 0);
  if (!line) return;
  const size_t valueStart = *line + key.size();
  const std::optional<LineEnd> end = FindLineEnd(settingsText, valueStart);
  const size_t valueEnd = end ? end->at : settingsText.size();
  settingsText.replace(valueStart, valueEnd - valueStart, value);
}

}  // namespace kindrex
