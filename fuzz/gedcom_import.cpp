// Fuzz target: a GEDCOM file (the input) imported into a family database,
// which is then read back as a whole book.
#include "gedcom/gedcom_import.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace kindrex;
  static const fs::path dir = fuzz::BookFolder("gedcom", {{"RecordNumber=", "1"}, {"Notes=", "4"}});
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
