// The record of the GEDCOM file a database was imported from, kept beside
// the database so that a book never writes over the file it came from.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kindrex {

// One line: the absolute path of the GEDCOM file (bytes as the file system
// holds them), ended by a line feed.
inline constexpr std::string_view kImportedFromFile = "ImportedFrom.Txt";

// The text of the record for `gedcomFile` (made absolute).
std::string ImportedFromText(const std::filesystem::path& gedcomFile);

// The GEDCOM file the database in `dataFolder` was imported from; none when
// the folder holds no record or the record is empty.
std::optional<std::filesystem::path> ReadImportedFrom(const std::filesystem::path& dataFolder);

}  // namespace kindrex
