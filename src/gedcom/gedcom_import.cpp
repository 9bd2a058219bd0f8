// `kindrex import-gedcom`: a GEDCOM file made into a family database.
//
// The file is read twice, one record at a time. The first pass numbers the
// persons and families, notes where the shared NOTE records stand, and reads
// the families; the second reads the persons and writes them. Only the
// families and the database being written are held in memory.
#include "gedcom/gedcom_import.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/cp437.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "database/database_writer.h"
#include "database/family_database.h"
#include "database/family_items.h"
#include "database/import_journal.h"
#include "database/imported_from.h"
#include "database/person_finder.h"
#include "database/private_list.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/gedcom_text.h"
#include "settings/settings.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// The most persons, families, different words and note blocks the database can hold, as
// CheckCapacity and the Fit methods count them.
constexpr std::size_t kMostRecords = 65535;
// At most this many distinct record names are kept as examples for each kind of change in the
// report.
constexpr std::size_t kMostExamples = 3;
// Between the lines of a note, and between the items of a person's notes:
// in the stored notes a run of three blanks starts a new paragraph.
constexpr std::string_view kNoteLineBreak = "   ";
constexpr char kNonBreakingBlank = '\xFF';  // code page 437

// Strips only blanks and tabs, from both ends.
std::string Trim(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(start, end - start));
}

// A run of three or more blanks inside a note line would start a paragraph:
// the blanks after the second become non-breaking blanks, so that the line
// keeps its layout and stays one line.
std::string KeepBlankRuns(std::string_view line) {
  // Counts the current run of blanks: in "a    b" (four blanks) the third and fourth become 0xFF,
  // so no run of three ordinary blanks survives to be read as a paragraph break.
  std::string out;
  out.reserve(line.size());
  size_t run = 0;
  for (char c : line) {
    run = c == ' ' ? run + 1 : 0;
    out += run > 2 ? kNonBreakingBlank : c;
  }
  return out;
}

// A NAME value in words: "Ivan /Petrov/ Jr." gives "Ivan Petrov Jr.".
std::string NameInWords(std::string_view value) {
  std::string words;
  for (char c : value) {
    if (c == '/') c = ' ';
    // Drops leading blanks and collapses runs, including the runs that slashes turn into; Trim
    // then removes a single trailing blank.
    if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
    words += c;
  }
  return Trim(words);
}

