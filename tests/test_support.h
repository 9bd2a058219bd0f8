// Helpers shared by the tests: temporary folders, files, and small books.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "data/embedded.h"
#include "database/database_writer.h"
#include "output/byte_sink.h"
#include "settings/settings.h"

namespace kindrex::testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kindrex-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  return ReadWholeFile(path, "test file");
}

// A book output that keeps the bytes in memory.
struct StringSink : ByteSink {
  std::string bytes;
  void Write(std::string_view b) override { bytes.append(b); }
  void Close() override {}
};

// The default settings with some values replaced.
inline Settings SettingsWith(std::initializer_list<std::pair<std::string, std::string>> values) {
  std::string text = ToCrLf(EmbeddedFile("KINDREX.INI"));
  for (const auto& [key, value] : values) SetSettingValue(text, key, value);
  return Settings(text);
}

// Sets one value of the settings file in `dir`.
inline void SetSettingInFile(const std::filesystem::path& dir, std::string_view key,
                             std::string_view value) {
  const std::filesystem::path ini = dir / "KINDREX.INI";
  std::string text = ReadBytes(ini);
  SetSettingValue(text, key, value);
  WriteBytes(ini, text);
}

// A settings text written with CR LF line ends, as a Unix editor may leave it:
// every line end LF, every other line end LF, and one line (the first that
// holds `editedKey`) whose CR a line-wise edit dropped.
struct LineEndVariant {
  const char* name;
  std::string text;
};
inline std::vector<LineEndVariant> LineEndVariants(const std::string& crLf,
                                                   std::string_view editedKey) {
  std::string lf, mixed, edited = crLf;
  bool odd = false;
  for (size_t i = 0; i < crLf.size(); ++i) {
    if (crLf.compare(i, 2, "\r\n") != 0) {
      lf += crLf[i];
      mixed += crLf[i];
      continue;
    }
    lf += '\n';
    mixed += odd ? "\n" : "\r\n";
    odd = !odd;
    ++i;
  }
  const size_t key = edited.find(editedKey);
  if (key != std::string::npos) edited.erase(edited.find("\r\n", key), 1);
  return {{"CR LF", crLf}, {"LF", lf}, {"mixed", mixed}, {"one line edited", edited}};
}

// A person of the test families, with blank-separated given names.
inline PersonSpec Person(std::string_view givenNames, std::string surname, char sex = 'M',
                         std::string notes = "") {
  PersonSpec person;
  for (size_t start = 0; start < givenNames.size();) {
    size_t end = givenNames.find(' ', start);
    if (end == std::string_view::npos) end = givenNames.size();
    person.givenNames.emplace_back(givenNames.substr(start, end - start));
    start = end + 1;
  }
  person.surname = std::move(surname);
  person.sex = sex;
  person.notes = std::move(notes);
  return person;
}

inline MarriageSpec Couple(Rin husband, Rin wife, std::vector<Rin> children = {}) {
  MarriageSpec marriage;
  marriage.husband = husband;
  marriage.wife = wife;
  marriage.children = std::move(children);
  return marriage;
}

inline std::string Spaces(size_t n) { return std::string(n, ' '); }

}  // namespace kindrex::testing
