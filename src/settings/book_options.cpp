// The options of a book, read once from the settings.
#include "settings/book_options.h"

#include "common/text.h"

namespace kindrex {

// Matches the exact text with no trimming, so callers trim first. Both register names give the
// same system.
NumberingSystem NumberingSystemNamed(std::string_view name) {
  if (name == "Registered System" || name == "Modified Registered System") {
    return NumberingSystem::kRegister;
  }
  if (name == "Henry, Modified") return NumberingSystem::kHenryModified;
  if (name == "Henry, Mormem") return NumberingSystem::kHenryMormem;
  if (name == "Straight Numbering") return NumberingSystem::kStraight;
  if (name == "RIN Number") return NumberingSystem::kRinNumber;
  if (name == "ID Number") return NumberingSystem::kIdNumber;
  return NumberingSystem::kUnknown;
}

// The six names offered for selection. "Registered System" is accepted by NumberingSystemNamed but
// not listed here.
const std::vector<std::string>& NumberingSystemNames() {
  static const std::vector<std::string> kNames = {
      "Henry, Modified", "Henry, Mormem", "Straight Numbering", "Modified Registered System",
      "ID Number",       "RIN Number"};
  return kNames;
}

std::optional<std::string> NumberingWarning(std::string_view value) {
  // Trims before matching, so trailing blanks never cause a warning, but the message quotes the
  // value as given.
  if (NumberingSystemNamed(TrimRight(value)) != NumberingSystem::kUnknown) return std::nullopt;
  return "The setting \"Numbering=" + std::string(value) +
         "\" names no numbering system; the book uses " + std::string(kFallbackNumberingName) + ".";
}

// Reads "kind,file,port". The kind comes from the first character only. For example,
// "2,book.txt,x" gives kind NumberAtStart("2"), file "book.txt" and port "x". With no comma only
// the kind is set, and the port keeps everything after the second comma, further commas included.
ReportLocation ParseReportLocation(const std::string& value) {
  ReportLocation location;
  location.kind = value.empty() ? 0 : static_cast<int>(NumberAtStart(value.substr(0, 1)));
  const size_t first = value.find(',');
  if (first == std::string::npos) return location;
  const size_t second = value.find(',', first + 1);
  location.fileName =
      value.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second != std::string::npos) location.port = value.substr(second + 1);
  return location;
}

BookOptions BookOptions::Read(const Settings& settings) {
  // on is true for any non-zero value, negatives included, while positive needs a value above
  // zero. Where both read one key, a value of -1 turns the on option on and the positive one off.
  const auto on = [&settings](std::string_view key) { return settings.Number(key) != 0; };
  const auto positive = [&settings](std::string_view key) { return settings.Number(key) > 0; };
  BookOptions options;
  options.location = ParseReportLocation(settings.Get("Location="));

  options.endOfLine = on("EndofLineIndividuals=");
  options.numberingName = TrimRight(settings.Get("Numbering="));
  options.numbering = NumberingSystemNamed(options.numberingName);
  // On an unknown name the fallback system replaces the parsed one and the warning is kept, while
  // numberingName still holds the text as given.
  if (std::optional<std::string> warning = NumberingWarning(settings.Get("Numbering="))) {
    options.numbering = kFallbackNumbering;
    options.warnings.push_back(std::move(*warning));
  }
  // A book per top ancestor starts each at 1, on page 1, with every generation.
  if (!options.endOfLine) {
    if (settings.Flag("StartingSystemNumber=") != 0) {
      options.startingNumber = TrimRight(settings.FlagText("StartingSystemNumber="));
    }
    if (settings.Flag("SelectStartingPageNumber=") != 0) {
      options.firstPageNumber = settings.BoundedFlagNumber("SelectStartingPageNumber=", 1,
                                                           kMaxPageNumber, OutOfRange::kRefuse);
    }
    if (settings.Flag("NumberofGenerations=") != 0) {
      options.generationLimit = static_cast<int>(settings.BoundedFlagNumber(
          "NumberofGenerations=", 0, kMaxGenerationLimit, OutOfRange::kRefuse));
    }
  }
  options.generationSeparatorOn = settings.Flag("Use3GenerationSeperator=") != 0;
  const std::string separator = TrimRight(settings.Get("Use3GenerationSeperator="));
  // The separator is the last non-blank character of the setting's text. For example, "1 *" gives
  // '*'. An empty or all-blank value leaves the default.
  if (!separator.empty()) options.generationSeparator = separator.back();
  // Only the value 10 centres the entry numbers.
  options.numberCentred = settings.Number("NumberAt=") == 10;
  options.pageBreakAfterEachGeneration = on("PageBreakAfterEachGeneration=");
  options.includeIntroductory = on("IncludeIntroductory=");
  options.title = settings.Get("Title=");

  options.spellOutDatePrefix = on("SpellOutDatePrefix=");
  options.abbreviatePlaces = on("AbbreviateThird&FourthFields=");
  options.capitalizeSurname = on("CapitalizeSurname=");
  options.abbreviateTitle = on("AbbreviateTitleField=");
  // Only 5 and 6 set a preposition; any other value keeps the default.
  switch (settings.Number("Preposition=")) {
    case 5:
      options.placePreposition = "in ";
      break;
    case 6:
      options.placePreposition = "at ";
      break;
    default:
      break;
  }

  options.includeRin = on("IncludeRINinBook=");
  options.includeIdNumber = on("IncludeIDNumberinBook=");
  options.includeMrin = on("IncludeMRINinBook=");
  options.includeAncestors = positive("IncludeAncestors=");
  options.dateFirst = on("UseDateFirstinsteadofPlaceFirst=");
  options.blankEvents = on("BlankLineifNoInfo=");
  options.blankChildFields = positive("BlankLineifNoInfo=");
  options.blankParents = positive("BlankLineforAnyParentnotKnown=");
  options.blankSpouseNames = on("BlankLineforSpouseifNotKnown=");
  options.blankUnknownPersons = positive("BlankLineforSpouseifNotKnown=");

  const long notes = settings.Number("Notes=");
  // Only 3 to 6 are cast to NotesOption, and 7 to 9 to TagSettingOption; other values keep the
  // defaults.
  if (notes >= 3 && notes <= 6) options.notes = static_cast<NotesOption>(notes);
  const long tagSetting = settings.Number("TagSetting=");
  if (tagSetting >= 7 && tagSetting <= 9) {
    options.tagSetting = static_cast<TagSettingOption>(tagSetting);
  }
  options.blankLineBetweenNotes = on("BlankLineBetweenNotes=");
  options.returnAfterEachTag = on("ReturnAfterEachTAG=");
  options.tagsWithMark = on("TAGwith!=");
  options.tagsWithoutMark = on("TAGwithout!=");
  // Splits at every comma without trimming: "A,,B" gives "A", "", "B", and a trailing comma adds
  // an empty last tag. An empty setting gives no tags.
  const std::string tagText = settings.Get("TAGS=");
  if (!tagText.empty()) {
    size_t start = 0;
    for (size_t comma; (comma = tagText.find(',', start)) != std::string::npos; start = comma + 1) {
      options.tags.push_back(tagText.substr(start, comma - start));
    }
    options.tags.push_back(tagText.substr(start));
  }
  return options;
}

}  // namespace kindrex