// 65535 as "65,535". Built by appending only: GCC 12 misreads an insert
// into the middle of a string as an overlapping copy (-Wrestrict).
std::string Thousands(std::size_t n) {
  // A comma goes before each digit that has a multiple of three digits after it: for 1234567 that
  // is before the 2 and the 5, giving 1,234,567.
  const std::string digits = std::to_string(n);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// The separator goes only between non-empty items, so notes never gain stray blanks.
void JoinNote(std::string& notes, std::string_view item) {
  if (item.empty()) return;
  if (!notes.empty()) notes += kNoteLineBreak;
  notes += item;
}

// A family as the first pass reads it.
struct Family {
  std::string husband, wife;          // cross-references
  std::vector<std::string> children;  // cross-references, in file order
  PackedDate date;
  PlaceParts place;
  bool divorced = false;
  std::vector<GedcomNode> notes;  // read when the shared notes are known
  // Filled by KeepFact while the record is read, for example with a simplified marriage date;
  // SecondPass adds the family notes to it.
  std::string items;              // facts kept for the notes of both partners
  std::string example;
  int line = 0;  // where the record begins
};

// Builds a DatabaseWriter from a source that can be opened more than once. Build runs FirstPass,
// SecondPass and AddMarriages in that order, and each step relies on the maps and lists the one
// before it filled. example_ and items_ are shared working state: each pass sets them for the
// record at hand, so that summary entries and kept facts land on that record.
class Importer {
 public:
  using SourceMaker = std::function<std::unique_ptr<GedcomSource>()>;
  // Keeps references only, so the maker, options, summary and progress callback must outlive the
  // Importer, as they do in Import.
  Importer(const SourceMaker& makeSource, const ImportOptions& options, ImportSummary& summary,
           const std::function<void(double)>& progress)
      : makeSource_(makeSource), options_(options), summary_(summary), progress_(progress) {}

  DatabaseWriter Build();
  // The cross-reference of each person, by RIN (index 0 = RIN 1).
  const std::vector<std::string>& Xrefs() const { return xrefs_; }
  // The persons whose record restricts them to privacy, with a note each.
  const std::vector<std::pair<Rin, std::string>>& Restricted() const { return restricted_; }

 private:
  void FirstPass();
  void SecondPass(DatabaseWriter& writer);
  void AddMarriages(DatabaseWriter& writer);
  // Maps the bytes read onto a slice of the whole: the first pass reports from 0 to 0.4 and the
  // second from 0.4 to 0.9. A size of 0 reports nothing.
  void Progress(const GedcomReader& reader, std::uint64_t size, double from, double share) {
    if (progress_ && size != 0) {
      progress_(from + share * static_cast<double>(reader.BytesRead()) / static_cast<double>(size));
    }
  }

  // Code page 437 text of the file's bytes; what had to change is counted.
  std::string Text(std::string_view raw) {
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return (c & 0x80) == 0; })) {
      // ASCII is the same in every character set (its control characters
      // are gone already).
      return std::string(raw);
    }
    // Any other text is decoded in the file's character set, stripped of control characters and
    // converted to code page 437, and each kind of change is counted against the current record.
    std::u32string decoded = DecodeGedcomText(raw, encoding_);
    if (const size_t controls = RemoveControlCharacters(decoded)) {
      summary_.Add(ImportChange::kControlRemoved, example_, controls);
    }
    TextChanges changes;
    std::string text = ToCodePage437(decoded, &changes);
    if (changes.transliterated != 0) summary_.Add(ImportChange::kTransliterated, example_);
    if (changes.plainForms != 0) summary_.Add(ImportChange::kPlainForm, example_);
    if (changes.questionMarks != 0) {
      summary_.Add(ImportChange::kQuestionMark, example_, changes.questionMarks);
    }
    return text;
  }
  // Used only for the names shown in the summary. It records no change, because the same text is
  // counted when it is converted for the database.
  std::string Utf8(std::string_view raw) const {
    std::u32string decoded = DecodeGedcomText(raw, encoding_);
    RemoveControlCharacters(decoded);
    return EncodeUtf8(decoded);
  }
  // Names and place parts are trimmed after conversion and cut to kNameTextLength.
  std::string Word(std::string_view raw) {
    std::string word = Trim(Text(raw));
    if (word.size() > kNameTextLength) {
      word.resize(kNameTextLength);
      summary_.Add(ImportChange::kWordCut, example_);
    }
    return word;
  }
  // A fact the database has no field for: an item of the notes, or left out.
  void KeepFact(const std::string& item) {
    if (options_.lossy) {
      summary_.Add(ImportChange::kFactDropped, example_);
    } else {
      JoinNote(items_, item);
      summary_.Add(ImportChange::kFactInNotes, example_);
    }
  }
  PackedDate Date(const GedcomNode& event, std::string_view what);
  PlaceParts Place(const GedcomNode& event);
  void Event(const GedcomNode& person, std::initializer_list<std::string_view> tags,
             std::string_view what, PackedDate& date, PlaceParts& place);
  std::string NoteText(const GedcomNode& note);
  PersonSpec Person(const GedcomNode& node);
  // An empty cross-reference means no link and is not reported. An unknown one is reported and
  // also gives 0, which no person's RIN ever is.
  Rin RinOf(const std::string& xref) {
    if (xref.empty()) return 0;
    const auto found = rins_.find(xref);
    if (found == rins_.end()) {
      MissingLink(leftOutPersons_.count(xref) != 0);
      return 0;
    }
    return found->second;
  }
  // Tells links to records left out because the database was full apart from links to records the
  // file never defines.
  void MissingLink(bool leftOut) {
    summary_.Add(leftOut ? ImportChange::kLinkToLeftOut : ImportChange::kMissingLink, example_);
  }
  // How a record without a cross-reference is named in the summary.
  static std::string Example(const GedcomNode& record) {
    return record.xref.empty() ? "line " + std::to_string(record.line) : record.xref;
  }
  // Reports a cross-reference defined a second time at `record`.
  void DefinedTwice(const GedcomNode& record, int firstLine) {
    summary_.Add(ImportChange::kXrefTwice, record.xref + " (lines " + std::to_string(firstLine) +
                                               " and " + std::to_string(record.line) + ")");
  }
  void AddRemoved(ImportChange kind, const GedcomReader::Removed& removed);
  // Leaves out the words of `person` when they do not all fit in Name2.Dat.
  void FitNames(const DatabaseWriter& writer, PersonSpec& person);
  void FitNotes(const DatabaseWriter& writer, PersonSpec& person);
  // Refuses a file that needs more than the database holds, unless `truncate`.
  void CheckCapacity(const DatabaseWriter& writer) const;

  const SourceMaker& makeSource_;
  const ImportOptions& options_;
  ImportSummary& summary_;
  const std::function<void(double)>& progress_;
  GedcomEncoding encoding_ = GedcomEncoding::kUtf8;
  std::string example_;  // the record being read, as the summary names it
  std::string items_;    // the facts kept for the notes of that record
  std::vector<std::string> xrefs_;
  std::vector<std::pair<Rin, std::string>> restricted_;
  std::unordered_map<std::string, Rin> rins_;
  std::unordered_map<std::string, Mrin> mrins_;
  std::vector<Family> families_;
  std::unordered_map<std::string, GedcomReader::Position> notePositions_;
  std::unique_ptr<GedcomSource> noteSource_;
  std::unique_ptr<GedcomReader> noteReader_;
  std::unordered_map<Rin, std::string> partnerItems_;       // facts of a person's families
  std::vector<std::vector<Mrin>> ownFamilies_, marriages_;  // FAMC and FAMS, by RIN - 1

  // What the database cannot hold: the records beyond its reach, and what
  // the records within it need.
  std::vector<int> personLines_;  // where each person's record begins, by RIN - 1
  std::unordered_set<std::string> leftOutPersons_, leftOutFamilies_;
  std::size_t personsInFile_ = 0, familiesInFile_ = 0, noteBlocksNeeded_ = 0;
  std::unordered_set<std::string> wordsLeftOut_;
};

