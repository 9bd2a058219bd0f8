// The demo family, imported from the GEDCOM file that ships in the program.
#include "app/demo_family.h"

#include "data/embedded.h"
#include "gedcom/gedcom_import.h"

namespace kindrex {

std::string_view DemoFamilyGedcom() { return EmbeddedFile("ashworth.ged"); }

unsigned WriteDemoFamily(const std::filesystem::path& folder) {
  return static_cast<unsigned>(
      ImportGedcomText(DemoFamilyGedcom(), "ashworth.ged", folder).persons);
}

}  // namespace kindrex
