// Fuzz target: a damaged family database made into a whole book. The input
// is an options byte, the lengths of Indiv2.Dat, Marr2.Dat and Name2.Dat as
// 16-bit numbers (least significant byte first), then the bytes of the four
// files one after the other (Notes2.Dat takes the rest).
#include <array>

#include "app/setup.h"
#include "common/files.h"
#include "data/embedded.h"
#include "database/family_database.h"
#include "fuzz_support.h"
#include "settings/settings.h"

namespace {
using namespace kindrex;

constexpr std::string_view kSystems[] = {"Registered System",  "Modified Registered System",
                                         "Henry, Modified",    "Henry, Mormem",
                                         "Straight Numbering", "RIN Number",
                                         "ID Number",          "Unknown"};

// The settings of the book: the options byte chooses the numbering system,
// the notes, the end-of-line mode and the columns of the index.
std::string SettingsFor(const std::string& base, unsigned options) {
  std::string text = base;
  SetSettingValue(text, "Numbering=", kSystems[options & 7]);
  SetSettingValue(text, "Notes=", std::to_string(3 + ((options >> 3) & 3)));
  SetSettingValue(text, "EndofLineIndividuals=", (options & 0x20) != 0 ? "1" : "0");
  SetSettingValue(text, "IndexColumns=", (options & 0x40) != 0 ? "2" : "1");
  SetSettingValue(text, "IncludeRINinBook=", (options & 0x80) != 0 ? "1" : "0");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    const fs::path folder = fuzz::ScratchFolder() / "book";
    fs::create_directories(folder / "family");
    WriteSetupFiles(folder, std::nullopt);
    return folder;
  }();
  static const std::string baseSettings = [] {
    std::string text = ToCrLf(std::string(EmbeddedFile("KINDREX.INI")));
    SetSettingValue(text, "RecordNumber=", "1");
    SetSettingValue(text, "IncludeIntroductory=", "1");
    SetSettingValue(text, "IncludeIDNumberinBook=", "1");
    text += "DataFileLocation=family/*,1\r\n";
    return text;
  }();
  if (size < 7) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 7, size - 7);
  const std::array<std::string_view, 4> names = {kIndividualFile, kMarriageFile, kNameFile,
                                                 kNoteFile};
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::size_t length = rest.size();
    if (i < 3) length = std::min<std::size_t>(length, data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    fuzz::WriteFile(dir / "family" / std::string(names[i]), rest.substr(0, length));
    rest.remove_prefix(length);
  }
  fuzz::WriteFile(dir / "KINDREX.INI", SettingsFor(baseSettings, data[0]));
  fuzz::RunBook(dir);
  return 0;
}
