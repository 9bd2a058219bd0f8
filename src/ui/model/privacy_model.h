// The Privacy dialog without its widgets: what the book shows of the living,
// the thresholds of the living rule, the age at death, and where the list of
// persons marked private or public lies. Loads [Privacy] by position (a
// settings file from before the section reads as the defaults) and saves it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kindrex::ui {

class PrivacyModel {
 public:
  // The option buttons of the mode, in their order; kByFormat leaves the
  // choice to the book's format (all for the text book, names for PDF and
  // web pages).
  enum Mode { kByFormat, kAll, kNames, kLiving, kOmit };

  // Fills the controls from the lines after "[Privacy]". Throws KindrexError
  // when there is no settings file.
  void Load(const std::filesystem::path& dir);
  // The section's lines, "LivingPersons=..." (without the header).
  std::vector<std::string> Lines() const;
  // A message for the first value the book run would refuse; none when all are good.
  std::optional<std::string> Problem() const;
  // Rewrites the section (giving an older settings file the section first).
  void Save(const std::filesystem::path& dir) const;
  // Private.Ini of the marked data folder (none when no folder is marked).
  static std::optional<std::filesystem::path> PrivateListPath(const std::filesystem::path& dir);

  Mode mode = kByFormat;
  std::string livingYears = "110";
  std::string parentAgeMin = "13";
  std::string parentAgeMax = "50";
  std::string partnerGap = "20";
  int ageAtDeath = 0;  // check box
};

}  // namespace kindrex::ui