void Importer::AddRemoved(ImportChange kind, const GedcomReader::Removed& removed) {
  for (size_t i = 0; i < removed.lines.size(); ++i) {
    summary_.Add(kind, "line " + std::to_string(removed.lines[i]), i == 0 ? removed.count : 0);
  }
}

// NewNames gives the words this person would add to the word list. If they would push the list
// past kMostRecords, every name and place of the person is dropped, and the words are remembered
// so that CheckCapacity can report the true need.
void Importer::FitNames(const DatabaseWriter& writer, PersonSpec& person) {
  std::vector<std::string> words = writer.NewNames(person);
  if (writer.NameCount() + words.size() <= kMostRecords) return;
  for (std::string& word : words) wordsLeftOut_.insert(std::move(word));
  person.givenNames.clear();
  person.surname.clear();
  person.title.clear();
  for (PlaceParts* place :
       {&person.birthPlace, &person.christeningPlace, &person.deathPlace, &person.burialPlace}) {
    *place = {};
  }
  summary_.Add(ImportChange::kNamesDropped, example_);
}

void Importer::FitNotes(const DatabaseWriter& writer, PersonSpec& person) {
  // Blocks are rounded up: notes one character longer than a block need two blocks. The need is
  // counted before any drop, so the capacity report shows what the whole file needs.
  const size_t blocks = (person.notes.size() + kNoteTextLength - 1) / kNoteTextLength;
  noteBlocksNeeded_ += blocks;
  if (writer.NoteBlockCount() + blocks <= kMostRecords) return;
  person.notes.clear();
  summary_.Add(ImportChange::kNotesDropped, example_);
}

void Importer::CheckCapacity(const DatabaseWriter& writer) const {
  size_t words = writer.NameCount();
  // A dropped word that a later person brought into the list is not counted twice.
  for (const std::string& word : wordsLeftOut_) words += writer.HasName(word) ? 0 : 1;
  std::string over;
  for (const auto& [needed, what] :
       {std::pair{personsInFile_, "persons"}, std::pair{familiesInFile_, "families"},
        std::pair{words, "different words of names and places"},
        std::pair{noteBlocksNeeded_, "blocks of notes"}}) {
    // For 70000 persons the entry reads "70,000 persons (4,465 more than the 65,535 it can hold)".
    if (needed <= kMostRecords) continue;
    over += (over.empty() ? "" : ", ") + Thousands(needed) + " " + what + " (" +
            Thousands(needed - kMostRecords) + " more than the " + Thousands(kMostRecords) +
            " it can hold)";
  }
  // The error is raised only after the whole database is built, so every limit that is exceeded is
  // named at once; Import turns it into an import that writes nothing.
  if (over.empty() || options_.truncate) return;
  throw KindrexError("the family database cannot hold all of it: " + over +
                     ". --truncate imports what fits and leaves out the rest");
}

PackedDate Importer::Date(const GedcomNode& event, std::string_view what) {
  const GedcomNode* date = event.Child("DATE");
  // A missing or blank DATE gives an empty date and records nothing.
  if (date == nullptr || Trim(date->value).empty()) return {};
  const GedcomDate parsed = ParseGedcomDate(date->value);
  // Any date the database cannot hold in full is counted and kept in words as a fact, such as
  // "Birth date as given: BET 1850 AND 1860"; it is lost only when lossy is set.
  if (!parsed.date || !parsed.exact) {
    summary_.Add(parsed.date ? ImportChange::kDateSimplified : ImportChange::kDateUnreadable,
                 example_);
    KeepFact(std::string(what) + " date as given: " + Text(parsed.phrase));
  }
  return parsed.date.value_or(PackedDate{});
}

PlaceParts Importer::Place(const GedcomNode& event) {
  PlaceParts parts;
  const GedcomNode* place = event.Child("PLAC");
  if (place == nullptr) return parts;
  // Split before conversion: each part is converted once.
  std::vector<std::string_view> words;
  const std::string_view text = place->value;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    words.push_back(text.substr(start, comma - start));
  }
  words.push_back(text.substr(start));
  // A PLAC holding only blanks is no place, but blank parts between commas are kept as empty
  // parts.
  if (words.size() == 1 && Trim(words[0]).empty()) return parts;
  if (words.size() > 4) {
    // The place itself and its three largest divisions are kept.
    words.erase(words.begin() + 1, words.end() - 3);
    summary_.Add(ImportChange::kPlaceShortened, example_);
  }
  for (size_t i = 0; i < words.size(); ++i) parts[i] = Word(words[i]);
  return parts;
}

void Importer::Event(const GedcomNode& person, std::initializer_list<std::string_view> tags,
                     std::string_view what, PackedDate& date, PlaceParts& place) {
  // The first tag in the list that the person has wins, so a CHR is used before a BAPM, and the
  // BAPM is then ignored.
  for (std::string_view tag : tags) {
    if (const GedcomNode* event = person.Child(tag)) {
      date = Date(*event, what);
      place = Place(*event);
      return;
    }
  }
}

