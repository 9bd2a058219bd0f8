// Reading the family database: one read-only descriptor per file, records read
// by position with pread, and the text and list operations built on them.
#include "database/family_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/error.h"
#include "common/files.h"
#include "database/import_journal.h"

namespace kindrex {
namespace {

// One bit per possible 16-bit reference: a walk visits each record at most
// once, so a chain that comes back on itself ends instead of looping.
class VisitedRefs {
 public:
  // True the first time `ref` is seen.
  bool FirstVisit(std::uint16_t ref) {
    // Each reference is reported new only once. A repeated reference stops the walk that asked.
    if (bits_.test(ref)) return false;
    bits_.set(ref);
    return true;
  }

 private:
  // 65536 bits, or 8 KiB, cover every 16-bit value, so no reference can fall outside the set. The
  // bits start cleared, so each walk begins empty.
  std::bitset<65536> bits_;
};

// Device, inode, size and modification time to the nanosecond. CheckUnchanged compares all five
// fields to notice any change since Open.
FileStamp StampOf(const struct stat& info) {
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::int64_t>(info.st_size),
                   static_cast<std::int64_t>(info.st_mtim.tv_sec),
                   static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

// The beginning of every warning of damage: which file of which folder.
std::string DamagedFileText(const std::filesystem::path& path) {
  return "The family database file " + path.filename().string() + " in " +
         path.parent_path().string() + " is damaged: ";
}

}  // namespace

// Indexed by the date's qualifier. Index 2 is empty, so a plain date gets no word in front.
const QualifierWords& ShortQualifierWords() {
  static const QualifierWords words = {"Bef", "Abt", "", "Aft"};
  return words;
}

const MonthNames& DialogMonthNames() {
  static const MonthNames names = {"Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.",
                                   "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
  return names;
}

// Renders a packed date. For example, qualifier 1, no day or month and year 1722 gives the parts "
// 1722", which becomes "Abt 1722". A date whose day, month and year are all zero gives no parts.
std::string DecodeDate(const PackedDate& date, const QualifierWords& qualifierWords,
                       const MonthNames& monthNames) {
  // Built by appending only: GCC 12 at -O3 misreads a string inserted in
  // front of another as an overlapping copy (-Wrestrict).
  std::string parts;
  const int day = date.Day();
  const int month = date.Month();
  const int year = date.Year();
  if (day != 0) parts.append(" ").append(std::to_string(day));
  // Month values 13 to 31 fit in the field but name no month.
  if (month >= 1 && month <= 12) parts.append(" ").append(monthNames[month - 1]);
  if (year != 0) parts.append(" ").append(std::to_string(year));
  // The parts begin with a blank, so the word goes straight in front.
  std::string text;
  // The qualifier word is added only when some part exists, so an empty date never shows a lone
  // word.
  if (!parts.empty()) text.append(qualifierWords[date.Qualifier()]).append(parts);
  // The alternate year is the year plus the offset and goes at the very end. Year 1749 with offset
  // 1 gives "/1750".
  if (date.AlternateOffset() != 0) {
    text.append("/").append(std::to_string(year + date.AlternateOffset()));
  }
  return text;
}

int DateYear(const PackedDate& date) { return date.Year(); }

FamilyDatabase::~FamilyDatabase() { Close(); }

void FamilyDatabase::Open(const std::filesystem::path& folder, bool includeNotes) {
  // This runs before Close and before any descriptor is opened, so the files read below are the
  // ones FinishInterruptedImport leaves in the folder.
  FinishInterruptedImport(folder);
  // Closes any earlier descriptors and drops their warnings, so a second Open starts afresh.
  Close();
  struct Wanted {
    File* file;
    std::string_view name;
    std::size_t recordLength;
    std::string_view referenceName;
  };
  const Wanted wanted[] = {
      {&individuals_, kIndividualFile, kIndividualLength, "RIN"},
      {&marriages_, kMarriageFile, kMarriageLength, "MRIN"},
      {&names_, kNameFile, kNameLength, "name"},
      {&notes_, kNoteFile, kNoteLength, "note"},
  };
  try {
    for (const Wanted& w : wanted) {
      // Without notes, notes_ keeps no descriptor. InFile then rejects every note reference
      // without a warning, so NoteBlocks returns nothing.
      if (w.file == &notes_ && !includeNotes) continue;
      const auto path = FindFileNoCase(folder, w.name);
      if (!path) {
        throw KindrexError("The family database file " + std::string(w.name) + " is missing in " +
                           folder.string() + ".");
      }
      const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        throw KindrexError("Cannot open the family database file " + path->string() + ": " +
                           std::strerror(errno) + ".");
      }
      // The descriptor is stored before fstat can fail, so the catch below still closes it.
      w.file->fd = fd;
      w.file->path = *path;
      w.file->recordLength = w.recordLength;
      w.file->referenceName = w.referenceName;
      struct stat info {};
      if (::fstat(fd, &info) != 0) {
        throw KindrexError("Cannot read the family database file " + path->string() + ": " +
                           std::strerror(errno) + ".");
      }
      w.file->opened = StampOf(info);
      // A partial record at the end of the file is not counted.
      w.file->records = static_cast<std::uint64_t>(info.st_size) / w.recordLength;
      if (const auto leftOver = static_cast<std::uint64_t>(info.st_size) % w.recordLength) {
        warnings_.push_back(DamagedFileText(*path) + "it is not a whole number of " +
                            std::to_string(w.recordLength) + "-byte records; the last " +
                            std::to_string(leftOver) + (leftOver == 1 ? " byte is" : " bytes are") +
                            " left over and not read.");
      }
    }
  } catch (...) {
    // On any failure, every file opened so far is closed before the error is passed on, so no
    // half-open state remains.
    Close();
    throw;
  }
}

void FamilyDatabase::Close() {
  for (File* file : {&individuals_, &marriages_, &names_, &notes_}) {
    if (file->fd >= 0) ::close(file->fd);
    *file = File{};
  }
  warnings_.clear();
  callsSinceChangeCheck_ = 0;
}

// Each warning is handed out once, and the list is left empty.
std::vector<std::string> FamilyDatabase::TakeWarnings() { return std::exchange(warnings_, {}); }

// Reference 0 is never warned about. A file without a descriptor is skipped silently. Each opened
// file warns only once for a reference past its end. Record 0 is counted in `records`, so with 5
// records the last reference is 4, and with one or none "it holds none" is reported.
bool FamilyDatabase::InFile(File& file, std::uint32_t ref) const {
  if (ref < file.records) return true;
  if (file.fd >= 0 && ref != 0 && !file.pastEndTold) {
    file.pastEndTold = true;
    const std::string name(file.referenceName);
    const std::string last = file.records > 1
                                 ? "its last is " + name + " " + std::to_string(file.records - 1)
                                 : "it holds none";
    warnings_.push_back(DamagedFileText(file.path) + "a link leads to " + name + " " +
                        std::to_string(ref) + ", past its end (" + last +
                        "); such links are left out.");
  }
  return false;
}

// Checks by path rather than by descriptor, so a file renamed over the original shows up as a new
// device or inode. The checks run in the order gone, replaced, resized and written, and the first
// changed file throws.
void FamilyDatabase::CheckUnchanged() const {
  for (const File* file : {&individuals_, &marriages_, &names_, &notes_}) {
    if (file->fd < 0) continue;
    struct stat info {};
    std::string change;
    if (::stat(file->path.c_str(), &info) != 0) {
      change = "is gone";
    } else {
      const FileStamp now = StampOf(info);
      if (now == file->opened) continue;
      if (now.device != file->opened.device || now.inode != file->opened.inode) {
        change = "was replaced by another file";
      } else if (now.size != file->opened.size) {
        change = "went from " + std::to_string(file->opened.size) + " to " +
                 std::to_string(now.size) + " bytes";
      } else {
        change = "was written to";
      }
    }
    throw KindrexError("The family database changed while the book was being written: " +
                       file->path.filename().string() + " in " + file->path.parent_path().string() +
                       " " + change +
                       ", perhaps because the genealogy program saved it. The book was stopped; "
                       "make it again once the database is saved.");
  }
}

void FamilyDatabase::CheckUnchangedNowAndThen() const {
  // Only every kChangeCheckInterval-th call stats the files, which keeps frequent callers cheap.
  // The counter starts again from zero after each check and on Close.
  if (++callsSinceChangeCheck_ < kChangeCheckInterval) return;
  callsSinceChangeCheck_ = 0;
  CheckUnchanged();
}

bool FamilyDatabase::IsOpen() const { return individuals_.fd >= 0; }

unsigned FamilyDatabase::IndividualCount() const {
  // Record 0 of Indiv2.Dat is the zero record, so 40 records mean 39 persons. An empty file counts
  // as 0, without wrapping around.
  return individuals_.records == 0 ? 0 : static_cast<unsigned>(individuals_.records - 1);
}

// RIN 0 is never a person, because it is the zero record and the value that ends links.
bool FamilyDatabase::HasIndividual(Rin rin) const { return rin != 0 && rin < individuals_.records; }

// A direct-mapped cache: block n can only live in slot n modulo kCacheSlots. The slots are
// allocated on first use, and a tag of -1 marks a slot as empty.
const char* FamilyDatabase::Block(File& file, std::uint64_t block) const {
  if (file.cache.empty()) {
    file.cache.resize(kCacheSlots * kBlockSize);
    file.cached.assign(kCacheSlots, -1);
  }
  const std::size_t slot = block % kCacheSlots;
  char* data = file.cache.data() + slot * kBlockSize;
  if (file.cached[slot] == static_cast<std::int64_t>(block)) return data;
  // The tag is cleared before the slot is overwritten, so a failed read never leaves a tag over
  // half-replaced bytes.
  file.cached[slot] = -1;
  const off_t offset = static_cast<off_t>(block * kBlockSize);
  std::size_t done = 0;
  while (done < kBlockSize) {
    const ssize_t n =
        ::pread(file.fd, data + done, kBlockSize - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return nullptr;
    if (n == 0) break;  // the end of the file
    done += static_cast<std::size_t>(n);
  }
  // A short read at the end of the file is filled with zeros, so bytes past the end read as 0.
  std::memset(data + done, 0, kBlockSize - done);
  file.cached[slot] = static_cast<std::int64_t>(block);
  return data;
}

bool FamilyDatabase::ReadRecord(File& file, std::uint32_t ref, char* out) const {
  // The buffer is zeroed first, so a reference that is rejected or unreadable yields an all-zero
  // record.
  std::memset(out, 0, file.recordLength);
  if (file.fd < 0 || !InFile(file, ref)) return false;
  std::uint64_t offset = static_cast<std::uint64_t>(ref) * file.recordLength;
  std::size_t done = 0;
  while (done < file.recordLength) {
    // A record may straddle a block boundary. It is then copied in two pieces, from the tail of
    // one block and the head of the next.
    const char* block = Block(file, offset / kBlockSize);
    if (block == nullptr) {
      // The file cannot be read: treat the record as absent.
      std::memset(out, 0, file.recordLength);
      return false;
    }
    const std::size_t within = offset % kBlockSize;
    const std::size_t take = std::min(file.recordLength - done, kBlockSize - within);
    std::memcpy(out + done, block + within, take);
    done += take;
    offset += take;
  }
  return true;
}

IndividualRecord FamilyDatabase::ReadIndividual(Rin rin) const {
  char bytes[kIndividualLength];
  // The result of ReadRecord is ignored: a missing or unreadable RIN is decoded from all-zero
  // bytes.
  ReadRecord(individuals_, rin, bytes);
  return DecodeIndividual(bytes);
}

MarriageRecord FamilyDatabase::ReadMarriage(Mrin mrin) const {
  char bytes[kMarriageLength];
  ReadRecord(marriages_, mrin, bytes);
  return DecodeMarriage(bytes);
}

std::string FamilyDatabase::ReadNameText(NameRef ref) const {
  // Reference 0 means that no word is present. It returns empty text without reading anything.
  if (ref == 0) return {};
  char bytes[kNameLength];
  ReadRecord(names_, ref, bytes);
  return DecodeNameText(bytes);
}

NoteRecord FamilyDatabase::ReadNoteBlock(NoteRef ref) const {
  char bytes[kNoteLength];
  ReadRecord(notes_, ref, bytes);
  return DecodeNote(bytes);
}

// Slots holding 0 are skipped, and single blanks are placed between the words, so references 5, 0
// and 9 read as two words.
std::string FamilyDatabase::AssembleGivenNames(const IndividualRecord& individual) const {
  std::string names;
  for (NameRef ref :
       {individual.GivenNameRef1, individual.GivenNameRef2, individual.GivenNameRef3}) {
    if (ref == 0) continue;
    if (!names.empty()) names += ' ';
    names += ReadNameText(ref);
  }
  return names;
}

// Empty parts are skipped, and the remaining parts are joined with ", ".
std::string FamilyDatabase::AssemblePlace(
    const PlaceRefs& place,
    const std::function<std::string(const std::string&)>& abbreviatePart) const {
  std::string text;
  for (std::size_t part = 0; part < place.parts.size(); ++part) {
    const NameRef ref = place.parts[part];
    if (ref == 0) continue;
    std::string word = ReadNameText(ref);
    // Only parts 3 and 4 (the larger regions) are ever abbreviated.
    if (part >= 2 && abbreviatePart) word = abbreviatePart(word);
    if (!text.empty()) text += ", ";
    text += word;
  }
  return text;
}

// Follows the sibling chain from the first child. It stops at 0, at a RIN past the end of the
// file, or at a RIN already seen, so a loop from A to B and back to A yields A and B.
std::vector<Rin> FamilyDatabase::ChildrenOf(const MarriageRecord& marriage) const {
  std::vector<Rin> children;
  VisitedRefs visited;
  for (Rin rin = marriage.FirstChildRin;
       rin != 0 && InFile(individuals_, rin) && visited.FirstVisit(rin);
       rin = ReadIndividual(rin).NextSiblingRin) {
    children.push_back(rin);
  }
  return children;
}

// The caller chooses the side: the husband and wife chains use different next links in the
// marriage record. A marriage past the end of the file or seen twice ends the walk.
std::vector<Mrin> FamilyDatabase::MarriagesOf(const IndividualRecord& person,
                                              bool asHusband) const {
  std::vector<Mrin> marriages;
  VisitedRefs visited;
  for (Mrin mrin = person.FirstMarriageMrin;
       mrin != 0 && InFile(marriages_, mrin) && visited.FirstVisit(mrin);) {
    marriages.push_back(mrin);
    const MarriageRecord marriage = ReadMarriage(mrin);
    mrin = asHusband ? marriage.HusbandNextMrin : marriage.WifeNextMrin;
  }
  return marriages;
}

// Collects the linked note blocks in chain order. The walk stops at 0, past the end of the file,
// or at a repeated reference.
std::vector<NoteRecord> FamilyDatabase::NoteBlocks(const IndividualRecord& person) const {
  std::vector<NoteRecord> blocks;
  VisitedRefs visited;
  for (NoteRef ref = person.FirstNoteRef;
       ref != 0 && InFile(notes_, ref) && visited.FirstVisit(ref);) {
    blocks.push_back(ReadNoteBlock(ref));
    ref = blocks.back().NextNoteRef;
  }
  return blocks;
}

}  // namespace kindrex
