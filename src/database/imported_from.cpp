// The record of the GEDCOM file a database was imported from.
#include "database/imported_from.h"

#include <fstream>
#include <iterator>

#include "common/files.h"

namespace kindrex {
namespace fs = std::filesystem;

std::string ImportedFromText(const fs::path& gedcomFile) {
  // Made absolute and lexically normal, so a relative argument names the same file wherever the
  // reader runs.
  return fs::absolute(gedcomFile).lexically_normal().string() + "\n";
}

std::optional<fs::path> ReadImportedFrom(const fs::path& dataFolder) {
  const std::optional<fs::path> file = FindFileNoCase(dataFolder, kImportedFromFile);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::string line;
  // Only the first line counts. A trailing carriage return is dropped, so a line ended by CR LF
  // reads the same as one ended by LF.
  if (!in || !std::getline(in, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return std::nullopt;
  return fs::path(line);
}

}  // namespace kindrex
