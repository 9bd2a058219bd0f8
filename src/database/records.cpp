// The byte layouts of the four database records: little-endian numbers at
// fixed offsets, packed with no padding. Reserved bytes are written as zeros
// and never looked at when reading.
#include "database/records.h"

#include <algorithm>
#include <cstring>

namespace kindrex {
namespace {

// Offsets inside an individual record (92 bytes).
constexpr std::size_t kSurnameAt = 0;
// Each name reference takes two bytes, so surname, three given names and title fill bytes 0 to 9,
// and the sex byte follows at 10.
constexpr std::size_t kGivenName1At = 2;
constexpr std::size_t kGivenName2At = 4;
constexpr std::size_t kGivenName3At = 6;
constexpr std::size_t kTitleAt = 8;
constexpr std::size_t kSexAt = 10;
// A date takes four bytes and a place eight, so each event takes twelve: birth 11 to 22,
// christening 23 to 34, death 35 to 46, burial 47 to 58.
constexpr std::size_t kBirthDateAt = 11;
constexpr std::size_t kBirthPlaceAt = 15;
constexpr std::size_t kChristeningDateAt = 23;
constexpr std::size_t kChristeningPlaceAt = 27;
constexpr std::size_t kDeathDateAt = 35;
constexpr std::size_t kDeathPlaceAt = 39;
constexpr std::size_t kBurialDateAt = 47;
constexpr std::size_t kBurialPlaceAt = 51;
// Bytes 59 to 73 are neither read nor set by any field here.
constexpr std::size_t kNextSiblingAt = 74;
constexpr std::size_t kFirstMarriageAt = 76;
constexpr std::size_t kParentsAt = 78;
// The ID number fills bytes 80 to 89 and the first note reference 90 and 91, ending the record at
// 92.
constexpr std::size_t kIdNumberAt = 80;
constexpr std::size_t kFirstNoteAt = 90;

// Offsets inside a marriage record (28 bytes).
constexpr std::size_t kHusbandAt = 0;
constexpr std::size_t kWifeAt = 2;
constexpr std::size_t kFirstChildAt = 4;
// The date takes bytes 6 to 9 and the place 10 to 17; bytes 18 to 22 belong to no field.
constexpr std::size_t kMarriageDateAt = 6;
constexpr std::size_t kMarriagePlaceAt = 10;
constexpr std::size_t kHusbandNextAt = 23;
constexpr std::size_t kWifeNextAt = 25;
constexpr std::size_t kDivorcedAt = 27;

// Offsets inside a name record (21 bytes) and a note record (256 bytes).
constexpr std::size_t kNameTextAt = 2;
// A note's first two bytes link the next block and its text fills the other 254 of 256. A name's
// 17 text bytes start at 2, leaving bytes 0, 1, 19 and 20 unused.
constexpr std::size_t kNextNoteAt = 0;
constexpr std::size_t kNoteTextAt = 2;

// The low byte comes first, so 0x34 then 0x12 read as 0x1234, which is 4660. The casts to unsigned
// char keep a byte of 0x80 or more from sign-extending into the high bits.
std::uint16_t Get16(const char* bytes, std::size_t at) {
  const auto low = static_cast<unsigned char>(bytes[at]);
  const auto high = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<std::uint16_t>(low | (high << 8));
}

void Put16(char* out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

// The four bytes are copied as stored; only PackedDate's accessors unpack the fields.
PackedDate GetDate(const char* bytes, std::size_t at) {
  PackedDate date;
  for (std::size_t i = 0; i < date.bytes.size(); ++i) {
    date.bytes[i] = static_cast<std::uint8_t>(bytes[at + i]);
  }
  return date;
}

void PutDate(char* out, std::size_t at, const PackedDate& date) {
  for (std::size_t i = 0; i < date.bytes.size(); ++i) {
    out[at + i] = static_cast<char>(date.bytes[i]);
  }
}

PlaceRefs GetPlace(const char* bytes, std::size_t at) {
  PlaceRefs place;
  // Part i of a place sits at `at` + 2 x i.
  for (std::size_t i = 0; i < place.parts.size(); ++i) place.parts[i] = Get16(bytes, at + 2 * i);
  return place;
}

void PutPlace(char* out, std::size_t at, const PlaceRefs& place) {
  for (std::size_t i = 0; i < place.parts.size(); ++i) Put16(out, at + 2 * i, place.parts[i]);
}

}  // namespace

PackedDate MakeDate(int year, int month, int day, int qualifier, int alternateOffset) {
  // Each field is masked to its width so that an out-of-range value cannot
  // spill into its neighbours.
  const unsigned y = static_cast<unsigned>(year) & 0xFFF;
  // The year keeps 12 bits, so at most 4095; 5000 would be stored as 904.
  const unsigned m = static_cast<unsigned>(month) & 0x1F;
  const unsigned d = static_cast<unsigned>(day) & 0x1F;
  const unsigned q = static_cast<unsigned>(qualifier) & 0x3;
  PackedDate date;
  // For 15 March 1750, plain: year 1750 gives bytes[0] = 109. bytes[1] = 97 (the year's low four
  // bits 6, then the month's top four bits 1). bytes[2] = 190 (the month's low bit as 128, day 15
  // shifted to 60, qualifier 2). Year() gives 109 x 16 + 6 = 1750 back.
  date.bytes[0] = static_cast<std::uint8_t>(y >> 4);
  date.bytes[1] = static_cast<std::uint8_t>(((y & 0xF) << 4) | (m >> 1));
  date.bytes[2] = static_cast<std::uint8_t>(((m & 1) << 7) | (d << 2) | q);
  // Only the low eight bits are kept, so offsets run from 0 to 255.
  date.bytes[3] = static_cast<std::uint8_t>(static_cast<unsigned>(alternateOffset) & 0xFF);
  return date;
}

// Reads exactly kIndividualLength bytes, so `bytes` must hold that many. The sex byte is kept as
// stored.
IndividualRecord DecodeIndividual(const char* bytes) {
  IndividualRecord r;
  r.SurnameRef = Get16(bytes, kSurnameAt);
  r.GivenNameRef1 = Get16(bytes, kGivenName1At);
  r.GivenNameRef2 = Get16(bytes, kGivenName2At);
  r.GivenNameRef3 = Get16(bytes, kGivenName3At);
  r.TitleRef = Get16(bytes, kTitleAt);
  r.Sex = bytes[kSexAt];
  r.BirthDate = GetDate(bytes, kBirthDateAt);
  r.BirthPlace = GetPlace(bytes, kBirthPlaceAt);
  r.ChristeningDate = GetDate(bytes, kChristeningDateAt);
  r.ChristeningPlace = GetPlace(bytes, kChristeningPlaceAt);
  r.DeathDate = GetDate(bytes, kDeathDateAt);
  r.DeathPlace = GetPlace(bytes, kDeathPlaceAt);
  r.BurialDate = GetDate(bytes, kBurialDateAt);
  r.BurialPlace = GetPlace(bytes, kBurialPlaceAt);
  r.NextSiblingRin = Get16(bytes, kNextSiblingAt);
  r.FirstMarriageMrin = Get16(bytes, kFirstMarriageAt);
  r.ParentsMrin = Get16(bytes, kParentsAt);
  // The ID number is copied as ten raw bytes; no NUL is looked for or added.
  std::memcpy(r.IdNumber.data(), bytes + kIdNumberAt, kIdNumberLength);
  r.FirstNoteRef = Get16(bytes, kFirstNoteAt);
  return r;
}

MarriageRecord DecodeMarriage(const char* bytes) {
  MarriageRecord r;
  r.HusbandRin = Get16(bytes, kHusbandAt);
  r.WifeRin = Get16(bytes, kWifeAt);
  r.FirstChildRin = Get16(bytes, kFirstChildAt);
  r.MarriageDate = GetDate(bytes, kMarriageDateAt);
  r.MarriagePlace = GetPlace(bytes, kMarriagePlaceAt);
  r.HusbandNextMrin = Get16(bytes, kHusbandNextAt);
  r.WifeNextMrin = Get16(bytes, kWifeNextAt);
  r.Divorced = bytes[kDivorcedAt];
  return r;
}

NoteRecord DecodeNote(const char* bytes) {
  NoteRecord r;
  r.NextNoteRef = Get16(bytes, kNextNoteAt);
  std::memcpy(r.Text.data(), bytes + kNoteTextAt, kNoteTextLength);
  return r;
}

std::string DecodeNameText(const char* bytes) {
  const char* text = bytes + kNameTextAt;
  // The search stops at the 17 text bytes, so a word that fills them all comes back whole.
  const char* end = std::find(text, text + kNameTextLength, '\0');
  return std::string(text, end);
}

void EncodeIndividual(const IndividualRecord& r, char* out) {
  // Zeroing first is what leaves bytes 59 to 73 zero, since no field writes them.
  std::memset(out, 0, kIndividualLength);
  Put16(out, kSurnameAt, r.SurnameRef);
  Put16(out, kGivenName1At, r.GivenNameRef1);
  Put16(out, kGivenName2At, r.GivenNameRef2);
  Put16(out, kGivenName3At, r.GivenNameRef3);
  Put16(out, kTitleAt, r.TitleRef);
  out[kSexAt] = r.Sex;
  PutDate(out, kBirthDateAt, r.BirthDate);
  PutPlace(out, kBirthPlaceAt, r.BirthPlace);
  PutDate(out, kChristeningDateAt, r.ChristeningDate);
  PutPlace(out, kChristeningPlaceAt, r.ChristeningPlace);
  PutDate(out, kDeathDateAt, r.DeathDate);
  PutPlace(out, kDeathPlaceAt, r.DeathPlace);
  PutDate(out, kBurialDateAt, r.BurialDate);
  PutPlace(out, kBurialPlaceAt, r.BurialPlace);
  Put16(out, kNextSiblingAt, r.NextSiblingRin);
  Put16(out, kFirstMarriageAt, r.FirstMarriageMrin);
  Put16(out, kParentsAt, r.ParentsMrin);
  std::memcpy(out + kIdNumberAt, r.IdNumber.data(), kIdNumberLength);
  Put16(out, kFirstNoteAt, r.FirstNoteRef);
}

void EncodeMarriage(const MarriageRecord& r, char* out) {
  // Zeroing first leaves bytes 18 to 22 zero, since no field writes them.
  std::memset(out, 0, kMarriageLength);
  Put16(out, kHusbandAt, r.HusbandRin);
  Put16(out, kWifeAt, r.WifeRin);
  Put16(out, kFirstChildAt, r.FirstChildRin);
  PutDate(out, kMarriageDateAt, r.MarriageDate);
  PutPlace(out, kMarriagePlaceAt, r.MarriagePlace);
  Put16(out, kHusbandNextAt, r.HusbandNextMrin);
  Put16(out, kWifeNextAt, r.WifeNextMrin);
  out[kDivorcedAt] = r.Divorced;
}

void EncodeNote(const NoteRecord& r, char* out) {
  std::memset(out, 0, kNoteLength);
  Put16(out, kNextNoteAt, r.NextNoteRef);
  std::memcpy(out + kNoteTextAt, r.Text.data(), kNoteTextLength);
}

void EncodeName(std::string_view text, char* out) {
  // Zeroing first gives a shorter word its ending NUL and leaves the unused bytes zero.
  std::memset(out, 0, kNameLength);
  // A word cut at 17 bytes has no NUL, and DecodeNameText then returns all 17 bytes.
  const std::size_t length = std::min(text.size(), kNameTextLength);
  // Nothing is copied for an empty word, so memcpy is never handed the data of an empty view.
  if (length > 0) std::memcpy(out + kNameTextAt, text.data(), length);
}

}  // namespace kindrex
