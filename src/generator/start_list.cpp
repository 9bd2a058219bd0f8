// The starting persons of a run.
#include "generator/start_list.h"

#include <cstdio>
#include <string>

#include "common/error.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostEntries = 1'000'000;

void WriteRecords(const fs::path& path, const std::vector<EndOfLineRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * 4);
  for (const EndOfLineRecord& r : records) {
    bytes += static_cast<char>(r.rin & 0xFF);
    bytes += static_cast<char>(r.rin >> 8);
    bytes += static_cast<char>(r.parents & 0xFF);
    bytes += static_cast<char>(r.parents >> 8);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  if (!ok) throw KindrexError("Cannot write " + path.string() + ".");
}

// The examined ancestors: each entry knows which entry's examination added it
// (-1: the selected person), so that the line down to the selected person can
// be followed.
struct Climb {
  std::vector<EndOfLineRecord> records;
  std::vector<long> addedBy;
  Rin selected = 0;

  bool OnLineOf(long entry, Rin rin) const {
    for (long e = entry; e >= 0; e = addedBy[static_cast<size_t>(e)]) {
      if (records[static_cast<size_t>(e)].rin == rin) return true;
    }
    return rin == selected;
  }
  void Add(long examined, Rin rin, Mrin parents) {
    if (OnLineOf(examined, rin)) return;
    if (records.size() >= kMostEntries) {
      throw KindrexError("The ancestors of person " + std::to_string(selected) +
                         " form more than a million lines; the database may be damaged.");
    }
    records.push_back({rin, parents});
    addedBy.push_back(examined);
  }
};

}  // namespace

std::vector<EndOfLineRecord> BuildStartList(const FamilyDatabase& database, const fs::path& dir,
                                            Rin selectedRin, bool endOfLineMode) {
  Climb climb;
  climb.selected = selectedRin;
  if (endOfLineMode) {
    // Examine the selected person, then every record in turn while the list grows.
    for (long examined = -1; examined < static_cast<long>(climb.records.size()); ++examined) {
      const Rin person =
          examined < 0 ? selectedRin : climb.records[static_cast<size_t>(examined)].rin;
      const IndividualRecord individual = database.ReadIndividual(person);
      if (individual.ParentsMrin == 0) continue;
      const MarriageRecord parents = database.ReadMarriage(individual.ParentsMrin);
      const Rin father = parents.HusbandRin;
      const Rin mother = parents.WifeRin;
      const Mrin fatherParents = father != 0 ? database.ReadIndividual(father).ParentsMrin : 0;
      const Mrin motherParents = mother != 0 ? database.ReadIndividual(mother).ParentsMrin : 0;
      // One representative per couple: the line that goes on upwards, the
      // husband when neither does, a single parent always.
      if (father != 0 && (fatherParents != 0 || motherParents == 0)) {
        climb.Add(examined, father, fatherParents);
      }
      if (mother != 0 && (motherParents != 0 || father == 0)) {
        climb.Add(examined, mother, motherParents);
      }
    }
  }
  if (!endOfLineMode) climb.records.push_back({selectedRin, 0});

  const fs::path listPath = dir / std::string(kEndOfLineFileName);
  const fs::path scratchPath = dir / std::string(kStartListScratchName);
  WriteRecords(listPath, climb.records);

  std::vector<EndOfLineRecord> ends;
  for (const EndOfLineRecord& r : climb.records) {
    if (r.parents == 0) ends.push_back(r);
  }
  // A selected person without recorded parents heads the book himself.
  if (ends.empty()) ends.push_back({selectedRin, 0});

  WriteRecords(scratchPath, ends);
  std::error_code ec;
  fs::remove(listPath, ec);
  fs::rename(scratchPath, listPath, ec);
  if (ec) throw KindrexError("Cannot rename " + scratchPath.string() + ": " + ec.message() + ".");
  return ends;
}

}  // namespace kindrex
