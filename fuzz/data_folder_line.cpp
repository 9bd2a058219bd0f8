// Fuzz target: a settings text (the input) read for its data folder lines.
// Every line read, written and read again is the same line (a folder that
// holds a line end is refused); a folder name (the input's first line,
// ending in "/" as the programs write folders) comes back whole from its
// line and from the settings text that selects it; nothing crashes. A
// finding aborts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/error.h"
#include "settings/data_folder.h"

namespace {
using namespace kindrex;

bool HoldsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const DataFolderLines lines = DataFolderLines::Read(text);
  Check(!lines.selected ||
        (*lines.selected < lines.locations.size() && lines.locations[*lines.selected].marked));
  for (const DataFileLocation& location : lines.locations) {
    Check(location.folder.find('\n') == std::string::npos);
    try {
      Check(DataFileLocation::Parse(location.Text()) == location);
    } catch (const KindrexError&) {
      Check(HoldsLineEnd(location.folder));
    }
  }

  // The first line (without its line end) as a folder name.
  std::string_view firstLine = text.substr(0, text.find('\n'));
  if (firstLine.size() < text.size() && firstLine.ends_with('\r')) firstLine.remove_suffix(1);
  const std::string folder = std::string(firstLine) + "/";
  const DataFileLocation made{folder, size % 2 == 0, static_cast<long>(size)};
  try {
    Check(DataFileLocation::Parse(made.Text()) == made);
    Check(!HoldsLineEnd(folder));
  } catch (const KindrexError&) {
    Check(HoldsLineEnd(folder));
    return 0;
  }
  try {
    const std::string selected = WithSelectedDataFolder(text, made);
    DataFileLocation marked = made;
    marked.marked = true;
    bool found = false;
    for (const DataFileLocation& location : DataFolderLines::Read(selected).locations) {
      found = found || location == marked;
    }
    Check(found);
  } catch (const KindrexError&) {
    // No [SetPaths] section to select a folder in.
  }
  return 0;
}
