// `kindrex import-gedcom`: a GEDCOM file made into a family database.
#include "gedcom/gedcom_import.h"

#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "database/database_writer.h"
#include "database/family_database.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/gedcom_text.h"
#include "settings/settings.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostRecords = 65535;

std::string Trim(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(start, end - start));
}

class Importer {
 public:
  Importer(std::vector<GedcomNode> records, GedcomEncoding encoding, ImportSummary& summary)
      : records_(std::move(records)), encoding_(encoding), summary_(summary) {}

  DatabaseWriter Build(const std::function<void(double)>& progress);

 private:
  std::string Text(std::string_view raw) {
    return ToCodePage437(DecodeGedcomText(raw, encoding_), &summary_.charactersReplaced);
  }
  std::string Word(std::string_view raw) {
    std::string word = Trim(Text(raw));
    if (word.size() > kNameTextLength) {
      word.resize(kNameTextLength);
      ++summary_.wordsCut;
    }
    return word;
  }
  PackedDate Date(const GedcomNode& event) {
    const GedcomNode* date = event.Child("DATE");
    if (date == nullptr || Trim(date->value).empty()) return {};
    if (auto packed = ParseGedcomDate(date->value)) return *packed;
    ++summary_.unreadableDates;
    return {};
  }
  PlaceParts Place(const GedcomNode& event);
  void Event(const GedcomNode& person, std::initializer_list<std::string_view> tags,
             PackedDate& date, PlaceParts& place);
  std::string NoteText(const GedcomNode& note);
  PersonSpec Person(const GedcomNode& node);
  Rin RinOf(const std::string& xref) {
    if (xref.empty()) return 0;
    const auto found = rins_.find(xref);
    if (found == rins_.end()) {
      ++summary_.missingLinks;
      return 0;
    }
    return found->second;
  }

  std::vector<GedcomNode> records_;
  GedcomEncoding encoding_;
  ImportSummary& summary_;
  std::unordered_map<std::string, Rin> rins_;
  std::unordered_map<std::string, Mrin> mrins_;
  std::unordered_map<std::string, const GedcomNode*> notes_;
};

PlaceParts Importer::Place(const GedcomNode& event) {
  PlaceParts parts;
  const GedcomNode* place = event.Child("PLAC");
  if (place == nullptr) return parts;
  std::vector<std::string> words;
  const std::string text = Text(place->value);
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    words.push_back(Trim(text.substr(start, comma - start)));
  }
  words.push_back(Trim(text.substr(start)));
  if (words.size() == 1 && words[0].empty()) return parts;
  if (words.size() > 4) {
    // The place itself and its three largest divisions are kept.
    words.erase(words.begin() + 1, words.end() - 3);
    ++summary_.placesShortened;
  }
  for (size_t i = 0; i < words.size(); ++i) parts[i] = Word(words[i]);
  return parts;
}

void Importer::Event(const GedcomNode& person, std::initializer_list<std::string_view> tags,
                     PackedDate& date, PlaceParts& place) {
  for (std::string_view tag : tags) {
    if (const GedcomNode* event = person.Child(tag)) {
      date = Date(*event);
      place = Place(*event);
      return;
    }
  }
}

std::string Importer::NoteText(const GedcomNode& note) {
  const GedcomNode* source = &note;
  if (note.value.size() > 2 && note.value.front() == '@' && note.value.back() == '@') {
    const auto found = notes_.find(note.value);
    if (found == notes_.end()) {
      ++summary_.missingLinks;
      return {};
    }
    source = found->second;
  }
  // A line ends with a line end (read as one blank); an empty line becomes a
  // run of blanks, which starts a new paragraph.
  std::string raw = source->value;
  bool newParagraph = false;
  for (const GedcomNode& part : source->children) {
    if (part.tag == "CONC") {
      raw += part.value;
    } else if (part.tag == "CONT" && part.value.empty()) {
      raw += "   ";
      newParagraph = true;
    } else if (part.tag == "CONT") {
      raw += (newParagraph ? "" : "\r\n") + part.value;
      newParagraph = false;
    }
  }
  return Text(raw);
}

