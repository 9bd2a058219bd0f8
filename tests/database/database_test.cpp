// Tests of the family database: record layouts, dates, the writer and the
// reader, large references and damaged link chains.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/error.h"
#include "database/database_writer.h"
#include "database/family_database.h"
#include "database/records.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;

using TempFolder = testing::TempDir;
using testing::ReadBytes;

// Reads a little-endian 16-bit word, with the low byte at `at` and the high byte at `at` + 1. For
// example, the bytes 0x02 0x01 give 0x0102. There is no bounds check, so `at` + 1 must lie inside
// `bytes`.
unsigned At16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Fills the buffer with 0xAA before encoding. A later check that finds zeros in a reserved range
// therefore proves that EncodeIndividual wrote those zeros, not that the buffer happened to hold
// them.
std::string Encoded(const IndividualRecord& r) {
  std::string bytes(kIndividualLength, '\xAA');
  EncodeIndividual(r, bytes.data());
  return bytes;
}

// Same 0xAA prefill as the individual overload, so the reserved-byte checks on marriages prove the
// encoder clears them.
std::string Encoded(const MarriageRecord& r) {
  std::string bytes(kMarriageLength, '\xAA');
  EncodeMarriage(r, bytes.data());
  return bytes;
}

// Indexed by the date qualifier as the DecodeDate rows show: 0 gives "Before", 1 "About", 2
// nothing, 3 "After". The empty word for 2 is why such dates start with a blank, as in " 3 Jun.
// 1850".
const QualifierWords kBookQualifiers = {"Before", "About", "", "After"};
// Month 1 maps to "Jan." and month 12 to "Dec.". "May" has no period here, while DialogMonthNames
// gives "May." for the same month.
const MonthNames kBookMonths = {"Jan.", "Feb.", "Mar.", "Apr.", "May",  "Jun.",
                                "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

// ---------------------------------------------------------------- dates

TEST(PackedDateTest, MakeDatePutsEachFieldInItsBits) {
  // Each row pairs the arguments of MakeDate with the four bytes it must produce. Reading the
  // rows, byte 0 and the high nibble of byte 1 hold the 12-bit year. The low nibble of byte 1 and
  // the top bit of byte 2 hold the month, byte 2 then holds the day and a 2-bit qualifier, and
  // byte 3 holds the alternate offset. For example, 1900 = 0x76C gives 0x76 and C0. Month 1 sets
  // bit 7 of byte 2, day 15 shifted left two gives 0x3C, and qualifier 1 adds 0x01, so byte 2 is
  // 0xBD.
  struct Row {
    int year, month, day, qualifier, alternate;
    std::array<std::uint8_t, 4> bytes;
  };
  const std::vector<Row> rows = {
      {1900, 1, 15, 1, 0, {0x76, 0xC0, 0xBD, 0x00}},
      {4095, 12, 31, 3, 255, {0xFF, 0xF6, 0x7F, 0xFF}},
      {1751, 2, 0, 0, 0, {0x6D, 0x71, 0x00, 0x00}},
      {0, 0, 0, 2, 3, {0x00, 0x00, 0x02, 0x03}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.year);
    // The accessors must return every field unchanged, including the all-ones row (4095, 12, 31,
    // 3, 255) that fills each field to its top value.
    const PackedDate date = MakeDate(row.year, row.month, row.day, row.qualifier, row.alternate);
    EXPECT_EQ(date.bytes, row.bytes);
    EXPECT_EQ(date.Year(), row.year);
    EXPECT_EQ(date.Month(), row.month);
    EXPECT_EQ(date.Day(), row.day);
    EXPECT_EQ(date.Qualifier(), row.qualifier);
    EXPECT_EQ(date.AlternateOffset(), row.alternate);
  }
}

// Each packed date is decoded with both word sets, and DateYear is checked on the same date. For
// example, year 1750 with alternate offset 1 prints "1750/1751", and 4095 with offset 255 prints
// "4095/4350".
TEST(DecodeDateTest, TurnsPackedDatesIntoText) {
  enum Words { kShort, kBook };
  struct Row {
    PackedDate date;
    Words words;
    std::string expected;
    int year;
  };
  const std::vector<Row> rows = {
      {MakeDate(1900, 1, 15, 1), kShort, "Abt 15 Jan. 1900", 1900},
      {MakeDate(1900, 1, 15, 1), kBook, "About 15 Jan. 1900", 1900},
      {MakeDate(1900, 0, 0, 0), kShort, "Bef 1900", 1900},
      {MakeDate(1900, 0, 0, 0), kBook, "Before 1900", 1900},
      {MakeDate(1750, 3, 0, 3, 1), kShort, "Aft Mar. 1750/1751", 1750},
      {MakeDate(1750, 3, 0, 3, 1), kBook, "After Mar. 1750/1751", 1750},
      {MakeDate(1850, 6, 3, 2), kBook, " 3 Jun. 1850", 1850},
      {MakeDate(0, 0, 12, 1), kShort, "Abt 12", 0},
      {MakeDate(0, 2, 0, 1), kShort, "Abt Feb.", 0},
      // The qualifier goes only in front of a text; the alternate year is b4 itself.
      {MakeDate(0, 0, 0, 0, 3), kShort, "/3", 0},
      {MakeDate(0, 0, 0, 3, 3), kBook, "/3", 0},
      {PackedDate{}, kShort, "", 0},
      {PackedDate{}, kBook, "", 0},
      // Month values past 12 name no month.
      {MakeDate(1900, 13, 5, 2), kShort, " 5 1900", 1900},
      {MakeDate(1900, 31, 0, 2), kBook, " 1900", 1900},
      // The book writes May without a period, the dialog with one.
      {MakeDate(1900, 5, 1, 2), kBook, " 1 May 1900", 1900},
      {MakeDate(1900, 5, 1, 2), kShort, " 1 May. 1900", 1900},
      {MakeDate(2000, 12, 31, 3), kShort, "Aft 31 Dec. 2000", 2000},
      {MakeDate(4095, 0, 0, 2, 255), kShort, " 4095/4350", 4095},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    // The book set is the two constants above; the short set comes from ShortQualifierWords and
    // DialogMonthNames.
    const bool book = row.words == kBook;
    EXPECT_EQ(DecodeDate(row.date, book ? kBookQualifiers : ShortQualifierWords(),
                         book ? kBookMonths : DialogMonthNames()),
              row.expected);
    EXPECT_EQ(DateYear(row.date), row.year);
  }
}

// ---------------------------------------------------------------- record layouts

TEST(RecordLayoutTest, IndividualFieldsSitAtTheirOffsets) {
  // Every field gets a distinct value, so a field written at a neighbour's offset shows up as a
  // wrong word. The place parts use 0x10xx to 0x46xx, so each place's parts can be told apart from
  // the names and links.
  IndividualRecord r;
  r.SurnameRef = 0x0102;
  r.GivenNameRef1 = 0x0304;
  r.GivenNameRef2 = 0x0506;
  r.GivenNameRef3 = 0x0708;
  r.TitleRef = 0x090A;
  r.Sex = 'F';
  r.BirthDate = MakeDate(1801, 1, 1, 2);
  r.BirthPlace.parts = {0x1011, 0x1213, 0x1415, 0x1617};
  r.ChristeningDate = MakeDate(1802, 2, 2, 2);
  r.ChristeningPlace.parts = {0x2021, 0x2223, 0x2425, 0x2627};
  r.DeathDate = MakeDate(1803, 3, 3, 2);
  r.DeathPlace.parts = {0x3031, 0x3233, 0x3435, 0x3637};
  r.BurialDate = MakeDate(1804, 4, 4, 2);
  r.BurialPlace.parts = {0x4041, 0x4243, 0x4445, 0x4647};
  r.NextSiblingRin = 0x8081;
  r.FirstMarriageMrin = 0x8283;
  r.ParentsMrin = 0x8485;
  r.IdNumber = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  r.FirstNoteRef = 0xFEFF;

  const std::string bytes = Encoded(r);
  // Offsets as the test asserts them: names at 0 to 8, sex at 10, then four date-and-place pairs.
  // Each pair is a 4-byte date followed by four 2-byte place words, for example 11 and 15 to 22.
  // The sibling, first-marriage and parents links sit at 74, 76 and 78, and the first note at 90.
  // Only the first and last word of each place are checked.
  const std::vector<std::pair<std::size_t, unsigned>> words = {
      {0, 0x0102},  {2, 0x0304},  {4, 0x0506},  {6, 0x0708},  {8, 0x090A},  {15, 0x1011},
      {21, 0x1617}, {27, 0x2021}, {33, 0x2627}, {39, 0x3031}, {45, 0x3637}, {51, 0x4041},
      {57, 0x4647}, {74, 0x8081}, {76, 0x8283}, {78, 0x8485}, {90, 0xFEFF}};
  for (const auto& [offset, value] : words) EXPECT_EQ(At16(bytes, offset), value) << offset;
  EXPECT_EQ(bytes[10], 'F');
  // Each date is compared as its four raw bytes, so the date goes into the record exactly as
  // MakeDate packed it.
  for (const auto& [offset, date] : std::vector<std::pair<std::size_t, PackedDate>>{
           {11, r.BirthDate}, {23, r.ChristeningDate}, {35, r.DeathDate}, {47, r.BurialDate}}) {
    EXPECT_EQ(bytes.substr(offset, 4), std::string(date.bytes.begin(), date.bytes.end())) << offset;
  }
  // The ID number takes bytes 80 to 89 with no terminator.
  EXPECT_EQ(bytes.substr(80, 10), "0123456789");
  // Bytes 59 to 73 lie between the burial place and the sibling link. They come out zero despite
  // the 0xAA prefill.
  EXPECT_EQ(bytes.substr(59, 15), std::string(15, '\0'));

  // Reading skips the reserved bytes: garbage there changes nothing.
  std::string damaged = bytes;
  for (std::size_t i = 59; i < 74; ++i) damaged[i] = '\xEE';
  // Decoding the damaged copy and encoding it again must give the clean bytes. So DecodeIndividual
  // ignores bytes 59 to 73, and EncodeIndividual writes zeros there whatever the record held.
  EXPECT_EQ(Encoded(DecodeIndividual(damaged.data())), bytes);
}

TEST(RecordLayoutTest, MarriageFieldsArePackedWithoutPadding) {
  // The checks place the three links at 0, 2 and 4, the date at 6 to 9 and the place at 10 to 17.
  // Bytes 18 to 22 are reserved, the two next-marriage links sit at the odd offsets 23 and 25, and
  // the divorce flag is at 27.
  MarriageRecord r;
  r.HusbandRin = 0x0102;
  r.WifeRin = 0x0304;
  r.FirstChildRin = 0x0506;
  r.MarriageDate = MakeDate(1825, 7, 9, 1, 1);
  r.MarriagePlace.parts = {0x1011, 0x1213, 0x1415, 0x1617};
  r.HusbandNextMrin = 0xA1A2;
  r.WifeNextMrin = 0xB1B2;
  r.Divorced = 'Y';

  const std::string bytes = Encoded(r);
  const std::vector<std::pair<std::size_t, unsigned>> words = {
      {0, 0x0102},  {2, 0x0304},  {4, 0x0506}, {10, 0x1011},
      {16, 0x1617}, {23, 0xA1A2}, {25, 0xB1B2}};
  for (const auto& [offset, value] : words) EXPECT_EQ(At16(bytes, offset), value) << offset;
  EXPECT_EQ(bytes.substr(6, 4),
            std::string(r.MarriageDate.bytes.begin(), r.MarriageDate.bytes.end()));
  EXPECT_EQ(bytes.substr(18, 5), std::string(5, '\0'));
  EXPECT_EQ(bytes[27], 'Y');

  std::string damaged = bytes;
  for (std::size_t i = 18; i < 23; ++i) damaged[i] = '\xEE';
  EXPECT_EQ(Encoded(DecodeMarriage(damaged.data())), bytes);
}

TEST(RecordLayoutTest, NoteAndNameRecords) {
  // The note record keeps the next-note link in bytes 0 and 1 and its text right after. The checks
  // place the first text byte at 2 and the last at 255.
  NoteRecord note;
  note.NextNoteRef = 0x1234;
  note.Text.fill('n');
  note.Text.back() = 'z';
  std::string noteBytes(kNoteLength, '\xAA');
  EncodeNote(note, noteBytes.data());
  EXPECT_EQ(At16(noteBytes, 0), 0x1234u);
  EXPECT_EQ(noteBytes[2], 'n');
  EXPECT_EQ(noteBytes[255], 'z');
  const NoteRecord back = DecodeNote(noteBytes.data());
  EXPECT_EQ(back.NextNoteRef, 0x1234);
  EXPECT_EQ(back.Text, note.Text);

  // The word lives in bytes 2 to 18; without a NUL all 17 are taken, and the
  // reserved bytes around it are not.
  std::string nameBytes(kNameLength, '\xAA');
  // The 21-letter word must be cut to its first 17 letters, with no NUL, because the field has no
  // room for one.
  EncodeName("Abcdefghijklmnopqrstu", nameBytes.data());
  EXPECT_EQ(nameBytes.substr(0, 2), std::string(2, '\0'));
  EXPECT_EQ(nameBytes.substr(19, 2), std::string(2, '\0'));
  // Overwriting the reserved bytes 0, 1, 19 and 20 shows that DecodeNameText reads only bytes 2 to
  // 18 and stops at 17 letters when it finds no NUL.
  nameBytes[0] = nameBytes[1] = nameBytes[19] = nameBytes[20] = 'X';
  EXPECT_EQ(DecodeNameText(nameBytes.data()), "Abcdefghijklmnopq");

  // The short word is written into the same buffer. Only "Ann" and its NUL are checked, not what
  // lies after them.
  EncodeName("Ann", nameBytes.data());
  EXPECT_EQ(nameBytes.substr(2, 4), std::string("Ann\0", 4));
  EXPECT_EQ(DecodeNameText(nameBytes.data()), "Ann");
}

// ---------------------------------------------------------------- writer and reader

PersonSpec Person(std::vector<std::string> givenNames, std::string surname, char sex = 'M') {
  // Builds a person with just names and sex; dates, places, title, ID and notes keep their
  // defaults.
  PersonSpec p;
  p.givenNames = std::move(givenNames);
  p.surname = std::move(surname);
  p.sex = sex;
  return p;
}

// A spouse of 0 stands for no spouse in that role, as in the marriages of Pat below.
MarriageSpec Couple(Rin husband, Rin wife, std::vector<Rin> children = {}) {
  MarriageSpec m;
  m.husband = husband;
  m.wife = wife;
  m.children = std::move(children);
  return m;
}

// A small family: John with two wives, three children of the first marriage,
// Ann's second marriage to Bob, and a person of unknown sex in both roles.
struct Family {
  // The RINs and MRINs returned while building, kept so that tests can name people and marriages
  // instead of numbers. The round-trip test expects 8 individuals, and the damage warnings name
  // MRIN 5 as the last marriage.
  DatabaseWriter writer;
  Rin john, mary, ann, bob, child1, child2, child3, pat;
  Mrin first, second, annAndBob, patAsHusband, patAsWife;
  NameRef middleWord;
  std::string johnNotes;

  // Builds the whole family in the writer and writes nothing to disk; each test calls Write
  // itself, after any damage it wants to make.
  Family() {
    PersonSpec p = Person({"John", "Henry"}, "Smith");
    p.title = "Sir";
    p.birthDate = MakeDate(1850, 6, 3);
    // The two empty middle parts must come back as references of 0 and be skipped when the place
    // is joined.
    p.birthPlace = {"Springfield", "", "", "Ohio"};
    p.deathDate = MakeDate(1920, 12, 0, 1);
    p.deathPlace = {"Dayton", "Montgomery", "Ohio", "United States"};
    // Twelve characters; the reader gives back only the first ten, "ID-0000012".
    p.idNumber = "ID-000001234";
    // 300 letters cycling a to z, more than one note block holds, so John's notes need two chained
    // blocks.
    for (int i = 0; i < 300; ++i) johnNotes += static_cast<char>('a' + i % 26);
    p.notes = johnNotes;
    john = writer.AddPerson(p);

    mary = writer.AddPerson(Person({"Mary"}, "Jones", 'F'));
    // A 17-letter surname exactly fills a name record's text, with no room left for a NUL.
    ann = writer.AddPerson(Person({"Ann"}, "Abcdefghijklmnopq", 'F'));
    bob = writer.AddPerson(Person({"Bob"}, "Brown"));
    // Four given names for three slots; the reader shows the third slot holding "Louisa Sophia".
    child1 = writer.AddPerson(Person({"Anna", "Maria", "Louisa", "Sophia"}, "Smith", 'F'));
    PersonSpec karl = Person({"Karl"}, "Smith");
    karl.idNumber = "42";
    child2 = writer.AddPerson(karl);
    child3 = writer.AddPerson(Person({"Paul"}, "Smith"));
    pat = writer.AddPerson(Person({"Pat"}, "", '?'));

    MarriageSpec wedding = Couple(john, mary, {child1, child2, child3});
    wedding.date = MakeDate(1875, 5, 1);
    wedding.place = {"Springfield", "", "", ""};
    wedding.divorced = true;
    first = writer.AddMarriage(wedding);
    second = writer.AddMarriage(Couple(john, ann));
    annAndBob = writer.AddMarriage(Couple(bob, ann));
    // Pat is husband in one marriage and wife in the other. The husband chain of the first
    // marriage must lead to the second, since Pat's marriage list follows it.
    patAsHusband = writer.AddMarriage(Couple(pat, 0));
    patAsWife = writer.AddMarriage(Couple(0, pat));

    // Given names whose only reference sits in the middle slot.
    middleWord = writer.AddName("Zebedee");
    IndividualRecord& bobRecord = writer.Individual(bob);
    bobRecord.GivenNameRef1 = 0;
    bobRecord.GivenNameRef2 = middleWord;
    bobRecord.GivenNameRef3 = 0;
    // A lower-case flag; the round-trip test expects IsDivorced to accept it as well as 'Y'.
    writer.Marriage(second).Divorced = 'y';
  }
};

// Writes the family to a fresh folder and reads every kind of record back through FamilyDatabase.
// Links, names and notes must come back just as the writer laid them down.
TEST(DatabaseRoundTripTest, WhatTheWriterStoresTheReaderGivesBack) {
  TempFolder folder;
  Family f;
  f.writer.Write(folder.path());
  FamilyDatabase db;
  db.Open(folder.path());
  ASSERT_TRUE(db.IsOpen());

  // RINs run from 1 to the count; 0 is no person.
  EXPECT_EQ(db.IndividualCount(), 8u);
  EXPECT_FALSE(db.HasIndividual(0));
  EXPECT_TRUE(db.HasIndividual(8));
  EXPECT_FALSE(db.HasIndividual(9));

  // Names: given names joined, the middle-only reference alone, the fourth
  // given word sharing the third slot, a 17-byte surname whole.
  const IndividualRecord john = db.ReadIndividual(f.john);
  EXPECT_EQ(db.AssembleGivenNames(john), "John Henry");
  EXPECT_EQ(db.ReadNameText(john.SurnameRef), "Smith");
  EXPECT_EQ(db.ReadNameText(john.TitleRef), "Sir");
  EXPECT_EQ(john.Sex, 'M');
  const IndividualRecord bob = db.ReadIndividual(f.bob);
  EXPECT_EQ(bob.GivenNameRef2, f.middleWord);
  EXPECT_EQ(db.AssembleGivenNames(bob), "Zebedee");
  EXPECT_EQ(db.AssembleGivenNames(db.ReadIndividual(f.child1)), "Anna Maria Louisa Sophia");
  EXPECT_EQ(db.ReadNameText(db.ReadIndividual(f.child1).GivenNameRef3), "Louisa Sophia");
  EXPECT_EQ(db.ReadNameText(db.ReadIndividual(f.ann).SurnameRef), "Abcdefghijklmnopq");
  // Both Smiths hold the same reference, because the writer stores equal words once.
  EXPECT_EQ(db.ReadIndividual(f.child3).SurnameRef, john.SurnameRef);
  EXPECT_EQ(db.ReadIndividual(f.mary).TitleRef, 0);
  EXPECT_EQ(db.ReadNameText(0), "");

  // Places, with and without the abbreviation hook.
  EXPECT_EQ(john.BirthPlace.parts[1], 0);
  EXPECT_EQ(john.BirthPlace.parts[2], 0);
  EXPECT_EQ(db.AssemblePlace(john.BirthPlace), "Springfield, Ohio");
  // The hook reaches only the last two parts: Dayton and Montgomery stay as they are while Ohio
  // and United States are wrapped.
  const auto shorten = [](const std::string& word) { return "<" + word + ">"; };
  EXPECT_EQ(db.AssemblePlace(john.DeathPlace, shorten),
            "Dayton, Montgomery, <Ohio>, <United States>");
  EXPECT_EQ(db.AssemblePlace(john.DeathPlace), "Dayton, Montgomery, Ohio, United States");
  // No christening place was given, so all four parts are 0 and the join is empty.
  EXPECT_EQ(db.AssemblePlace(john.ChristeningPlace), "");

  // Dates and ID numbers (cut at 10 bytes, NUL-padded).
  EXPECT_EQ(john.BirthDate, MakeDate(1850, 6, 3));
  // Day 0 leaves the day out and qualifier 1 gives "About".
  EXPECT_EQ(DecodeDate(john.DeathDate, kBookQualifiers, kBookMonths), "About Dec. 1920");
  EXPECT_EQ(std::string(john.IdNumber.begin(), john.IdNumber.end()), "ID-0000012");
  const IndividualRecord karl = db.ReadIndividual(f.child2);
  EXPECT_EQ(std::string(karl.IdNumber.begin(), karl.IdNumber.end()),
            std::string("42\0\0\0\0\0\0\0\0", 10));

  // Notes: 300 bytes in two chained blocks, the last filled with blanks.
  const std::vector<NoteRecord> blocks = db.NoteBlocks(john);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_NE(blocks[0].NextNoteRef, 0);
  EXPECT_EQ(blocks[1].NextNoteRef, 0);
  std::string text;
  for (const NoteRecord& block : blocks) text.append(block.Text.begin(), block.Text.end());
  // Two blocks of kNoteTextLength hold the 300 letters, and the rest of the second block is
  // blanks, not NULs.
  EXPECT_EQ(text, f.johnNotes + std::string(2 * kNoteTextLength - 300, ' '));
  EXPECT_EQ(db.ReadIndividual(f.mary).FirstNoteRef, 0);
  EXPECT_TRUE(db.NoteBlocks(db.ReadIndividual(f.mary)).empty());

  // Children in the given order, each pointing back at its parents' marriage.
  const MarriageRecord first = db.ReadMarriage(f.first);
  EXPECT_EQ(first.HusbandRin, f.john);
  EXPECT_EQ(first.WifeRin, f.mary);
  // The children come from the marriage's first child followed along each child's next-sibling
  // link, in the order AddMarriage was given them.
  EXPECT_EQ(db.ChildrenOf(first), (std::vector<Rin>{f.child1, f.child2, f.child3}));
  for (Rin child : {f.child1, f.child2, f.child3}) {
    EXPECT_EQ(db.ReadIndividual(child).ParentsMrin, f.first);
  }
  EXPECT_TRUE(db.ChildrenOf(db.ReadMarriage(f.second)).empty());
  EXPECT_EQ(db.AssemblePlace(first.MarriagePlace), "Springfield");
  EXPECT_EQ(first.MarriageDate, MakeDate(1875, 5, 1));

  // Marriage chains on each side, divorce flags in either case.
  EXPECT_EQ(db.MarriagesOf(john, true), (std::vector<Mrin>{f.first, f.second}));
  EXPECT_EQ(db.MarriagesOf(db.ReadIndividual(f.ann), false),
            (std::vector<Mrin>{f.second, f.annAndBob}));
  EXPECT_EQ(db.MarriagesOf(bob, true), (std::vector<Mrin>{f.annAndBob}));
  EXPECT_TRUE(db.MarriagesOf(db.ReadIndividual(f.child3), true).empty());
  const MarriageRecord patFirst = db.ReadMarriage(f.patAsHusband);
  EXPECT_EQ(patFirst.HusbandNextMrin, f.patAsWife);
  EXPECT_EQ(patFirst.WifeNextMrin, 0);
  EXPECT_TRUE(first.IsDivorced());
  EXPECT_TRUE(db.ReadMarriage(f.second).IsDivorced());
  EXPECT_FALSE(db.ReadMarriage(f.annAndBob).IsDivorced());

  // Record 1 of every file is a zero record.
  for (const auto& [name, length] :
       std::vector<std::pair<std::string_view, std::size_t>>{{kIndividualFile, kIndividualLength},
                                                             {kMarriageFile, kMarriageLength},
                                                             {kNameFile, kNameLength},
                                                             {kNoteFile, kNoteLength}}) {
    // Each file must hold whole records, at least one, and the record for reference 0 must be all
    // zeros.
    const std::string bytes = ReadBytes(folder.path() / name);
    ASSERT_GE(bytes.size(), length) << name;
    EXPECT_EQ(bytes.size() % length, 0u) << name;
    EXPECT_EQ(bytes.substr(0, length), std::string(length, '\0')) << name;
  }
}

// Equal words share one reference, numbered from 1 in order of first use, and the empty word is 0
// without being stored.
TEST(DatabaseWriterTest, SharesEqualWordsAndRefusesBadReferences) {
  DatabaseWriter writer;
  EXPECT_EQ(writer.AddName("Smith"), 1);
  EXPECT_EQ(writer.AddName("Jones"), 2);
  EXPECT_EQ(writer.AddName("Smith"), 1);
  EXPECT_EQ(writer.AddName(""), 0);
  const Rin only = writer.AddPerson(Person({"Ann"}, ""));

  // Each call names a record that does not exist: RIN 0, one past the only person, a marriage or
  // note when none was added, a child RIN never given out, or a wife RIN of 7. Every one must
  // throw KindrexError.
  const std::vector<std::pair<std::string, std::function<void()>>> bad = {
      {"individual 0", [&] { writer.Individual(0); }},
      {"individual past the last", [&] { writer.Individual(only + 1); }},
      {"marriage without any", [&] { writer.Marriage(1); }},
      {"note without any", [&] { writer.Note(1); }},
      {"unknown child", [&] { writer.AddMarriage(Couple(only, 0, {Rin(only + 1)})); }},
      {"unknown wife", [&] { writer.AddMarriage(Couple(only, 7)); }},
  };
  for (const auto& [what, call] : bad) EXPECT_THROW(call(), KindrexError) << what;
}

// References are 16 bits and 0 means no word, so 65535 distinct words use up the range. Adding
// word 65536 must throw.
TEST(DatabaseWriterTest, GivesOutNoMoreThan65535Names) {
  DatabaseWriter writer;
  NameRef last = 0;
  for (int i = 0; i < 65535; ++i) last = writer.AddName("w" + std::to_string(i));
  EXPECT_EQ(last, 65535);
  EXPECT_THROW(writer.AddName("one too many"), KindrexError);
}

TEST(DatabaseWriterTest, WriteFailsWhenTheFolderCannotBeMade) {
  TempFolder folder;
  // A plain file named "blocker" stands where a folder is needed, so the database folder below it
  // cannot be made.
  std::ofstream(folder.path() / "blocker") << "x";
  EXPECT_THROW(DatabaseWriter().Write(folder.path() / "blocker" / "db"), KindrexError);
}

// ---------------------------------------------------------------- large references

// Writes `bytes` at the place of record `ref` + 1, leaving a hole before it.
void PutRecord(const fs::path& path, std::uint32_t ref, std::size_t length,
               const std::string& bytes) {
  // The file is opened without truncation, so a second PutRecord to the same file keeps the record
  // the first one wrote. The unwritten range before the offset reads as zeros.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // The reference is cast to off_t before multiplying, so the offset is computed in off_t.
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(ref) * length),
            static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

std::string NameBytes(const std::string& word) {
  // Starts from zeros, so the reserved bytes around the word are 0.
  std::string bytes(kNameLength, '\0');
  EncodeName(word, bytes.data());
  return bytes;
}

// Only records 0x8000 and 0xFFFF are written into each file; everything before them is holes that
// read as zeros. RINs this high would be negative as signed 16-bit values, so each read must land
// on its own record.
TEST(LargeReferenceTest, ReferencesAboveSignedRangeReadTheirOwnRecords) {
  TempFolder folder;
  const fs::path dir = folder.path();
  IndividualRecord middle;
  // Middle's surname points at the last name record and its given name at the middle one; Last's
  // surname points back, so a swapped or sign-extended reference gives the wrong word.
  middle.SurnameRef = 0xFFFF;
  middle.GivenNameRef1 = 0x8000;
  middle.NextSiblingRin = 0xFFFF;
  middle.FirstMarriageMrin = 0xFFFF;
  middle.FirstNoteRef = 0xFFFF;
  IndividualRecord last;
  last.SurnameRef = 0x8000;
  last.ParentsMrin = 0xFFFF;
  MarriageRecord marriage;
  marriage.HusbandRin = 0x8000;
  // The marriage's first child is Middle, whose next sibling is 0xFFFF, and Last's sibling link is
  // 0. So ChildrenOf must give exactly 0x8000 then 0xFFFF.
  marriage.FirstChildRin = 0x8000;
  NoteRecord note;
  note.Text.fill('N');

  PutRecord(dir / "Indiv2.Dat", 0x8000, kIndividualLength, Encoded(middle));
  PutRecord(dir / "Indiv2.Dat", 0xFFFF, kIndividualLength, Encoded(last));
  PutRecord(dir / "Marr2.Dat", 0xFFFF, kMarriageLength, Encoded(marriage));
  PutRecord(dir / "Name2.Dat", 0x8000, kNameLength, NameBytes("Middle"));
  PutRecord(dir / "Name2.Dat", 0xFFFF, kNameLength, NameBytes("Last"));
  std::string noteBytes(kNoteLength, '\0');
  EncodeNote(note, noteBytes.data());
  PutRecord(dir / "Notes2.Dat", 0xFFFF, kNoteLength, noteBytes);

  FamilyDatabase db;
  db.Open(dir);
  // The count follows from the file length: the last record sits at 0xFFFF, so 65535 individuals
  // are counted.
  EXPECT_EQ(db.IndividualCount(), 65535u);
  EXPECT_TRUE(db.HasIndividual(0xFFFF));
  const IndividualRecord readMiddle = db.ReadIndividual(0x8000);
  EXPECT_EQ(db.ReadNameText(readMiddle.SurnameRef), "Last");
  EXPECT_EQ(db.AssembleGivenNames(readMiddle), "Middle");
  EXPECT_EQ(db.ReadNameText(db.ReadIndividual(0xFFFF).SurnameRef), "Middle");
  EXPECT_EQ(db.ReadIndividual(0xFFFF).ParentsMrin, 0xFFFF);
  EXPECT_EQ(db.ReadMarriage(0xFFFF).HusbandRin, 0x8000);
  EXPECT_EQ(db.ChildrenOf(db.ReadMarriage(0xFFFF)), (std::vector<Rin>{0x8000, 0xFFFF}));
  EXPECT_EQ(db.MarriagesOf(readMiddle, true), (std::vector<Mrin>{0xFFFF}));
  const std::vector<NoteRecord> blocks = db.NoteBlocks(readMiddle);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].Text, note.Text);
}