std::string Importer::NoteText(const GedcomNode& note) {
  const GedcomNode* source = &note;
  GedcomNode shared;
  // A value such as @N1@ points to a shared NOTE record, which is read again at the position
  // FirstPass noted; "@@" alone is too short to count. A pointer to no known record is counted as
  // a missing link and gives no text.
  if (note.value.size() > 2 && note.value.front() == '@' && note.value.back() == '@') {
    const auto found = notePositions_.find(note.value);
    if (found == notePositions_.end()) {
      summary_.Add(ImportChange::kMissingLink, example_);
      return {};
    }
    shared = noteReader_->ReadAt(found->second);
    source = &shared;
  }
  // CONC continues the line, CONT starts the next one; each line stays a line.
  std::vector<std::string> lines{source->value};
  for (const GedcomNode& part : source->children) {
    if (part.tag == "CONC") lines.back() += part.value;
    if (part.tag == "CONT") lines.push_back(part.value);
  }
  // Each line is converted and its blank runs made non-breaking before the lines are joined by
  // three blanks, so the only paragraph breaks are the ones between GEDCOM lines.
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += kNoteLineBreak;
    text += KeepBlankRuns(Text(line));
  }
  return Trim(text);
}

PersonSpec Importer::Person(const GedcomNode& node) {
  PersonSpec person;
  const GedcomNode* name = node.Child("NAME");
  if (name != nullptr) {
    const std::string& value = name->value;
    // The surname is what lies between the first two slashes, the given names are what comes
    // before, and the suffix is what comes after. "Ivan /Petrov/ Jr." gives "Ivan ", "Petrov" and
    // " Jr."; with no second slash the surname runs to the end.
    const size_t open = value.find('/');
    const size_t close = open == std::string::npos ? open : value.find('/', open + 1);
    std::string given = value.substr(0, open);
    std::string surname, suffix;
    if (open != std::string::npos) {
      surname = value.substr(open + 1, close == std::string::npos ? close : close - open - 1);
      if (close != std::string::npos) suffix = value.substr(close + 1);
    }
    // The name itself comes first; its parts only where it is silent.
    const GedcomNode* givn = name->Child("GIVN");
    if (Trim(given).empty() && givn != nullptr) given = givn->value;
    const GedcomNode* surn = name->Child("SURN");
    if (Trim(surname).empty() && surn != nullptr) surname = surn->value;
    std::string title;
    const GedcomNode* prefix = name->Child("NPFX");
    const GedcomNode* nsfx = name->Child("NSFX");
    // The title is NSFX, else the suffix after the slashes, else NPFX; a non-blank NPFX that loses
    // to either is kept as a fact.
    if (nsfx != nullptr && !Trim(nsfx->value).empty()) {
      title = nsfx->value;
    } else if (!Trim(suffix).empty()) {
      title = suffix;
    }
    if (title.empty() && prefix != nullptr) {
      title = prefix->value;
    } else if (prefix != nullptr && !Trim(prefix->value).empty()) {
      KeepFact("Name prefix: " + Trim(Text(prefix->value)));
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
    // Only three given names fit: "Anna Maria Luise Charlotte" becomes Anna, Maria and "Luise
    // Charlotte", and the loop below may then cut that third word.
    if (person.givenNames.size() > 3) {
      summary_.Add(ImportChange::kGivenNamesJoined, example_);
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
        summary_.Add(ImportChange::kWordCut, example_);
      }
    }
    person.surname = Word(surname);
    person.title = Word(title);
  }
  for (const GedcomNode& other : node.children) {
    // Each NAME other than the first that has any words is kept as another name.
    if (other.tag == "NAME" && &other != name && !NameInWords(other.value).empty()) {
      KeepFact("Also known as: " + Text(NameInWords(other.value)));
    }
  }
  if (const GedcomNode* sex = node.Child("SEX")) {
    const std::string value = Trim(sex->value);
    // Any value but M or F, and a missing SEX line, are stored as U.
    person.sex = value == "M" || value == "F" ? value[0] : 'U';
  } else {
    person.sex = 'U';
  }
  Event(node, {"BIRT"}, "Birth", person.birthDate, person.birthPlace);
  Event(node, {"CHR", "BAPM"}, "Christening", person.christeningDate, person.christeningPlace);
  Event(node, {"DEAT"}, "Death", person.deathDate, person.deathPlace);
  Event(node, {"BURI"}, "Burial", person.burialDate, person.burialPlace);

  // REFN is taken before AFN, and the ID is cut to kIdNumberLength.
  const GedcomNode* id = node.Child("REFN");
  if (id == nullptr) id = node.Child("AFN");
  if (id != nullptr) {
    person.idNumber = Trim(Text(id->value));
    if (person.idNumber.size() > kIdNumberLength) {
      person.idNumber.resize(kIdNumberLength);
      summary_.Add(ImportChange::kIdCut, example_);
    }
  }
  for (const GedcomNode& child : node.children) {
    // The person's own notes come first; SecondPass appends the kept facts after them.
    if (child.tag == "NOTE") JoinNote(person.notes, NoteText(child));
  }
  return person;
}

