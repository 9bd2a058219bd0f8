// `kindrex persons` and `kindrex book --person`.
#include "app/person_commands.h"

#include <iostream>

#include "app/console_status.h"
#include "common/clock.h"
#include "common/cp437.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "database/family_database.h"
#include "database/living.h"
#include "database/person_finder.h"
#include "database/private_list.h"
#include "gedcom/gedcom_text.h"
#include "settings/settings.h"
#include "ui/model/person_selection_model.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// What the user typed, as the database spells it (other scripts in Latin letters).
std::string AsCodePage(std::string_view utf8) { return ToCodePage437(DecodeUtf8(utf8), nullptr); }

// The person selection of the settings in `dir`, with its database open.
void LoadSelection(const fs::path& dir, ui::PersonSelectionModel& model) {
  if (!model.Load(dir)) {
    throw KindrexError("No family database in the data folder \"" + model.dataFolder() + "\" of " +
                       (dir / std::string(kSettingsFileName)).string() + ".");
  }
}

}  // namespace

int RunPersons(const fs::path& dir, const std::vector<std::string>& words) {
  std::string query;
  for (const std::string& word : words) query += AsCodePage(word) + " ";
  std::vector<PersonListing> persons;
  std::vector<std::string> warnings;
  if (FindFileNoCase(dir, kIndividualFile)) {  // a database folder itself
    FamilyDatabase database;
    database.Open(dir, false);
    persons = FindPersons(database, ReadXrefs(dir), query);
    // Without settings, the rule's own thresholds.
    const LivingRule rule(database, YearOf(CurrentTime()));
    const PersonPrivacy privacy(rule, PrivateList::Load(dir));
    for (PersonListing& person : persons) person.privacy = privacy.Mark(person.rin);
    warnings = database.TakeWarnings();
  } else {
    ui::PersonSelectionModel model;
    LoadSelection(dir, model);
    persons = model.SearchByName(query);
    warnings = model.TakeDatabaseWarnings();
  }
  for (const PersonListing& person : persons) {
    // Code page 437 shown as UTF-8: control bytes become their glyphs.
    std::cout << Cp437ToUtf8(ListingLine(person)) << "\n";
  }
  // The list goes out whole first; the damage met while reading it follows.
  std::cout.flush();
  for (const std::string& warning : warnings) PrintWarning(warning);
  return 0;
}

void ChooseStartingPerson(const fs::path& dir, const std::string& choice) {
  ui::PersonSelectionModel model;
  LoadSelection(dir, model);
  Rin rin = 0;
  try {
    rin = model.ChoosePerson(AsCodePage(choice));
  } catch (const KindrexError& error) {
    // The message names persons of the database: its lines as UTF-8.
    std::string message;
    for (const std::string& line : TextLines(error.what())) {
      message += (message.empty() ? "" : "\n") + Cp437ToUtf8(line);
    }
    throw KindrexError(message);
  }
  model.ChangeRecordNumber(std::to_string(rin));
  model.GenerateBook(dir);
}

}  // namespace kindrex
