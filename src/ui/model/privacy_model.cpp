// The Privacy dialog without its widgets.
#include "ui/model/privacy_model.h"

#include "common/files.h"
#include "common/text.h"
#include "database/private_list.h"
#include "settings/data_folder.h"
#include "settings/privacy_options.h"
#include "settings/settings.h"
#include "ui/model/section_values.h"

namespace kindrex::ui {
namespace fs = std::filesystem;

namespace {
// Indexed by Mode; kByFormat's empty word makes its line "LivingPersons=" with no value.
constexpr std::string_view kModeWords[] = {"", "all", "names", "living", "omit"};
}  // namespace

void PrivacyModel::Load(const fs::path& dir) {
  *this = PrivacyModel{};
  SectionReader reader(dir);
  if (!reader.FindSection(kPrivacySection)) return;
  auto next = [&reader]() -> std::optional<std::string> {
    std::optional<std::string> line = reader.NextLine();
    // A line starting with "[" is the next section's header; reading stops there, so the keys
    // after it read as absent and keep their defaults.
    if (!line || (!line->empty() && line->front() == '[')) return std::nullopt;
    return ValueAfterEquals(*line);
  };
  if (auto value = next()) {
    const std::optional<LivingMode> named = LivingModeNamed(*value);
    // Mode is LivingMode shifted up by one, since kByFormat takes 0; an unknown word falls back to
    // kByFormat.
    mode = named ? static_cast<Mode>(static_cast<int>(*named) + 1) : kByFormat;
  }
  for (std::string* text : {&livingYears, &parentAgeMin, &parentAgeMax, &partnerGap}) {
    // An empty value keeps the default, so "LivingAgeLimit=" still shows "110".
    if (auto value = next(); value && !value->empty()) *text = *value;
  }
  // Only a leading 1 checks the box; "2" or any other number leaves it clear.
  if (auto value = next()) ageAtDeath = NumberAtStart(*value) == 1 ? 1 : 0;
}

std::vector<std::string> PrivacyModel::Lines() const {
  return {std::string(kLivingPersonsKey) + std::string(kModeWords[mode]),
          std::string(kLivingAgeLimitKey) + livingYears,
          std::string(kParentAgeMinimumKey) + parentAgeMin,
          std::string(kParentAgeMaximumKey) + parentAgeMax,
          std::string(kSpouseSiblingAgeGapKey) + partnerGap,
          std::string(kAgeAtDeathKey) + std::to_string(ageAtDeath)};
}

std::optional<std::string> PrivacyModel::Problem() const {
  // Runs the run's own reading of [Privacy] over the lines that Save would write, so the dialog
  // refuses exactly what the book run would refuse.
  return RefusalOf(Lines(), [](const Settings& settings) { PrivacyOptions::Read(settings); });
}

void PrivacyModel::Save(const fs::path& dir) const {
  AddMissingSection(dir, kPrivacySection);
  RewriteSection(dir, kPrivacySection, Lines(), ResumeHeaderOf(kPrivacySection));
}

std::optional<fs::path> PrivacyModel::PrivateListPath(const fs::path& dir) {
  const std::optional<fs::path> data = SelectedDataFolder(dir, LoadSettingsText(dir));
  if (!data) return std::nullopt;
  // Takes the file in whatever letter case it exists; otherwise it returns the plain name in that
  // folder for a file not yet made.
  return FindFileNoCase(*data, kPrivateListFile).value_or(*data / std::string(kPrivateListFile));
}

}  // namespace kindrex::ui