PersonSpec Importer::Person(const GedcomNode& node) {
  PersonSpec person;
  if (const GedcomNode* name = node.Child("NAME")) {
    const std::string& value = name->value;
    const size_t open = value.find('/');
    const size_t close = open == std::string::npos ? open : value.find('/', open + 1);
    std::string given = value.substr(0, open);
    std::string surname, suffix;
    if (open != std::string::npos) {
      surname = value.substr(open + 1, close == std::string::npos ? close : close - open - 1);
      if (close != std::string::npos) suffix = value.substr(close + 1);
    }
    if (const GedcomNode* givn = name->Child("GIVN")) given = givn->value;
    if (const GedcomNode* surn = name->Child("SURN")) surname = surn->value;
    std::string title;
    const GedcomNode* prefix = name->Child("NPFX");
    const GedcomNode* nsfx = name->Child("NSFX");
    if (nsfx != nullptr) {
      title = nsfx->value;
    } else if (!Trim(suffix).empty()) {
      title = suffix;
    } else if (prefix != nullptr) {
      title = prefix->value;
    }

    const std::string givenText = Text(given);
    size_t start = 0;
    while (start < givenText.size()) {
      const size_t blank = givenText.find(' ', start);
      const std::string word =
          givenText.substr(start, blank == std::string::npos ? blank : blank - start);
      if (!word.empty()) person.givenNames.push_back(word);
      if (blank == std::string::npos) break;
      start = blank + 1;
    }
    if (person.givenNames.size() > 3) {
      ++summary_.givenNamesJoined;
      std::string third;
      for (size_t i = 2; i < person.givenNames.size(); ++i) {
        third += (third.empty() ? "" : " ") + person.givenNames[i];
      }
      person.givenNames.resize(2);
      person.givenNames.push_back(third);
    }
    for (std::string& word : person.givenNames) {
      if (word.size() > kNameTextLength) {
        word.resize(kNameTextLength);
        ++summary_.wordsCut;
      }
    }
    person.surname = Word(surname);
    person.title = Word(title);
  }
  if (const GedcomNode* sex = node.Child("SEX")) {
    const std::string value = Trim(sex->value);
    person.sex = value == "M" || value == "F" ? value[0] : 'U';
  } else {
    person.sex = 'U';
  }
  Event(node, {"BIRT"}, person.birthDate, person.birthPlace);
  Event(node, {"CHR", "BAPM"}, person.christeningDate, person.christeningPlace);
  Event(node, {"DEAT"}, person.deathDate, person.deathPlace);
  Event(node, {"BURI"}, person.burialDate, person.burialPlace);

  const GedcomNode* id = node.Child("REFN");
  if (id == nullptr) id = node.Child("AFN");
  if (id != nullptr) {
    person.idNumber = Trim(Text(id->value));
    if (person.idNumber.size() > kIdNumberLength) {
      person.idNumber.resize(kIdNumberLength);
      ++summary_.idsCut;
    }
  }
  for (const GedcomNode& child : node.children) {
    if (child.tag != "NOTE") continue;
    const std::string text = NoteText(child);
    if (text.empty()) continue;
    if (!person.notes.empty()) person.notes += "   ";
    person.notes += text;
  }
  return person;
}

