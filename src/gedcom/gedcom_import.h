// `kindrex import-gedcom`: a GEDCOM file made into a family database.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kindrex {

struct ImportSummary {
  std::size_t persons = 0, marriages = 0, personsWithNotes = 0, noteBlocks = 0, words = 0;
  // What could not be kept as it was.
  std::size_t unreadableDates = 0;      // dates kept out
  std::size_t wordsCut = 0;             // names and place parts cut to 17 characters
  std::size_t givenNamesJoined = 0;     // persons with more than three given names
  std::size_t placesShortened = 0;      // places of more than four parts
  std::size_t charactersReplaced = 0;   // characters without an equivalent in code page 437
  std::size_t idsCut = 0;               // ID numbers cut to 10 characters
  std::size_t personsDropped = 0;       // beyond 65,535
  std::size_t marriagesDropped = 0;     // beyond 65,535
  std::size_t childrenInTwoFamilies = 0;  // kept in their first family only
  std::size_t missingLinks = 0;         // references to records the file does not hold
  std::size_t notesDropped = 0;         // persons whose notes did not fit
  std::size_t namesDropped = 0;         // persons whose words did not fit

  // The summary as lines for the user.
  std::string Report() const;
};

// Reads `file` and writes the four database files into `into` (created when
// missing). The files are written into a temporary folder beside it first
// and moved into place only when all is written. `progress` gets the share
// of the work done (0 to 1). Throws KindrexError (with the line number for a
// malformed file); nothing is written then.
ImportSummary ImportGedcom(const std::filesystem::path& file, const std::filesystem::path& into,
                           const std::function<void(double)>& progress = {});
// The same for the bytes of a GEDCOM file; `name` names it in messages.
ImportSummary ImportGedcomText(std::string_view bytes, std::string_view name,
                               const std::filesystem::path& into,
                               const std::function<void(double)>& progress = {});

// Makes `folder` the marked data folder of the settings file in `settingsDir`
// (other data folders stay listed, unmarked), through the safe rewrite.
void SelectDataFolder(const std::filesystem::path& settingsDir,
                      const std::filesystem::path& folder);

}  // namespace kindrex
