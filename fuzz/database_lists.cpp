// Fuzz target: the files beside a family database, read as a book run and
// `kindrex persons` read them. The input is the lengths of Private.Ini and
// XrefRin.Txt as 16-bit numbers (least significant byte first), then their
// bytes, then the journal of an import stopped part-way (the rest; none when
// empty). The journal's staging folder holds copies of the database's files,
// so that a whole journal puts them in place again.
#include "database/database_writer.h"
#include "database/import_journal.h"
#include "database/person_finder.h"
#include "database/private_list.h"
#include "fuzz_support.h"

namespace {
using namespace kindrex;
namespace fs = std::filesystem;

// A small family: two generations, a second marriage.
void WriteFamily(const fs::path& folder) {
  DatabaseWriter db;
  auto person = [&](std::string given, std::string surname, char sex) {
    PersonSpec entry;
    entry.givenNames = {std::move(given)};
    entry.surname = std::move(surname);
    entry.sex = sex;
    return db.AddPerson(entry);
  };
  const Rin john = person("John", "Smith", 'M');
  const Rin mary = person("Mary", "Jones", 'F');
  const Rin anne = person("Anne", "Brown", 'F');
  const Rin child = person("Ann", "Smith", 'F');
  MarriageSpec first;
  first.husband = john;
  first.wife = mary;
  first.children = {child};
  db.AddMarriage(first);
  MarriageSpec second;
  second.husband = john;
  second.wife = anne;
  db.AddMarriage(second);
  db.Write(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir =
      fuzz::BookFolder("lists", {{"RecordNumber=", "1"}, {"LivingPersons=", "names"}});
  if (size < 4) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  auto take = [&](std::size_t length) {
    const std::string_view bytes = rest.substr(0, std::min(length, rest.size()));
    rest.remove_prefix(bytes.size());
    return bytes;
  };
  const std::string_view privateList = take(data[0] | (data[1] << 8));
  const std::string_view xrefs = take(data[2] | (data[3] << 8));
  const std::string_view journal = rest;

  const fs::path family = dir / "family";
  std::error_code ec;
  fs::remove_all(family, ec);
  WriteFamily(family);
  fuzz::WriteFile(family / std::string(kPrivateListFile), privateList);
  fuzz::WriteFile(family / std::string(kXrefFile), xrefs);
  fuzz::WriteFile(family / std::string(kImportedFromFile), "/nowhere/family.ged\n");
  if (!journal.empty()) {
    const fs::path staging = family / kImportStagingFolder;
    fs::create_directories(staging);
    for (std::string_view name : kImportedFiles) {
      fs::copy_file(family / std::string(name), staging / std::string(name), ec);
    }
    fuzz::WriteFile(staging / kImportJournalFile, journal);
    try {
      ParseImportJournal(journal, "Journal.Txt");
    } catch (const KindrexError&) {
    }
  }

  try {
    PrivateList::Parse(privateList);
  } catch (const KindrexError&) {
  }
  try {
    FamilyDatabase database;
    database.Open(family);  // finishes or throws away the import stopped part-way
    const std::vector<std::string> list = ReadXrefs(family);
    for (const PersonListing& person : FindPersons(database, list, "")) ListingLine(person);
    ChoosePerson(database, list, list.empty() ? "@I1@" : list.front());
  } catch (const KindrexError&) {
  }
  fuzz::RunBook(dir);
  return 0;
}
