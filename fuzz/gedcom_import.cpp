// Fuzz target: a GEDCOM file (the input) imported into a family database,
// which is then read back as a whole book.
#include "gedcom/gedcom_import.h"

#include "common/files.h"
#include "fuzz_support.h"
#include "settings/settings.h"
#include "settings/setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace kindrex;
  static const fs::path dir = [] {
    const fs::path folder = fuzz::ScratchFolder() / "gedcom";
    fs::create_directories(folder);
    WriteSetupFiles(folder, std::nullopt);
    std::string text = ReadWholeFile(folder / "KINDREX.INI", "settings");
    SetSettingValue(text, "RecordNumber=", "1");
    SetSettingValue(text, "Notes=", "4");
    text += "DataFileLocation=family/*,1\r\n";
    fuzz::WriteFile(folder / "KINDREX.INI", text);
    return folder;
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  fs::remove_all(dir / "family", ec);
  try {
    ImportGedcomText(bytes, "input.ged", dir / "family");
  } catch (const KindrexError&) {
    return 0;
  }
  fuzz::RunBook(dir);
  return 0;
}
