// The record layouts of the family database: four files of fixed-length,
// little-endian records (Indiv2.Dat, Marr2.Dat, Name2.Dat, Notes2.Dat).
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace kindrex {

// References between records are unsigned 16-bit numbers; 0 means none, and
// reference N designates record N + 1 of its file (byte offset N x length).
using Rin = std::uint16_t;      // an individual
using Mrin = std::uint16_t;     // a marriage
using NameRef = std::uint16_t;  // a word of Name2.Dat
using NoteRef = std::uint16_t;  // a block of Notes2.Dat

inline constexpr std::size_t kIndividualLength = 92;
inline constexpr std::size_t kMarriageLength = 28;
inline constexpr std::size_t kNameLength = 21;
inline constexpr std::size_t kNoteLength = 256;
inline constexpr std::size_t kNoteTextLength = 254;
inline constexpr std::size_t kNameTextLength = 17;
inline constexpr std::size_t kIdNumberLength = 10;

// A date packed in four bytes: year (12 bits), month (5), day (5), qualifier
// (2), and the offset of a double-dated year's second year.
struct PackedDate {
  std::array<std::uint8_t, 4> bytes{};

  int Year() const { return bytes[0] * 16 + bytes[1] / 16; }
  int Month() const { return (bytes[1] % 16) * 2 + bytes[2] / 128; }
  int Day() const { return (bytes[2] % 128) / 4; }
  // 0 before, 1 about, 2 plain, 3 after.
  int Qualifier() const { return bytes[2] % 4; }
  int AlternateOffset() const { return bytes[3]; }
  bool operator==(const PackedDate&) const = default;
};

// Builds a packed date; month and day 0 mean unknown; alternateOffset is the
// distance to the second year of a double date (1 for 1750/1751).
PackedDate MakeDate(int year, int month = 0, int day = 0, int qualifier = 2,
                    int alternateOffset = 0);

// Four name references: place parts 1 to 4, 0 = empty part.
struct PlaceRefs {
  std::array<NameRef, 4> parts{};
  bool operator==(const PlaceRefs&) const = default;
};

struct IndividualRecord {
  NameRef SurnameRef = 0;
  NameRef GivenNameRef1 = 0;
  NameRef GivenNameRef2 = 0;
  NameRef GivenNameRef3 = 0;
  NameRef TitleRef = 0;
  char Sex = 0;  // 'M', 'F', anything else unknown
  PackedDate BirthDate;
  PlaceRefs BirthPlace;
  PackedDate ChristeningDate;
  PlaceRefs ChristeningPlace;
  PackedDate DeathDate;
  PlaceRefs DeathPlace;
  PackedDate BurialDate;
  PlaceRefs BurialPlace;
  Rin NextSiblingRin = 0;
  Mrin FirstMarriageMrin = 0;
  Mrin ParentsMrin = 0;
  std::array<char, kIdNumberLength> IdNumber{};
  NoteRef FirstNoteRef = 0;
};

struct MarriageRecord {
  Rin HusbandRin = 0;
  Rin WifeRin = 0;
  Rin FirstChildRin = 0;
  PackedDate MarriageDate;
  PlaceRefs MarriagePlace;
  Mrin HusbandNextMrin = 0;
  Mrin WifeNextMrin = 0;
  char Divorced = 0;  // 'Y' or 'y' = divorced

  bool IsDivorced() const { return Divorced == 'Y' || Divorced == 'y'; }
};

struct NoteRecord {
  NoteRef NextNoteRef = 0;
  std::array<char, kNoteTextLength> Text{};
};

// Record <-> bytes. Decoding reads exactly the record length from `bytes`;
// encoding writes exactly the record length (reserved bytes as zeros).
IndividualRecord DecodeIndividual(const char* bytes);
MarriageRecord DecodeMarriage(const char* bytes);
NoteRecord DecodeNote(const char* bytes);
// The Text of a name record, cut at the first NUL (17 bytes when none).
std::string DecodeNameText(const char* bytes);

void EncodeIndividual(const IndividualRecord& record, char* out);
void EncodeMarriage(const MarriageRecord& record, char* out);
void EncodeNote(const NoteRecord& record, char* out);
// A word longer than 17 bytes is cut; a shorter one is ended by NUL.
void EncodeName(std::string_view text, char* out);

}  // namespace kindrex
