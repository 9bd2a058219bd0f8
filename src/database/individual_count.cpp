// The number of individuals of a family database.
#include "database/individual_count.h"

#include <cstdint>
#include <optional>
#include <system_error>

#include "common/error.h"
#include "common/files.h"
#include "database/records.h"

namespace kindrex {
namespace fs = std::filesystem;

long IndividualCountOf(const fs::path& folder) {
  const std::optional<fs::path> indiv = FindFileNoCase(folder, "Indiv2.Dat");
  if (!indiv) return 0;
  std::error_code ec;
  // A file whose size cannot be read is an error, unlike a missing one.
  const std::uintmax_t size = fs::file_size(*indiv, ec);
  if (ec) {
    throw KindrexError("Cannot read the size of " + indiv->string() + ": " + ec.message() + ".");
  }
  // Integer division drops a partial record at the end. Three whole records give 2, and a file
  // shorter than one record gives 0.
  const std::uintmax_t records = size / kIndividualLength;
  return records > 0 ? static_cast<long>(records - 1) : 0;
}

}  // namespace kindrex