DatabaseWriter Importer::Build(const std::function<void(double)>& progress) {
  std::vector<const GedcomNode*> persons, families;
  for (const GedcomNode& record : records_) {
    if (record.tag == "INDI" && !record.xref.empty()) {
      if (persons.size() < kMostRecords) {
        persons.push_back(&record);
        rins_[record.xref] = static_cast<Rin>(persons.size());
      } else {
        ++summary_.personsDropped;
      }
    } else if (record.tag == "FAM" && !record.xref.empty()) {
      if (families.size() < kMostRecords) {
        families.push_back(&record);
        mrins_[record.xref] = static_cast<Mrin>(families.size());
      } else {
        ++summary_.marriagesDropped;
      }
    } else if (record.tag == "NOTE" && !record.xref.empty()) {
      notes_[record.xref] = &record;
    }
  }

  DatabaseWriter writer;
  for (size_t i = 0; i < persons.size(); ++i) {
    PersonSpec person = Person(*persons[i]);
    const size_t blocks = (person.notes.size() + kNoteTextLength - 1) / kNoteTextLength;
    if (writer.NoteBlockCount() + blocks > kMostRecords) {
      person.notes.clear();
      ++summary_.notesDropped;
    }
    if (!person.notes.empty()) ++summary_.personsWithNotes;
    try {
      writer.AddPerson(person);
    } catch (const KindrexError&) {
      // The word list is full: the person keeps his place, without words.
      PersonSpec bare;
      bare.sex = person.sex;
      bare.birthDate = person.birthDate;
      bare.deathDate = person.deathDate;
      bare.idNumber = person.idNumber;
      writer.AddPerson(bare);
      ++summary_.namesDropped;
    }
    if (progress && i % 2048 == 0) progress(0.5 + 0.4 * static_cast<double>(i) / persons.size());
  }

  // A child is listed in one family only: the first that the child names
  // as his own, or else the first that lists him.
  std::vector<Mrin> parentsOf(persons.size() + 1, 0);
  for (size_t i = 0; i < persons.size(); ++i) {
    for (const GedcomNode& link : persons[i]->children) {
      if (link.tag != "FAMC") continue;
      const auto family = mrins_.find(link.value);
      if (family == mrins_.end()) continue;
      const GedcomNode& fam = *families[family->second - 1u];
      const bool listed = std::any_of(fam.children.begin(), fam.children.end(), [&](auto& c) {
        return c.tag == "CHIL" && c.value == persons[i]->xref;
      });
      if (listed) {
        parentsOf[i + 1] = family->second;
        break;
      }
    }
  }
  for (size_t f = 0; f < families.size(); ++f) {
    MarriageSpec marriage;
    const GedcomNode& fam = *families[f];
    if (const GedcomNode* husband = fam.Child("HUSB")) marriage.husband = RinOf(husband->value);
    if (const GedcomNode* wife = fam.Child("WIFE")) marriage.wife = RinOf(wife->value);
    if (const GedcomNode* married = fam.Child("MARR")) {
      marriage.date = Date(*married);
      marriage.place = Place(*married);
    }
    if (const GedcomNode* divorce = fam.Child("DIV")) marriage.divorced = Trim(divorce->value) != "N";
    const Mrin mrin = static_cast<Mrin>(f + 1);
    for (const GedcomNode& child : fam.children) {
      if (child.tag != "CHIL") continue;
      const Rin rin = RinOf(child.value);
      if (rin == 0) continue;
      if (parentsOf[rin] == 0) parentsOf[rin] = mrin;
      if (parentsOf[rin] != mrin) {
        ++summary_.childrenInTwoFamilies;
        continue;
      }
      if (std::find(marriage.children.begin(), marriage.children.end(), rin) ==
          marriage.children.end()) {
        marriage.children.push_back(rin);
      }
    }
    // The book lists a family's children in the reverse of the sibling chain;
    // the chain runs from the last CHIL to the first, so that the book lists
    // them in the order of the file.
    std::reverse(marriage.children.begin(), marriage.children.end());
    writer.AddMarriage(marriage);
  }

  // Each partner's marriages follow the order of his FAMS lines.
  std::vector<std::vector<Mrin>> marriagesOf(persons.size() + 1);
  for (size_t f = 0; f < families.size(); ++f) {
    const MarriageRecord& m = writer.Marriage(static_cast<Mrin>(f + 1));
    if (m.HusbandRin != 0) marriagesOf[m.HusbandRin].push_back(static_cast<Mrin>(f + 1));
    if (m.WifeRin != 0 && m.WifeRin != m.HusbandRin) {
      marriagesOf[m.WifeRin].push_back(static_cast<Mrin>(f + 1));
    }
  }
  for (size_t i = 0; i < persons.size(); ++i) {
    std::vector<Mrin>& own = marriagesOf[i + 1];
    if (own.size() < 2) continue;
    std::vector<Mrin> ordered;
    for (const GedcomNode& link : persons[i]->children) {
      if (link.tag != "FAMS") continue;
      const auto family = mrins_.find(link.value);
      if (family == mrins_.end()) continue;
      if (std::find(own.begin(), own.end(), family->second) != own.end() &&
          std::find(ordered.begin(), ordered.end(), family->second) == ordered.end()) {
        ordered.push_back(family->second);
      }
    }
    for (Mrin m : own) {
      if (std::find(ordered.begin(), ordered.end(), m) == ordered.end()) ordered.push_back(m);
    }
    writer.SetMarriageOrder(static_cast<Rin>(i + 1), ordered);
  }

  summary_.persons = writer.PersonCount();
  summary_.marriages = writer.MarriageCount();
  summary_.noteBlocks = writer.NoteBlockCount();
  summary_.words = writer.NameCount();
  return writer;
}

// Moves the four files of `from` into `into`, replacing the database there
// (whatever the case of its file names).
void MoveInto(const fs::path& from, const fs::path& into) {
  std::error_code ec;
  fs::create_directories(into, ec);
  if (ec) throw KindrexError("Cannot create the folder " + into.string() + ": " + ec.message() + ".");
  for (std::string_view name : {kIndividualFile, kMarriageFile, kNameFile, kNoteFile}) {
    while (auto old = FindFileNoCase(into, name)) {
      if (old->filename() == name) break;
      fs::remove(*old, ec);
      if (ec) break;
    }
    fs::rename(from / std::string(name), into / std::string(name), ec);
    if (ec) {
      throw KindrexError("Cannot move " + std::string(name) + " into " + into.string() + ": " +
                         ec.message() + ".");
    }
  }
}

}  // namespace

