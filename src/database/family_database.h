// Reading the family database: the four files, opened read-only whatever the
// case of their names, and the operations that turn records into words.
//
// Every read returns a record by value. A reference past the end of its file
// (a damaged database) reads as an all-zero record, so any list walked
// through it ends there; the walking helpers also end a chain that comes back
// on itself. The damage met on the way is kept as warnings for the user.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/records.h"

namespace kindrex {

inline constexpr std::string_view kIndividualFile = "Indiv2.Dat";
inline constexpr std::string_view kMarriageFile = "Marr2.Dat";
inline constexpr std::string_view kNameFile = "Name2.Dat";
inline constexpr std::string_view kNoteFile = "Notes2.Dat";

// Qualifier words (before, about, plain, after) and month names.
using QualifierWords = std::array<std::string, 4>;
using MonthNames = std::array<std::string, 12>;
// The person selection dialog's words: "Bef", "Abt", "", "Aft", and the
// three-letter month abbreviations, each followed by a period.
const QualifierWords& ShortQualifierWords();
const MonthNames& DialogMonthNames();

// The date as text: " day month year" with the qualifier word in front and
// "/alternate year" behind; a plain date keeps its leading blank; four zero
// bytes give the empty text.
std::string DecodeDate(const PackedDate& date, const QualifierWords& qualifierWords,
                       const MonthNames& monthNames);
// The year alone, 0 when unknown.
int DateYear(const PackedDate& date);

// What tells cheaply whether a file is still the one that was opened: which
// file it is, its size and the time it was last written.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

class FamilyDatabase {
 public:
  FamilyDatabase() = default;
  ~FamilyDatabase();
  FamilyDatabase(const FamilyDatabase&) = delete;
  FamilyDatabase& operator=(const FamilyDatabase&) = delete;

  // Opens the four files in `folder` for reading. With `includeNotes` false
  // Notes2.Dat is not needed (the person selection dialog). Throws
  // KindrexError naming the first file that is missing or unreadable.
  void Open(const std::filesystem::path& folder, bool includeNotes = true);
  void Close();
  bool IsOpen() const;

  // Throws KindrexError when a file of the database is no longer as it was
  // opened: its size or modification time changed, or it was replaced or
  // removed, as when the genealogy program saves while a book is written
  // from the database. One stat per file.
  void CheckUnchanged() const;
  // The same on every kChangeCheckInterval-th call only: cheap enough to
  // call before every entry of a book.
  void CheckUnchangedNowAndThen() const;
  static constexpr unsigned kChangeCheckInterval = 64;

  // What is wrong with the files, one message for each damage met since the
  // database was opened and not yet taken, each naming its file: a file
  // that is not a whole number of records (found at Open), and a reference
  // past the end of a file (found by the reads, told once per file however
  // often it is read). Taking them empties the list.
  std::vector<std::string> TakeWarnings();

  // The number of individuals: records of Indiv2.Dat less one.
  unsigned IndividualCount() const;
  // True when `rin` designates a record of Indiv2.Dat (1 to IndividualCount()).
  bool HasIndividual(Rin rin) const;

  IndividualRecord ReadIndividual(Rin rin) const;
  MarriageRecord ReadMarriage(Mrin mrin) const;
  // The word of name record `ref` + 1, cut at its first NUL; empty for 0.
  std::string ReadNameText(NameRef ref) const;
  NoteRecord ReadNoteBlock(NoteRef ref) const;

  // The given names joined by single blanks, references of 0 skipped.
  std::string AssembleGivenNames(const IndividualRecord& individual) const;
  // Parts 1 to 4 joined by ", ", empty parts skipped; `abbreviatePart`, when
  // given, shortens the words of parts 3 and 4.
  std::string AssemblePlace(
      const PlaceRefs& place,
      const std::function<std::string(const std::string&)>& abbreviatePart = {}) const;

  // The children of a marriage in sibling-chain order (first child first).
  std::vector<Rin> ChildrenOf(const MarriageRecord& marriage) const;
  // The marriages of a person in chain order, from FirstMarriageMrin along
  // HusbandNextMrin when `asHusband`, else along WifeNextMrin.
  std::vector<Mrin> MarriagesOf(const IndividualRecord& person, bool asHusband) const;
  // The note blocks of a person's chain, in order.
  std::vector<NoteRecord> NoteBlocks(const IndividualRecord& person) const;

 private:
  // Whole blocks of a file are kept in a few slots, so that reading nearby
  // records (a family, the shared name words) costs no system call; the
  // memory stays the same whatever the size of the database.
  static constexpr std::size_t kBlockSize = std::size_t{32} * 1024;
  static constexpr std::size_t kCacheSlots = 64;
  struct File {
    int fd = -1;
    std::filesystem::path path;
    FileStamp opened;
    std::size_t recordLength = 0;
    std::string_view referenceName;    // what a reference to the file is called: "RIN" ...
    std::uint64_t records = 0;         // records in the file, record 1 included
    bool pastEndTold = false;          // a reference past the end has been warned of
    std::vector<char> cache;           // kCacheSlots blocks
    std::vector<std::int64_t> cached;  // the block held by each slot, -1 none
  };
  // True when `ref` designates a record of `file`; a reference past the end
  // other than 0 is damage, warned of once per file.
  bool InFile(File& file, std::uint32_t ref) const;
  // Reads record `ref` + 1 into `out`; false (and `out` zeroed) when past the end.
  bool ReadRecord(File& file, std::uint32_t ref, char* out) const;
  // The cached copy of block `block` of the file, or nullptr when it cannot be read.
  const char* Block(File& file, std::uint64_t block) const;

  mutable File individuals_, marriages_, names_, notes_;
  mutable std::vector<std::string> warnings_;
  mutable unsigned callsSinceChangeCheck_ = 0;
};

}  // namespace kindrex