// Reads every record in order. It checks the header and the character set, gives RINs and MRINs by
// position, reads the families in full and notes where each shared NOTE stands, all without
// keeping the persons.
void Importer::FirstPass() {
  rins_.reserve(kMostRecords);
  const std::unique_ptr<GedcomSource> source = makeSource_();
  GedcomReader reader(*source);
  bool first = true;
  std::string lastTag;
  for (;;) {
    std::optional<GedcomNode> record;
    try {
      record = reader.NextRecord();
    } catch (const KindrexError& error) {
      // A file whose very first line is no GEDCOM line is no GEDCOM file.
      const std::string why = error.what();
      // Only an error on the first line, before any record, is restated as no GEDCOM file; a
      // message that already says so, and any later error, pass unchanged.
      if (!first || reader.LineNumber() > 1 || why.find("not a GEDCOM file") != std::string::npos) {
        throw;
      }
      throw KindrexError("this is not a GEDCOM file (" + why + ")");
    }
    if (!record) break;
    if (first) {
      if (record->tag != "HEAD") {
        throw KindrexError("this is not a GEDCOM file: it does not begin with \"0 HEAD\"");
      }
      first = false;
      const GedcomNode* charset = record->Child("CHAR");
      // When the reader has detected UTF-16 or a UTF-8 mark, the CHAR line of the header is
      // ignored.
      if (!reader.Utf16() && !reader.Utf8Mark() && charset != nullptr) {
        encoding_ = EncodingNamed(Trim(charset->value));
      }
      continue;
    }
    // Remembered so that a file whose last record is not TRLR can be reported as perhaps cut
    // short.
    lastTag = record->tag;
    // Every person and family is kept, one defined twice too (the links go
    // to the first), as far as the database reaches.
    if (record->tag == "INDI") {
      // Every INDI counts toward the capacity need, whether it is kept or not.
      ++personsInFile_;
      const auto first = record->xref.empty() ? rins_.end() : rins_.find(record->xref);
      if (first != rins_.end()) DefinedTwice(*record, personLines_[first->second - 1u]);
      // RINs follow the order of INDI records, including records without a cross-reference and
      // second definitions, so SecondPass can give the same numbers by counting alone; only the
      // first definition enters rins_.
      if (xrefs_.size() < kMostRecords) {
        xrefs_.push_back(record->xref);
        personLines_.push_back(record->line);
        if (!record->xref.empty() && first == rins_.end()) {
          rins_.emplace(record->xref, static_cast<Rin>(xrefs_.size()));
        }
      } else {
        summary_.Add(ImportChange::kPersonDropped, Example(*record));
        // A second definition of a kept person is not marked as left out, so links to it still go
        // to the first.
        if (first == rins_.end()) leftOutPersons_.insert(record->xref);
      }
    } else if (record->tag == "FAM") {
      ++familiesInFile_;
      const auto first = record->xref.empty() ? mrins_.end() : mrins_.find(record->xref);
      if (first != mrins_.end()) DefinedTwice(*record, families_[first->second - 1u].line);
      if (families_.size() >= kMostRecords) {
        summary_.Add(ImportChange::kFamilyDropped, Example(*record));
        if (first == mrins_.end()) leftOutFamilies_.insert(record->xref);
        continue;
      }
      if (!record->xref.empty() && first == mrins_.end()) {
        mrins_.emplace(record->xref, static_cast<Mrin>(families_.size() + 1));
      }
      Family family;
      family.line = record->line;
      // Setting example_ and clearing items_ makes Date, Place and KeepFact name this family and
      // gather its facts.
      example_ = family.example = Example(*record);
      items_.clear();
      for (GedcomNode& part : record->children) {
        // Only the first HUSB and WIFE count; every CHIL is kept in file order, repeats included,
        // for AddMarriages to sort out.
        if (part.tag == "HUSB" && family.husband.empty()) family.husband = part.value;
        if (part.tag == "WIFE" && family.wife.empty()) family.wife = part.value;
        if (part.tag == "CHIL") family.children.push_back(part.value);
        if (part.tag == "NOTE") family.notes.push_back(std::move(part));
      }
      if (const GedcomNode* married = record->Child("MARR")) {
        family.date = Date(*married, "Marriage");
        family.place = Place(*married);
      }
      if (const GedcomNode* divorce = record->Child("DIV")) {
        // Any DIV marks the couple divorced, one with no value included, unless its value is N.
        family.divorced = Trim(divorce->value) != "N";
      }
      family.items = std::move(items_);
      families_.push_back(std::move(family));
    } else if (record->tag == "NOTE" && !record->xref.empty()) {
      // The first NOTE record with a given cross-reference keeps its position; a second one is
      // only reported.
      const auto [first, fresh] = notePositions_.emplace(record->xref, reader.RecordPosition());
      if (!fresh) DefinedTwice(*record, first->second.line);
    }
    Progress(reader, source->Size(), 0.0, 0.4);
  }
  // A source with no records at all never clears first.
  if (first) throw KindrexError("this is not a GEDCOM file: it does not begin with \"0 HEAD\"");
  if (personsInFile_ == 0) throw KindrexError("the file holds no person (no INDI record)");
  summary_.endsWithoutTrailer = lastTag != "TRLR";
  AddRemoved(ImportChange::kNulRemoved, reader.NulsRemoved());
  AddRemoved(ImportChange::kControlRemoved, reader.ControlsRemoved());
}