std::string ImportSummary::Report() const {
  std::string report = std::to_string(persons) + " persons, " + std::to_string(marriages) +
                       " marriages, " + std::to_string(personsWithNotes) +
                       " persons with notes (" + std::to_string(noteBlocks) + " note blocks), " +
                       std::to_string(words) + " different words.\n";
  const std::pair<std::size_t, const char*> losses[] = {
      {unreadableDates, "dates that could not be read, left out"},
      {wordsCut, "names or place parts longer than 17 characters, cut"},
      {givenNamesJoined, "persons with more than three given names, the rest joined to the third"},
      {placesShortened, "places of more than four parts, kept as the first and the last three"},
      {charactersReplaced, "characters without an equivalent, replaced by a plain form"},
      {idsCut, "ID numbers longer than 10 characters, cut"},
      {personsDropped, "persons beyond 65,535, left out"},
      {marriagesDropped, "families beyond 65,535, left out"},
      {childrenInTwoFamilies, "children listed in a second family, kept in the first"},
      {missingLinks, "references to records the file does not hold"},
      {notesDropped, "persons whose notes did not fit, left without notes"},
      {namesDropped, "persons whose names did not fit, left without words"}};
  for (const auto& [count, what] : losses) {
    if (count != 0) report += "  " + std::to_string(count) + " " + what + "\n";
  }
  return report;
}

ImportSummary ImportGedcom(const fs::path& file, const fs::path& into,
                           const std::function<void(double)>& progress) {
  return ImportGedcomText(ReadWholeFile(file, "GEDCOM file"), file.string(), into, progress);
}

ImportSummary ImportGedcomText(std::string_view bytes, std::string_view name, const fs::path& into,
                               const std::function<void(double)>& progress) {
  std::vector<GedcomNode> records;
  try {
    records = ParseGedcom(bytes, [&](size_t done) {
      if (progress) progress(0.5 * static_cast<double>(done) / static_cast<double>(bytes.size()));
    });
  } catch (const KindrexError& error) {
    throw KindrexError(std::string(name) + ", " + error.what());
  }
  GedcomEncoding encoding = GedcomEncoding::kUtf8;
  if (bytes.rfind("\xEF\xBB\xBF", 0) != 0 && !records.empty() && records.front().tag == "HEAD") {
    if (const GedcomNode* charset = records.front().Child("CHAR")) {
      encoding = EncodingNamed(Trim(charset->value));
    }
  }

  ImportSummary summary;
  Importer importer(std::move(records), encoding, summary);
  DatabaseWriter writer = importer.Build(progress);

  // Written beside the target first, so that a failure leaves no half-written database.
  fs::path temporary = into;
  temporary += ".import-" + std::to_string(::getpid());
  std::error_code ec;
  fs::remove_all(temporary, ec);
  try {
    writer.Write(temporary);
    MoveInto(temporary, into);
  } catch (...) {
    fs::remove_all(temporary, ec);
    throw;
  }
  fs::remove_all(temporary, ec);
  if (progress) progress(1.0);
  return summary;
}

void SelectDataFolder(const fs::path& settingsDir, const fs::path& folder) {
  std::string path = fs::absolute(folder).lexically_normal().string();
  if (path.empty() || path.back() != '/') path += '/';
  FamilyDatabase database;
  database.Open(folder, false);
  const unsigned persons = database.IndividualCount();
  database.Close();

  SectionReader reader(settingsDir);
  if (!reader.FindSection(kSetPathsSection)) {
    throw KindrexError("The settings file in " + settingsDir.string() + " has no [SetPaths] section.");
  }
  const auto output = reader.NextLine();
  std::vector<std::string> lines{output ? *output : "OutPutFileLocation="};
  const std::string key = "DataFileLocation=";
  while (auto line = reader.NextLine()) {
    if (line->rfind(key, 0) != 0) continue;
    std::string value = line->substr(key.size());
    const size_t comma = value.rfind(',');
    std::string folderText = comma == std::string::npos ? value : value.substr(0, comma);
    const std::string count = comma == std::string::npos ? "" : value.substr(comma);
    if (!folderText.empty() && folderText.back() == '*') folderText.pop_back();
    if (folderText == path) continue;
    lines.push_back(key + folderText + count);
  }
  lines.push_back(key + path + "*," + std::to_string(persons));
  RewriteSection(settingsDir, kSetPathsSection, lines, std::nullopt);
}

}  // namespace kindrex
