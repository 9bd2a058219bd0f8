// The commands that find the person a book starts from: `kindrex persons`
// and the `--person` choice of `kindrex book`.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kindrex {

// Lists the persons of the database that the settings of `dir` select (or of
// the database in `dir` itself) whose names hold all of `words` (UTF-8).
int RunPersons(const std::filesystem::path& dir, const std::vector<std::string>& words);

// Makes the person named by `choice` (RIN, cross-reference or name, UTF-8)
// the book's starting person: "RecordNumber=" of the settings in `dir`.
// Throws KindrexError when it names nobody or several persons.
void ChooseStartingPerson(const std::filesystem::path& dir, const std::string& choice);

}  // namespace kindrex