// First turns each family's notes into facts and hands them to both partners. Then it reads the
// file again and writes each kept INDI as the next person, recording the FAMC and FAMS links that
// AddMarriages needs.
void Importer::SecondPass(DatabaseWriter& writer) {
  // The notes of the families, now that every shared note is known, go to
  // both partners, marked with their marriage so that the book can keep them
  // as private as the marriage.
  for (Family& family : families_) {
    // The MRIN is the family's index plus one, as FirstPass gave it.
    const auto mrin = static_cast<Mrin>(&family - families_.data() + 1);
    example_ = family.example;
    // Family notes are added after the facts FirstPass kept, such as a simplified marriage date.
    items_ = std::move(family.items);
    for (const GedcomNode& note : family.notes) {
      const std::string text = NoteText(note);
      if (!text.empty()) KeepFact("Family note: " + text);
    }
    family.notes.clear();
    family.notes.shrink_to_fit();
    if (items_.empty()) continue;
    for (const std::string* partner : {&family.husband, &family.wife}) {
      // A missing partner has an empty cross-reference, which rins_ never holds, so that partner
      // is skipped.
      const auto found = rins_.find(*partner);
      if (found != rins_.end()) {
        JoinNote(partnerItems_[found->second], MarkFamilyItems(mrin, items_));
      }
    }
  }

  const std::unique_ptr<GedcomSource> source = makeSource_();
  GedcomReader reader(*source);
  ownFamilies_.resize(xrefs_.size());
  marriages_.resize(xrefs_.size());
  while (std::optional<GedcomNode> record = reader.NextRecord()) {
    if (record->tag != "INDI") continue;
    // The persons come in the order of the first pass; those beyond the
    // database's reach are left out.
    if (writer.PersonCount() == xrefs_.size()) break;
    // Persons are written in file order, so the count written so far plus one is the RIN FirstPass
    // gave this record; once every kept person is written, the rest of the file is skipped.
    const auto rin = static_cast<Rin>(writer.PersonCount() + 1);
    const GedcomNode* name = record->Child("NAME");
    // The summary names the person by cross-reference or line, followed by the name in UTF-8.
    example_ = Example(*record) + (name ? " " + Utf8(NameInWords(name->value)) : "");
    items_.clear();
    PersonSpec person = Person(*record);
    if (const GedcomNode* restriction = record->Child("RESN")) {
      std::string word = Trim(restriction->value);
      for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Only privacy and confidential, in any letter case, put the person on the private list; the
      // note records which record and which word did it.
      if (word == "privacy" || word == "confidential") {
        restricted_.emplace_back(rin, record->xref + " RESN " + word);
      }
    }
    // Notes end up as the person's NOTEs, then the facts kept while reading the person, then the
    // facts of the person's families; each partner entry is used once and then erased.
    JoinNote(person.notes, items_);
    if (const auto partner = partnerItems_.find(rin); partner != partnerItems_.end()) {
      JoinNote(person.notes, partner->second);
      partnerItems_.erase(partner);
    }
    // Notes are fitted before the names.
    FitNotes(writer, person);
    if (!person.notes.empty()) ++summary_.personsWithNotes;
    // The word list full, the person keeps his place without words.
    FitNames(writer, person);
    writer.AddPerson(person);
    for (const GedcomNode& link : record->children) {
      // FAMC links become the person's own families and FAMS links the person's marriages, stored
      // by RIN; a link to an unknown family is reported and dropped.
      if ((link.tag != "FAMC" && link.tag != "FAMS") || link.value.empty()) continue;
      const auto family = mrins_.find(link.value);
      if (family == mrins_.end()) {
        MissingLink(leftOutFamilies_.count(link.value) != 0);
        continue;
      }
      (link.tag == "FAMC" ? ownFamilies_ : marriages_)[rin - 1u].push_back(family->second);
    }
    Progress(reader, source->Size(), 0.4, 0.5);
  }
}

