// Fuzz target: a settings file (the input, as KINDREX.INI) with a whole book
// of a small family. Inputs whose report file could lie outside the scratch
// folder are skipped, so that the fuzzer never writes anywhere else.
#include "app/setup.h"
#include "common/files.h"
#include "database/database_writer.h"
#include "fuzz_support.h"
#include "settings/settings.h"

namespace {
using namespace kindrex;

// Three generations with a second marriage, notes with tags, an ID text and
// a title: enough for every part of an entry.
void WriteFamily(const std::filesystem::path& folder) {
  DatabaseWriter db;
  auto person = [&](std::vector<std::string> given, std::string surname, char sex,
                    std::string notes) {
    PersonSpec entry;
    entry.givenNames = std::move(given);
    entry.surname = std::move(surname);
    entry.sex = sex;
    entry.notes = std::move(notes);
    return db.AddPerson(entry);
  };
  const Rin john = person({"John", "Henry"}, "Smith", 'M', "!BIRTH: born at sea. Plain words.");
  const Rin mary = person({"Mary"}, "Jones", 'F', "");
  const Rin anne = person({"Anne"}, "Brown", 'F', "A second wife.");
  const Rin child = person({"Ann"}, "Smith", 'F', "!OCC: weaver");
  const Rin son = person({"Tom"}, "Smith", 'M', "");
  const Rin grandchild = person({"Sue"}, "", 'F', "");
  auto marry = [&](Rin husband, Rin wife, std::vector<Rin> children) {
    MarriageSpec marriage;
    marriage.husband = husband;
    marriage.wife = wife;
    marriage.children = std::move(children);
    db.AddMarriage(marriage);
  };
  marry(john, mary, {child, son});
  marry(john, anne, {});
  marry(son, 0, {grandchild});
  db.Write(folder);
}

// Whether the report file of these settings stays in the run's folder: no
// folder of its own, and a plain file name.
bool ReportStaysInFolder(std::string_view settingsText) {
  if (!GetSetting(settingsText, "OutPutFileLocation=").empty()) return false;
  const std::string location = GetSetting(settingsText, "Location=");
  const std::size_t first = location.find(',');
  if (first == std::string::npos) return true;
  const std::string name = location.substr(first + 1, location.find(',', first + 1) - first - 1);
  return name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    const fs::path folder = fuzz::ScratchFolder() / "settings";
    fs::create_directories(folder / "family");
    WriteFamily(folder / "family");
    WriteSetupFiles(folder, std::nullopt);
    return folder;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!ReportStaysInFolder(text)) return 0;
  fuzz::WriteFile(dir / "KINDREX.INI", text);
  fuzz::RunBook(dir);
  return 0;
}