// ---------------------------------------------------------------- damaged databases

TEST(DamagedDatabaseTest, BrokenOrCircularChainsEndTheWalk) {
  using Walk = std::function<std::vector<unsigned>(const FamilyDatabase&, const Family&)>;
  // Each walk turns its RINs or MRINs into plain unsigned values, so that one Row type can hold
  // any walk and its expected result.
  const Walk children = [](const FamilyDatabase& db, const Family& f) {
    const std::vector<Rin> rins = db.ChildrenOf(db.ReadMarriage(f.first));
    return std::vector<unsigned>(rins.begin(), rins.end());
  };
  const Walk johnsMarriages = [](const FamilyDatabase& db, const Family& f) {
    const std::vector<Mrin> mrins = db.MarriagesOf(db.ReadIndividual(f.john), true);
    return std::vector<unsigned>(mrins.begin(), mrins.end());
  };
  const Walk annsMarriages = [](const FamilyDatabase& db, const Family& f) {
    const std::vector<Mrin> mrins = db.MarriagesOf(db.ReadIndividual(f.ann), false);
    return std::vector<unsigned>(mrins.begin(), mrins.end());
  };
  const Walk noteCount = [](const FamilyDatabase& db, const Family& f) {
    return std::vector<unsigned>{
        static_cast<unsigned>(db.NoteBlocks(db.ReadIndividual(f.john)).size())};
  };
  struct Row {
    std::string what;
    std::function<void(Family&)> damage;
    Walk walk;
    std::function<std::vector<unsigned>(const Family&)> expected;
    // The file whose link leads past its end, and what its warning says of it.
    std::string file = {};
    std::string told = {};
  };
  // In each row the damage is one link changed in the writer before writing. The walk must stop at
  // a link past the end, or at a record it has already visited, and keep what came before. For
  // example, child2's sibling link set to 999 stops the walk after child2, so child3 is lost.
  const std::vector<Row> rows = {
      {"sibling past the end",
       [](Family& f) { f.writer.Individual(f.child2).NextSiblingRin = 999; }, children,
       [](const Family& f) {
         return std::vector<unsigned>{f.child1, f.child2};
       },
       "Indiv2.Dat", "a link leads to RIN 999, past its end (its last is RIN 8)"},
      {"first child past the end", [](Family& f) { f.writer.Marriage(f.first).FirstChildRin = 9; },
       children, [](const Family&) { return std::vector<unsigned>{}; }, "Indiv2.Dat",
       "a link leads to RIN 9, past its end (its last is RIN 8)"},
      {"siblings in a circle",
       [](Family& f) { f.writer.Individual(f.child3).NextSiblingRin = f.child1; }, children,
       [](const Family& f) {
         return std::vector<unsigned>{f.child1, f.child2, f.child3};
       }},
      {"sibling pointing at itself",
       [](Family& f) { f.writer.Individual(f.child1).NextSiblingRin = f.child1; }, children,
       [](const Family& f) { return std::vector<unsigned>{f.child1}; }},
      {"husband's marriages in a circle",
       [](Family& f) { f.writer.Marriage(f.second).HusbandNextMrin = f.first; }, johnsMarriages,
       [](const Family& f) {
         return std::vector<unsigned>{f.first, f.second};
       }},
      {"wife's next marriage past the end",
       [](Family& f) { f.writer.Marriage(f.annAndBob).WifeNextMrin = 0xFFFF; }, annsMarriages,
       [](const Family& f) {
         return std::vector<unsigned>{f.second, f.annAndBob};
       },
       "Marr2.Dat", "a link leads to MRIN 65535, past its end (its last is MRIN 5)"},
      {"wife's marriage pointing at itself",
       [](Family& f) { f.writer.Marriage(f.second).WifeNextMrin = f.second; }, annsMarriages,
       [](const Family& f) { return std::vector<unsigned>{f.second}; }},
      {"notes in a circle", [](Family& f) { f.writer.Note(2).NextNoteRef = 1; }, noteCount,
       [](const Family&) { return std::vector<unsigned>{2}; }},
      {"next note past the end", [](Family& f) { f.writer.Note(1).NextNoteRef = 40; }, noteCount,
       [](const Family&) { return std::vector<unsigned>{1}; }, "Notes2.Dat",
       "a link leads to note 40, past its end (its last is note 2)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row gets its own folder and family, so one row's damage never reaches the next.
    TempFolder folder;
    Family f;
    row.damage(f);
    f.writer.Write(folder.path());
    FamilyDatabase db;
    db.Open(folder.path());
    EXPECT_EQ(row.walk(db, f), row.expected(f));
    // A link past the end is damage that the user is told of; a circle is not.
    std::vector<std::string> warnings;
    // Rows without a file name expect no warning at all, since a circle is not reported.
    if (!row.file.empty()) {
      warnings.push_back("The family database file " + row.file + " in " + folder.path().string() +
                         " is damaged: " + row.told + "; such links are left out.");
    }
    EXPECT_EQ(db.TakeWarnings(), warnings);
  }
}

// Each damage is told once, naming its file, however often it is met; the
// warnings of an opening are taken once.
TEST(DamagedDatabaseTest, DamageIsToldOncePerFileNamingIt) {
  TempFolder folder;
  Family f;
  f.writer.Write(folder.path());
  // Seven bytes appended to the name file leave a partial record, which Open reports at once.
  std::ofstream(folder.path() / kNameFile, std::ios::binary | std::ios::app) << "partial";
  const std::string damaged = " in " + folder.path().string() + " is damaged: ";
  FamilyDatabase db;
  db.Open(folder.path());
  EXPECT_EQ(db.TakeWarnings(),
            std::vector<std::string>{"The family database file Name2.Dat" + damaged +
                                     "it is not a whole number of 21-byte records; the last 7 "
                                     "bytes are left over and not read."});
  // The last name RIN is the writer's count of distinct words, since they are numbered from 1.
  const std::string lastName = std::to_string(f.writer.NameCount());
  // Three rounds of the same bad reads must still yield one warning per file. Indiv2.Dat keeps
  // only the first bad RIN met (65535); the later RIN 9 is not told.
  for (int i = 0; i < 3; ++i) {
    db.ReadIndividual(0xFFFF);
    db.ReadMarriage(6);
    db.ReadNameText(5000);
    db.ReadNoteBlock(3);
    db.ReadIndividual(9);
  }
  EXPECT_EQ(
      db.TakeWarnings(),
      (std::vector<std::string>{
          "The family database file Indiv2.Dat" + damaged +
              "a link leads to RIN 65535, past its end (its last is RIN 8); such links are left "
              "out.",
          "The family database file Marr2.Dat" + damaged +
              "a link leads to MRIN 6, past its end (its last is MRIN 5); such links are left out.",
          "The family database file Name2.Dat" + damaged +
              "a link leads to name 5000, past its end (its last is name " + lastName +
              "); such links are left out.",
          "The family database file Notes2.Dat" + damaged +
              "a link leads to note 3, past its end (its last is note 2); such links are left "
              "out."}));
  // Taking the warnings empties them.
  EXPECT_EQ(db.TakeWarnings(), std::vector<std::string>{});
  // A database opened afresh tells its damage afresh; opened without its
  // notes, it says nothing of them.
  db.Open(folder.path(), false);
  db.ReadNoteBlock(3);
  db.ReadNameText(0);
  db.ReadIndividual(1);
  EXPECT_EQ(db.TakeWarnings().size(), 1u);
}

TEST(DamagedDatabaseTest, RecordsPastTheEndReadAsZeros) {
  TempFolder folder;
  Family f;
  f.writer.Write(folder.path());
  // A partial record at the end of a file does not count as a record.
  std::ofstream(folder.path() / kIndividualFile, std::ios::binary | std::ios::app) << "partial";
  FamilyDatabase db;
  db.Open(folder.path());
  EXPECT_EQ(db.IndividualCount(), 8u);
  // Reads past the last record, whether just past it or at the top of the range, give an all-zero
  // record rather than failing.
  EXPECT_EQ(Encoded(db.ReadIndividual(9)), Encoded(IndividualRecord{}));
  EXPECT_EQ(Encoded(db.ReadIndividual(0xFFFF)), Encoded(IndividualRecord{}));
  EXPECT_EQ(Encoded(db.ReadMarriage(6)), Encoded(MarriageRecord{}));
  EXPECT_EQ(db.ReadNameText(5000), "");
  const NoteRecord note = db.ReadNoteBlock(3);
  EXPECT_EQ(note.NextNoteRef, 0);
  EXPECT_EQ(note.Text, (std::array<char, kNoteTextLength>{}));
}

// ---------------------------------------------------------------- opening

TEST(OpenDatabaseTest, FindsUpperCaseFileNames) {
  TempFolder folder;
  Family f;
  f.writer.Write(folder.path());
  for (const auto& [from, to] :
       std::vector<std::pair<std::string_view, std::string>>{{kIndividualFile, "INDIV2.DAT"},
                                                             {kMarriageFile, "MARR2.DAT"},
                                                             {kNameFile, "NAME2.DAT"},
                                                             {kNoteFile, "NOTES2.DAT"}}) {
    // Each file gets its all-capitals name; opening, names, marriages and notes must all still
    // work.
    fs::rename(folder.path() / from, folder.path() / to);
  }
  FamilyDatabase db;
  db.Open(folder.path());
  const IndividualRecord john = db.ReadIndividual(f.john);
  EXPECT_EQ(db.ReadNameText(john.SurnameRef), "Smith");
  EXPECT_EQ(db.MarriagesOf(john, true).size(), 2u);
  EXPECT_EQ(db.NoteBlocks(john).size(), 2u);
}

TEST(OpenDatabaseTest, MissingFileIsNamedInTheError) {
  // Removes one file per round from a freshly written database. Open must throw an error naming
  // that file, and leave the database closed.
  for (std::string_view missing : {kIndividualFile, kMarriageFile, kNameFile, kNoteFile}) {
    SCOPED_TRACE(missing);
    TempFolder folder;
    Family f;
    f.writer.Write(folder.path());
    fs::remove(folder.path() / missing);
    FamilyDatabase db;
    try {
      db.Open(folder.path());
      ADD_FAILURE() << "Open succeeded";
    } catch (const KindrexError& error) {
      EXPECT_EQ(error.what(), "The family database file " + std::string(missing) +
                                  " is missing in " + folder.path().string() + ".");
    }
    EXPECT_FALSE(db.IsOpen());
  }
}

// A genealogy program that saves while a book is written changes the files
// under the open database: every kind of change is noticed and named.
TEST(OpenDatabaseTest, ChangesOfTheFilesOnDiskAreNoticed) {
  struct Case {
    std::string_view file;
    std::function<void(const fs::path&)> change;
    std::string what;
  };
  // The four changes are a shrink to zero, a later modification time with the same content, a
  // same-size copy renamed over the original, and removal.
  const std::vector<Case> cases = {
      {kIndividualFile, [](const fs::path& p) { fs::resize_file(p, 0); }, "went from "},
      {kMarriageFile,
       [](const fs::path& p) {
         // Only the modification time moves, two seconds later; size and content stay the same.
         fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2));
       },
       "was written to"},
      {kNameFile,
       [](const fs::path& p) {
         // The copy has the same size, content and name but is a different file once renamed into
         // place.
         fs::copy_file(p, p.string() + ".new");
         fs::rename(p.string() + ".new", p);
       },
       "was replaced by another file"},
      {kNoteFile, [](const fs::path& p) { fs::remove(p); }, "is gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder folder;
    Family f;
    f.writer.Write(folder.path());
    const fs::path path = folder.path() / c.file;
    // The size is taken before the change, because the "went from" message names it.
    const std::string size = std::to_string(fs::file_size(path));
    FamilyDatabase db;
    db.Open(folder.path());
    EXPECT_NO_THROW(db.CheckUnchanged());
    c.change(path);
    // Looked at on every kChangeCheckInterval-th call only.
    for (unsigned i = 1; i < FamilyDatabase::kChangeCheckInterval; ++i) {
      ASSERT_NO_THROW(db.CheckUnchangedNowAndThen()) << i;
    }
    try {
      db.CheckUnchangedNowAndThen();
      ADD_FAILURE() << "the change went unnoticed";
    } catch (const KindrexError& error) {
      const std::string expected =
          "The family database changed while the book was being written: " + std::string(c.file) +
          " in " + folder.path().string() + " " +
          (c.what == "went from " ? "went from " + size + " to 0 bytes" : c.what) + ", perhaps";
      // Only the start is compared, since the message goes on after "perhaps".
      EXPECT_TRUE(std::string(error.what()).starts_with(expected)) << error.what();
    }
    // CheckUnchanged looks at the files on every call, so it throws at once.
    EXPECT_THROW(db.CheckUnchanged(), KindrexError);
  }
}

TEST(OpenDatabaseTest, NotesFileIsOptionalWithoutNotes) {
  TempFolder folder;
  Family f;
  f.writer.Write(folder.path());
  fs::remove(folder.path() / kNoteFile);
  FamilyDatabase db;
  // With notes left out, the missing notes file is no error. John's note link is then ignored, so
  // NoteBlocks gives nothing.
  db.Open(folder.path(), /*includeNotes=*/false);
  EXPECT_TRUE(db.IsOpen());
  const IndividualRecord john = db.ReadIndividual(f.john);
  EXPECT_EQ(db.AssembleGivenNames(john), "John Henry");
  EXPECT_TRUE(db.NoteBlocks(john).empty());
  db.Close();
  EXPECT_FALSE(db.IsOpen());
  // A folder that does not exist makes Open throw.
  EXPECT_THROW(db.Open(folder.path() / "nowhere"), KindrexError);
}

}  // namespace
}  // namespace kindrex
