// A settings folder for the dialog models' tests: the bundled settings file
// with chosen sections replaced, and the lines of a section read back.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/text.h"
#include "data/embedded.h"
#include "test_support.h"

namespace kindrex::testing {

// The bundled settings file with CR LF line ends.
inline std::string DefaultSettingsText() { return ToCrLf(EmbeddedFile("KINDREX.INI")); }

// `text` with the lines of section `header` replaced by `lines`: the old
// lines up to the section's empty line (or the end of the file) go.
inline std::string WithSectionLines(const std::string& text, std::string_view header,
                                    const std::vector<std::string>& lines) {
  const std::string start = std::string(header) + "\r\n";
  const size_t at = text.find(start);
  if (at == std::string::npos) return text;
  const size_t body = at + start.size();
  size_t end = text.find("\r\n\r\n", body);
  end = end == std::string::npos ? text.size() : end + 2;
  if (end < body) end = body;  // a section without lines
  std::string replaced;
  for (const std::string& line : lines) replaced += line + "\r\n";
  return text.substr(0, body) + replaced + text.substr(end);
}

// The lines of section `header` in the settings file of `dir`, up to its
// empty line or the end of the file.
inline std::vector<std::string> SectionOf(const std::filesystem::path& dir,
                                          std::string_view header) {
  const std::vector<std::string> lines = TextLines(ReadBytes(dir / "KINDREX.INI"));
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : lines) {
    if (inside && line.empty()) break;
    if (inside) section.push_back(line);
    if (line == header) inside = true;
  }
  return section;
}

}  // namespace kindrex::testing