void Importer::AddMarriages(DatabaseWriter& writer) {
  // A child is listed in one family only: the first that the child names
  // as his own and that lists him, or else the first that lists him.
  std::vector<std::vector<Rin>> children(families_.size());
  // Each family's children are first reduced to known RINs without repeats; RinOf reports an
  // unknown CHIL under the family's name.
  for (size_t f = 0; f < families_.size(); ++f) {
    example_ = families_[f].example;
    for (const std::string& xref : families_[f].children) {
      const Rin rin = RinOf(xref);
      if (rin != 0 && std::find(children[f].begin(), children[f].end(), rin) == children[f].end()) {
        children[f].push_back(rin);
      }
    }
  }
  // Indexed by RIN, with index 0 unused; a value of 0 means no family yet.
  std::vector<Mrin> parentsOf(xrefs_.size() + 1, 0);
  // A child's own family is the first of the child's FAMC families that also lists the child.
  for (size_t i = 0; i < ownFamilies_.size(); ++i) {
    for (Mrin mrin : ownFamilies_[i]) {
      const std::vector<Rin>& listed = children[mrin - 1u];
      if (std::find(listed.begin(), listed.end(), static_cast<Rin>(i + 1)) != listed.end()) {
        parentsOf[i + 1] = mrin;
        break;
      }
    }
  }
  for (size_t f = 0; f < families_.size(); ++f) {
    const Family& family = families_[f];
    example_ = family.example;
    MarriageSpec marriage;
    marriage.husband = RinOf(family.husband);
    marriage.wife = RinOf(family.wife);
    marriage.date = family.date;
    marriage.place = family.place;
    marriage.divorced = family.divorced;
    // A marriage place whose new words would overfill the word list is dropped whole, as FitNames
    // does for persons.
    if (std::vector<std::string> words = writer.NewNames(marriage.place);
        writer.NameCount() + words.size() > kMostRecords) {
      for (std::string& word : words) wordsLeftOut_.insert(std::move(word));
      marriage.place = {};
      summary_.Add(ImportChange::kNamesDropped, example_);
    }
    const Mrin mrin = static_cast<Mrin>(f + 1);
    for (Rin rin : children[f]) {
      // A child that no FAMC settled goes to the first family that lists it; any other family
      // listing the child reports this and leaves the child out. A child with FAMC @F2@ listed by
      // F1 and F2 is kept only in F2.
      if (parentsOf[rin] == 0) parentsOf[rin] = mrin;
      if (parentsOf[rin] != mrin) {
        summary_.Add(ImportChange::kChildInTwoFamilies, example_);
        continue;
      }
      marriage.children.push_back(rin);
    }
    // The book lists a family's children in the reverse of the sibling chain;
    // the chain runs from the last CHIL to the first, so that the book lists
    // them in the order of the file.
    std::reverse(marriage.children.begin(), marriage.children.end());
    writer.AddMarriage(marriage);
  }

  // Each partner's marriages follow the order of his FAMS lines.
  std::vector<std::vector<Mrin>> marriagesOf(xrefs_.size() + 1);
  for (size_t f = 0; f < families_.size(); ++f) {
    const MarriageRecord& m = writer.Marriage(static_cast<Mrin>(f + 1));
    if (m.HusbandRin != 0) marriagesOf[m.HusbandRin].push_back(static_cast<Mrin>(f + 1));
    if (m.WifeRin != 0 && m.WifeRin != m.HusbandRin) {
      marriagesOf[m.WifeRin].push_back(static_cast<Mrin>(f + 1));
    }
  }
  for (size_t i = 0; i < marriages_.size(); ++i) {
    std::vector<Mrin>& own = marriagesOf[i + 1];
    // A person with fewer than two marriages needs no ordering.
    if (own.size() < 2) continue;
    std::vector<Mrin> ordered;
    // FAMS order comes first, without repeats and only for families that name the person as a
    // partner; the rest follow by MRIN. With marriages 3 and 7 and a single FAMS to 7, the order
    // is 7, 3.
    for (Mrin mrin : marriages_[i]) {
      if (std::find(own.begin(), own.end(), mrin) != own.end() &&
          std::find(ordered.begin(), ordered.end(), mrin) == ordered.end()) {
        ordered.push_back(mrin);
      }
    }
    for (Mrin m : own) {
      if (std::find(ordered.begin(), ordered.end(), m) == ordered.end()) ordered.push_back(m);
    }
    writer.SetMarriageOrder(static_cast<Rin>(i + 1), ordered);
  }
}

DatabaseWriter Importer::Build() {
  // The order of these steps is required. FirstPass fills the numbers, note positions and
  // families. The note reader has its own source, so reading a shared note does not move the
  // second pass's reader. SecondPass writes the persons that AddMarriages then links.
  FirstPass();
  noteSource_ = makeSource_();
  noteReader_ = std::make_unique<GedcomReader>(*noteSource_);
  DatabaseWriter writer;
  SecondPass(writer);
  AddMarriages(writer);
  // The counts are taken from what was written, after any drops.
  summary_.persons = writer.PersonCount();
  summary_.marriages = writer.MarriageCount();
  summary_.noteBlocks = writer.NoteBlockCount();
  summary_.words = writer.NameCount();
  CheckCapacity(writer);
  return writer;
}

ImportSummary Import(const Importer::SourceMaker& makeSource, std::string_view name,
                     const std::string& importedFrom, const fs::path& into,
                     const std::function<void(double)>& progress, const ImportOptions& options) {
  ImportSummary summary;
  Importer importer(makeSource, options, summary, progress);
  DatabaseWriter writer;
  // Any error while building is reported with the file's name; nothing has been staged at that
  // point.
  try {
    writer = importer.Build();
  } catch (const KindrexError& error) {
    throw KindrexError(std::string(name) + ", " + error.what() + "; nothing was imported.");
  }

  // Every file is written in full before any takes its place, and all take
  // their places together.
  StagedImport staged(into, options.afterStep);
  writer.EachFile(
      [&](std::string_view file, std::string_view bytes) { staged.Stage(file, bytes); });
  // The cross-reference file lists each kept person on its own line as xref, tab, RIN; persons
  // without a cross-reference are skipped.
  std::string xrefs;
  for (size_t i = 0; i < importer.Xrefs().size(); ++i) {
    if (importer.Xrefs()[i].empty()) continue;
    xrefs += importer.Xrefs()[i] + "\t" + std::to_string(i + 1) + "\n";
  }
  staged.Stage(kXrefFile, xrefs);
  // Always written: a list left from an earlier database would name others.
  staged.Stage(kPrivateListFile, PrivateListText(importer.Restricted()));
  staged.Stage(kImportedFromFile, importedFrom);
  staged.Install();
  summary.xrefFile = into / std::string(kXrefFile);
  summary.privateFile = into / std::string(kPrivateListFile);
  summary.privatePersons = importer.Restricted().size();
  // Progress reaches 1.0 only after every file has been installed.
  if (progress) progress(1.0);
  return summary;
}

}  // namespace

