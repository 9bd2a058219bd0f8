// The person selection dialog without its widgets.
#include "ui/model/person_selection_model.h"

#include <algorithm>

#include "common/clock.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "settings/privacy_options.h"
#include "settings/settings.h"
#include "ui/model/section_values.h"

namespace kindrex::ui {
namespace fs = std::filesystem;

namespace {

// A valid RIN is below this limit, so it runs from 1 to 65535.
constexpr long kRinLimit = 65536;

// Cuts the first word off `rest`: the text before the first blank, trimmed
// on the right; `rest` keeps what follows, trimmed on the left.
std::string CutWord(std::string& rest) {
  // Only the first blank splits. With no blank, the whole of `rest` becomes the word and `rest` is
  // left empty.
  const size_t blank = rest.find(' ');
  std::string word;
  if (blank == std::string::npos) {
    word = std::move(rest);
    rest.clear();
  } else {
    word = TrimRight(std::string_view(rest).substr(0, blank));
    rest = TrimLeft(std::string_view(rest).substr(blank + 1));
  }
  return word;
}

}  // namespace

RecordNumber RecordNumberOf(std::string_view text) {
  const long value = NumberAtStart(text);
  // A number above the limit becomes RIN 1, with the replacement text "1" so the box can be
  // rewritten. For example, "70000" gives RIN 1.
  if (value > kRinLimit) return {1, "1"};
  // Zero, a negative value, text without a number and exactly 65536 give the empty result, with no
  // replacement text.
  if (value <= 0 || value == kRinLimit) return {};
  return {static_cast<Rin>(value), std::nullopt};
}

GivenNameBoxes SplitGivenNames(std::string_view givenNames) {
  std::string rest(givenNames);
  GivenNameBoxes boxes;
  boxes.first = CutWord(rest);
  boxes.middle1 = CutWord(rest);
  const std::string third = CutWord(rest);
  // The third word and everything after it go into middle2. "Anna Maria Louise Sophie" gives
  // "Anna", "Maria" and "Louise Sophie". With two words, middle2 keeps its default.
  if (!third.empty()) boxes.middle2 = third + " " + rest;
  return boxes;
}

std::vector<std::string> PersonSelectionModel::NoDataFilesLines(std::string_view dataFolder) {
  return {"No data files found in " + std::string(dataFolder) + " directory.",
          "Please select path from Set Path", "menu option of data set to use."};
}

bool PersonSelectionModel::Load(const fs::path& dir) {
  // Everything is cleared first, so a Load that returns false or throws leaves no database open
  // and no earlier values. privacy_ goes before livingRule_ because it is built on *livingRule_,
  // and livingRule_ is built on database_.
  privacy_.reset();
  livingRule_.reset();
  database_.Close();
  xrefs_.clear();
  recordNumberText_.clear();
  startingSystemNumber = 0;
  startingNumberText.clear();
  includeIntroductory = 0;
  dataFolder_.clear();

  SectionReader reader(dir);
  if (!reader.FindSection(kPersonSection)) {
    throw KindrexError("The settings file has no section " + std::string(kPersonSection) + ".");
  }
  // The section's first three lines are read by position: the record number, then the starting
  // system number with its text after the comma, then the introductory check. A missing line
  // leaves its value cleared.
  if (std::optional<std::string> line = reader.NextLine()) {
    recordNumberText_ = ValueAfterEquals(*line);
  }
  if (std::optional<std::string> line = reader.NextLine()) {
    const std::string value = ValueAfterEquals(*line);
    startingSystemNumber = CheckValue(value);
    startingNumberText = TextAfterFirstComma(value);
  }
  if (std::optional<std::string> line = reader.NextLine()) {
    includeIntroductory = CheckValue(ValueAfterEquals(*line));
  }

  // The data set in use, read as the book reads it.
  const std::string settingsText = LoadSettingsText(dir);
  const std::optional<std::string> marked = MarkedDataFolder(settingsText);
  // Without a marked data folder, Load returns false and dataFolder_ stays empty. DescribeNextBook
  // then reports that no database was chosen.
  if (!marked) return false;
  dataFolder_ = *marked;
  const fs::path folder = *SelectedDataFolder(dir, settingsText);
  // A folder without the individual file returns false but keeps dataFolder_. DescribeNextBook
  // then reports that there is no database in that folder.
  if (!FindFileNoCase(folder, kIndividualFile)) return false;
  database_.Open(folder, /*includeNotes=*/false);
  xrefs_ = ReadXrefs(folder);
  const PrivacyOptions options = PrivacyOptions::Read(Settings(settingsText));
  // The living rule uses the current year and the thresholds from the settings. Privacy marks
  // combine it with the folder's private list.
  livingRule_ = std::make_unique<LivingRule>(database_, YearOf(CurrentTime()), options.thresholds);
  privacy_ = std::make_unique<PersonPrivacy>(*livingRule_, PrivateList::Load(folder));
  return true;
}

PersonSelectionModel::Change PersonSelectionModel::ChangeRecordNumber(std::string_view text) {
  const RecordNumber number = RecordNumberOf(text);
  // Above the limit, the box text becomes the replacement text. Otherwise the typed text is kept
  // as it is, even when it gives RIN 0. The caller receives the display and any replacement text.
  recordNumberText_ = number.replacementText.value_or(std::string(text));
  return {DisplayOf(number.rin), number.replacementText};
}

std::string PersonSelectionModel::FullName(Rin rin) const {
  const IndividualRecord person = database_.ReadIndividual(rin);
  const std::string given = database_.AssembleGivenNames(person);
  const std::string surname = database_.ReadNameText(person.SurnameRef);
  // The names are joined with a blank only when both parts are present, so a lone part has no
  // extra blank.
  return given.empty() || surname.empty() ? given + surname : given + " " + surname;
}

std::string PersonSelectionModel::NameWithRin(Rin rin, bool blankWhenNameless) const {
  const IndividualRecord person = database_.ReadIndividual(rin);
  const std::string given = database_.AssembleGivenNames(person);
  const std::string surname = database_.ReadNameText(person.SurnameRef);
  // When asked, a nameless person gives a single blank. Otherwise the result is "given
  // surname-RIN", such as "John Smith-12", with the blank always present.
  if (blankWhenNameless && given.empty() && surname.empty()) return " ";
  return given + " " + surname + "-" + std::to_string(rin);
}

PersonDisplay PersonSelectionModel::DisplayOf(Rin rin) const {
  PersonDisplay display;
  // RIN 0 or a closed database gives an empty display.
  if (rin == 0 || !database_.IsOpen()) return display;
  const IndividualRecord person = database_.ReadIndividual(rin);
  display.surname = database_.ReadNameText(person.SurnameRef);
  display.givenNames = SplitGivenNames(database_.AssembleGivenNames(person));
  display.birthDate = DecodeDate(person.BirthDate, ShortQualifierWords(), DialogMonthNames());
  display.birthPlace = database_.AssemblePlace(person.BirthPlace);
  if (privacy_) display.privacy = privacy_->Mark(rin);

  if (person.ParentsMrin != 0) {
    const MarriageRecord parents = database_.ReadMarriage(person.ParentsMrin);
    if (parents.HusbandRin != 0) display.father = NameWithRin(parents.HusbandRin, true);
    if (parents.WifeRin != 0) display.mother = NameWithRin(parents.WifeRin, true);
  }

  // A person whose sex is not "M" is taken as the wife of each marriage.
  const bool asHusband = person.Sex == 'M';
  const std::vector<Mrin> marriages = database_.MarriagesOf(person, asHusband);
  // At most as many marriages are shown as display.spouses has slots. Any further marriages are
  // not shown.
  for (size_t k = 0; k < std::min(marriages.size(), display.spouses.size()); ++k) {
    const MarriageRecord marriage = database_.ReadMarriage(marriages[k]);
    const Rin spouse = asHusband ? marriage.WifeRin : marriage.HusbandRin;
    if (spouse != 0) display.spouses[k] = NameWithRin(spouse, false);
  }
  return display;
}

std::vector<PersonListing> PersonSelectionModel::SearchByName(std::string_view query) const {
  if (!database_.IsOpen()) return {};
  std::vector<PersonListing> found = FindPersons(database_, xrefs_, query);
  if (privacy_) {
    for (PersonListing& person : found) person.privacy = privacy_->Mark(person.rin);
  }
  return found;
}

Rin PersonSelectionModel::ChoosePerson(std::string_view choice) const {
  // Without an open database this throws, while SearchByName returns an empty list instead.
  if (!database_.IsOpen()) throw KindrexError("No family database is open.");
  return kindrex::ChoosePerson(database_, xrefs_, choice);
}

bool PersonSelectionModel::GenerateBook(const fs::path& dir) const {
  RewriteSection(
      dir, kPersonSection,
      {"RecordNumber=" + recordNumberText_,
       "StartingSystemNumber=" + std::to_string(startingSystemNumber) + "," + startingNumberText,
       "IncludeIntroductory=" + std::to_string(includeIntroductory)},
      ResumeHeaderOf(kPersonSection));
  // The section is saved even for RIN 0. The result tells whether the saved record number names a
  // RIN that a book can start from.
  return RecordNumberOf(recordNumberText_).rin != 0;
}

}  // namespace kindrex::ui
