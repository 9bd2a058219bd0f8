// The list of persons marked private or public: see private_list.h.
#include "database/private_list.h"

#include <cctype>

#include "common/error.h"
#include "common/files.h"
#include "common/text.h"

namespace kindrex {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a RIN at `at`, moving past it; none when no digits stand there.
std::optional<long> ReadNumber(std::string_view line, size_t& at) {
  const size_t start = at;
  long value = 0;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
    // Digits past 65535 stop adding, so the value stays small however long the digit run; such a
    // value is then refused as out of range.
    if (value <= 65535) value = value * 10 + (line[at] - '0');
    ++at;
  }
  if (at == start) return std::nullopt;
  return value;
}

void SkipBlanks(std::string_view line, size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
}

}  // namespace

PrivateList PrivateList::Parse(std::string_view text, std::string_view fileName) {
  PrivateList list;
  const std::vector<std::string> lines = TextLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    // Everything from the first ; or # on is dropped, so a note after a RIN line is ignored.
    if (const size_t comment = line.find_first_of(";#"); comment != std::string_view::npos) {
      line = line.substr(0, comment);
    }
    size_t at = 0;
    SkipBlanks(line, at);
    if (at == line.size()) continue;
    // refuse always throws, so code after each call runs only with valid values. The message
    // quotes the whole line as written and numbers lines from 1.
    auto refuse = [&](const std::string& why) {
      throw KindrexError(std::string(fileName) + ", line " + std::to_string(n + 1) + " \"" +
                         TrimRight(lines[n]) + "\": " + why + ".");
    };
    const std::string shape =
        "a line names a RIN or a range of RINs, then private or public (such as 12 private or "
        "40-45 public)";
    const std::optional<long> first = ReadNumber(line, at);
    if (!first) refuse(shape);
    // A single RIN is the range from it to itself. Blanks may stand around the dash, as in "40 -
    // 45".
    std::optional<long> last = first;
    SkipBlanks(line, at);
    if (at < line.size() && line[at] == '-') {
      ++at;
      SkipBlanks(line, at);
      last = ReadNumber(line, at);
      if (!last) refuse(shape);
    }
    SkipBlanks(line, at);
    // The "=" is optional, so "7=private", "7 = private" and "7 private" read alike.
    if (at < line.size() && line[at] == '=') ++at;
    SkipBlanks(line, at);
    std::string word(TrimRight(line.substr(at)));
    while (!word.empty() && IsBlank(word.back())) word.pop_back();
    // Lowered so that "Public" or "PRIVATE" count as the words.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    PrivacyMark mark = PrivacyMark::kPrivate;
    if (word == "private") {
      mark = PrivacyMark::kPrivate;
    } else if (word == "public") {
      mark = PrivacyMark::kPublic;
    } else {
      refuse(shape);
    }
    // A line of the wrong shape is reported as such before its RINs are range-checked; 40-40
    // passes while 45-40 is refused.
    for (long rin : {*first, *last}) {
      if (rin < 1 || rin > 65535) refuse("a RIN is a number from 1 to 65535");
    }
    if (*last < *first) refuse("the range runs backwards");
    list.ranges_.push_back({static_cast<Rin>(*first), static_cast<Rin>(*last), mark});
  }
  return list;
}

PrivateList PrivateList::Load(const std::filesystem::path& databaseFolder) {
  const std::optional<std::filesystem::path> file =
      FindFileNoCase(databaseFolder, kPrivateListFile);
  // A missing file is not an error: the empty list leaves every person to the living rule in
  // PersonPrivacy.
  if (!file) return {};
  return Parse(ReadWholeFile(*file, "the list of private persons"), file->string());
}

std::optional<PrivacyMark> PrivateList::MarkOf(Rin rin) const {
  // Scans from the last range back, so the later of overlapping lines wins: with 40-45 public and
  // then 42 private, RIN 42 is private and 41 public.
  for (auto range = ranges_.rbegin(); range != ranges_.rend(); ++range) {
    if (rin >= range->first && rin <= range->last) return range->mark;
  }
  return std::nullopt;
}

std::string PrivateListText(const std::vector<std::pair<Rin, std::string>>& rinsWithNotes) {
  // Lines end in CR LF. Each note follows a semicolon, so Parse reads it as a comment and only the
  // RIN and the word count.
  std::string text =
      "; Persons the book keeps private (private) or shows in full (public), whatever\r\n"
      "; the living rule says: a RIN or a range of RINs (40-45), then the word.\r\n"
      "; A later line overrides an earlier one.\r\n";
  for (const auto& [rin, note] : rinsWithNotes) {
    text += std::to_string(rin) + " private";
    if (!note.empty()) text += "  ; " + note;
    text += "\r\n";
  }
  return text;
}

}  // namespace kindrex