// The count always grows by n. The example is kept only while fewer than three are kept, and only
// when it is non-empty and new.
void ImportSummary::Add(ImportChange kind, const std::string& example, std::size_t n) {
  Change& change = changes[static_cast<size_t>(kind)];
  change.count += n;
  if (change.examples.size() < kMostExamples && !example.empty() &&
      std::find(change.examples.begin(), change.examples.end(), example) == change.examples.end()) {
    change.examples.push_back(example);
  }
}

// Gives a first line of totals, then a line for each kind of change that happened, in enum order,
// with its examples and "..." when the count exceeds them: a count of 5 with examples A, B and C
// ends in "A, B, C, ...".
std::string ImportSummary::Report() const {
  std::string report = std::to_string(persons) + " persons, " + std::to_string(marriages) +
                       " marriages, " + std::to_string(personsWithNotes) + " persons with notes (" +
                       std::to_string(noteBlocks) + " note blocks), " + std::to_string(words) +
                       " different words.\n";
  static const char* const kWhat[] = {
      "dates stored in a simpler form that is still true (\"BET 1820 AND 1825\" as after 1820)",
      "dates that could not be read, left out of the date fields",
      ("facts without a field of their own (other names, family notes, exact dates), kept in the "
       "persons' notes"),
      "facts without a field of their own (other names, family notes, exact dates), left out",
      "names, places or notes in other scripts, written in Latin letters",
      "names, places or notes with letters or signs written in a plainer form",
      "characters without any Latin form, written as \"?\"",
      "names or place parts longer than 17 characters, cut",
      "persons with more than three given names, the rest joined to the third",
      "places of more than four parts, kept as the first and the last three",
      "ID numbers longer than 10 characters, cut",
      "persons beyond 65,535, left out",
      "families beyond 65,535, left out",
      "references to persons or families left out",
      "children listed in a second family, kept in the first",
      "references to records the file does not hold",
      "persons whose notes did not fit, their notes left out",
      "persons and families whose names or places did not fit, those words left out",
      "cross-references defined twice, both records kept and the links going to the first",
      "NUL bytes, removed",
      "control characters (such as escape or form feed), removed"};
  // Keeps the table the same length as the enum, so each kind finds its own line by index.
  static_assert(std::size(kWhat) == static_cast<size_t>(ImportChange::kCount));
  for (size_t kind = 0; kind < changes.size(); ++kind) {
    const Change& change = changes[kind];
    if (change.count == 0) continue;
    report += "  " + std::to_string(change.count) + " " + kWhat[kind];
    std::string examples;
    for (const std::string& example : change.examples) {
      examples += (examples.empty() ? "" : ", ") + example;
    }
    report += examples.empty()
                  ? "\n"
                  : ": " + examples + (change.count > change.examples.size() ? ", ..." : "") + "\n";
  }
  if (endsWithoutTrailer) {
    report += "  The file does not end with its TRLR line: it may have been cut short.\n";
  }
  return report;
}

ImportSummary ImportGedcom(const fs::path& file, const fs::path& into,
                           const std::function<void(double)>& progress,
                           const ImportOptions& options) {
  // The maker opens the file afresh on each call; the import calls it once for each pass and once
  // for the note reader.
  return Import([&file] { return GedcomSource::OfFile(file); }, file.string(),
                ImportedFromText(file), into, progress, options);
}

ImportSummary ImportGedcomText(std::string_view bytes, std::string_view name, const fs::path& into,
                               const std::function<void(double)>& progress,
                               const ImportOptions& options) {
  // The lambda holds only a view of the bytes, so they must outlive the import; no imported-from
  // text is recorded.
  return Import([bytes] { return GedcomSource::OfBytes(bytes); }, name, "", into, progress,
                options);
}
namespace {

KindrexError NoSetPathsError(const fs::path& settingsDir) {
  return KindrexError("The settings file " +
                      (settingsDir / std::string(kSettingsFileName)).string() + " has no " +
                      std::string(kSetPathsSection) + " section to select the data folder in.");
}

}  // namespace

void CheckSettingsForSelect(const fs::path& settingsDir) {
  // With neither the settings file nor its temporary copy present there is nothing to check;
  // otherwise the section named by kSetPathsSection must exist.
  if (!fs::exists(settingsDir / std::string(kSettingsFileName)) &&
      !fs::exists(settingsDir / std::string(kSettingsTempName))) {
    return;
  }
  SectionReader reader(settingsDir);
  if (!reader.FindSection(kSetPathsSection)) throw NoSetPathsError(settingsDir);
}

void SelectDataFolder(const fs::path& settingsDir, const fs::path& folder) {
  // The folder is opened as a database only to count its persons, and it is closed before the
  // settings are written.
  FamilyDatabase database;
  database.Open(folder, false);
  const long persons = database.IndividualCount();
  database.Close();
  SelectDataFolderInSettings(settingsDir, {DataFolderText(folder), true, persons});
}

}  // namespace kindrex
