// Whole books from data that holds control characters: names, places,
// titles, ID numbers, notes, the person's own notes file, the abbreviation
// lists, the introductory text and the texts of the settings. No escape, form feed, NUL or DEL of
// the data reaches the text, PDF or web book; the printer codes of the text book are all there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "app/setup.h"
#include "database/database_writer.h"
#include "gedcom/gedcom_import.h"
#include "generator/book_run.h"
#include "output/book_format.h"
#include "pdf_tools.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The text, or its clean form.
struct Text {
  std::string dirty, clean;
  const std::string& Of(bool dirtyData) const { return dirtyData ? dirty : clean; }
};

// What the data holds, and what the book must show of it: the control bytes
// left out, and the letters of the code page's upper half (0x80 to 0x9F, C1
// in other character sets, here "\x81" is u umlaut) kept.
const Text kGiven{"Jo\x1B[2Jhn", "Jo[2Jhn"};                  // escape
const Text kSurname{"M\x81l\x0Cler", "M\x81ller"};            // form feed
const Text kTitle{"Esquire", "Esquire"};                      // shortened through Title.Ini
const Text kShortTitle{"E\x7Fsq.", "Esq."};                   // DEL
const Text kPlace{"K\x81ln\x1B(s3B", "K\x81ln(s3B"};          // an escape that would set bold
const Text kRegion{"Rhineland", "Rhineland"};                 // shortened through Location.Ini
const Text kShortRegion{"Rh\033Eld", "RhEld"};                // escape (\033), then "E": bold on
const Text kId{"ID\0337", "ID7"};                             // names the own notes file too
const Text kNote{"One\x7F two\x1Bthree.", "One two three."};  // the notes turn escape into a blank
const Text kOwnNotes{std::string("Own\x0C notes\x00 here\x1B", 17), "Own notes here"};
const Text kIntroduction{"Read \x1B[5mthis\x0C line.", "Read [5mthis line."};
const Text kChild{"A\x7Fnn", "Ann"};
const Text kMarriagePlace{"Sa\x0Clem", "Salem"};
// Texts of the settings: the book's title, the page header and footer, the
// index pages' header.
const Text kBookTitle{
    "The \x1B"
    "EFamily",
    "The EFamily"};
const Text kHeader{"1,Our\x0C Family", "1,Our Family"};
const Text kFooter{
    "1,Foot\x1B"
    "Enote",
    "1,FootEnote"};
const Text kIndexHeader{
    "Ind\x7F"
    "ex",
    "Index"};

// The family: John (1), with the texts above, married Mary (2) at Salem; their
// daughter Ann (3).
void WriteFolder(const fs::path& dir, bool dirty) {
  DatabaseWriter db;
  PersonSpec john = testing::Person(kGiven.Of(dirty), kSurname.Of(dirty), 'M', kNote.Of(dirty));
  john.title = kTitle.Of(dirty);
  john.birthPlace = {kPlace.Of(dirty), "", kRegion.Of(dirty), ""};
  john.birthDate = MakeDate(1850, 3, 2);
  john.deathDate = MakeDate(1910);
  john.idNumber = kId.Of(dirty);
  db.AddPerson(john);
  PersonSpec mary = testing::Person("Mary", "Jones", 'F');
  mary.deathDate = MakeDate(1912);
  db.AddPerson(mary);
  PersonSpec ann = testing::Person(kChild.Of(dirty), kSurname.Of(dirty), 'F');
  ann.deathDate = MakeDate(1950);
  db.AddPerson(ann);
  MarriageSpec wedding = testing::Couple(1, 2, {3});
  wedding.place = {kMarriagePlace.Of(dirty), "", "", ""};
  db.AddMarriage(wedding);
  db.Write(dir / "family");

  WriteSetupFiles(dir, dir / "family");
  WriteBytes(dir / kId.Of(dirty), kOwnNotes.Of(dirty) + "\r\n");
  WriteBytes(dir / "Title.Ini", kTitle.Of(dirty) + "," + kShortTitle.Of(dirty) + "\r\n" +
                                    ReadBytes(dir / "Title.Ini"));
  WriteBytes(dir / "Location.Ini", kRegion.Of(dirty) + "," + kShortRegion.Of(dirty) + "\r\n" +
                                       ReadBytes(dir / "Location.Ini"));
  WriteBytes(dir / "ModReg.Txt", ReadBytes(dir / "ModReg.Txt") + kIntroduction.Of(dirty) + "\r\n");
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, std::string>>{{"RecordNumber=", "1"},
                                                        {"Title=", kBookTitle.Of(dirty)},
                                                        {"Header=", kHeader.Of(dirty)},
                                                        {"Footer=", kFooter.Of(dirty)},
                                                        {"IndexHeader=", kIndexHeader.Of(dirty)},
                                                        {"IncludeIntroductory=", "1"},
                                                        {"Notes=", "4"},
                                                        {"IncludeIDNumberinBook=", "1"},
                                                        {"AbbreviateTitleField=", "1"},
                                                        {"AbbreviateThird&FourthFields=", "1"},
                                                        {"IncludePrintControlCodes=", "1"}}) {
    testing::SetSettingInFile(dir, key, value);
  }
}

// The book of the folder in `format`, as bytes.
std::string Book(const fs::path& dir, BookFormat format) {
  const fs::path file = dir / (format == BookFormat::kText  ? "book.rpt"
                               : format == BookFormat::kPdf ? "book.pdf"
                                                            : "book.html");
  SilentStatus status;
  BookRun run(dir, status);
  run.UseOptions({file, format, format == BookFormat::kPdf ? "letter" : ""});
  EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
  return ReadBytes(file);
}

// Each format's book of the data with control bytes is the book of the same
// data without them, byte for byte.
TEST(ControlCharactersBookTest, BooksShowTheDataWithoutItsControlBytes) {
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  TempDir dirty, clean;
  WriteFolder(dirty.path(), true);
  WriteFolder(clean.path(), false);
  for (const BookFormat format : {BookFormat::kText, BookFormat::kHtml, BookFormat::kPdf}) {
    SCOPED_TRACE(FormatTitle(format));
    const std::string cleanBook = Book(clean.path(), format);
    if (format == BookFormat::kPdf) {
      EXPECT_TRUE(Book(dirty.path(), format) == cleanBook) << "the PDF books differ";
    } else {
      EXPECT_EQ(Book(dirty.path(), format), cleanBook);
    }
    if (format != BookFormat::kText) continue;
    // The text book: every piece of the data, and the printer's codes (bold
    // around the surname, Epson's "ESC E" and "ESC F").
    for (const Text* text : {&kGiven, &kShortTitle, &kPlace, &kShortRegion, &kId, &kOwnNotes,
                             &kIntroduction, &kChild, &kMarriagePlace, &kBookTitle}) {
      EXPECT_NE(cleanBook.find(text->clean), std::string::npos) << text->clean;
    }
    EXPECT_NE(cleanBook.find("\033EM\x81ller\033F"), std::string::npos);
    for (std::string_view text : {"Our Family", "FootEnote", "Index"}) {
      EXPECT_NE(cleanBook.find(text), std::string::npos) << text;
    }
  }
  ::unsetenv("SOURCE_DATE_EPOCH");
}

// Where a control character of the data stands in `book`, as "offset: byte"
// (empty when none): in the text book without printer codes every byte below
// 32 is a line end or a form feed that begins a page; in the web page and
// the PDF's text, a line end (or pdftotext's form feed between pages); in
// none of them DEL or a C1 control character (UTF-8 C2 80 to C2 9F).
std::string ControlCharacterIn(std::string_view book, BookFormat format) {
  for (size_t i = 0; i < book.size(); ++i) {
    const auto c = static_cast<unsigned char>(book[i]);
    bool allowed = c >= 0x20 && c != 0x7F;
    if (c == '\n') allowed = true;
    if (c == '\r') allowed = format == BookFormat::kText;
    if (c == '\f') allowed = format == BookFormat::kPdf || i == 0 || book[i - 1] == '\n';
    if (format != BookFormat::kText && c == 0xC2 && i + 1 < book.size()) {
      const auto next = static_cast<unsigned char>(book[i + 1]);
      if (next >= 0x80 && next <= 0x9F) allowed = false;
    }
    if (!allowed) return std::to_string(i) + ": " + std::to_string(c);
  }
  return {};
}

// Names, places and notes of a GEDCOM file in UTF-8 with control characters
// (escape, form feed, DEL, C1) and the signs code page 437 draws at control
// bytes (female sign, left arrow, smiling face, house): whatever the import
// makes of them, none of them reaches a book as a control character.
TEST(ControlCharactersBookTest, ImportedControlCharactersReachNoBook) {
  TempDir dir;
  WriteBytes(dir.path() / "family.ged",
             "0 HEAD\n1 CHAR UTF-8\n"
             "0 @I1@ INDI\n1 NAME Jo\x1B[2Jhn \u2640 /Sm\x0Cith\u2190/\n1 SEX M\n"
             "1 BIRT\n2 DATE 1850\n2 PLAC Bad\x7F Ems\u0085, Hesse\u009B1m\n"
             "1 DEAT\n2 DATE 1910\n"
             "1 NOTE A note\x1B(s3B with \u263A, \u2302 and\x0C more.\n1 FAMS @F1@\n"
             "0 @I2@ INDI\n1 NAME Mary /Jo\u009Bnes/\n1 SEX F\n1 DEAT\n2 DATE 1912\n"
             "1 FAMS @F1@\n"
             "0 @I3@ INDI\n1 NAME A\u2640nn\x1B /Smith/\n1 SEX F\n1 DEAT\n2 DATE 1950\n"
             "1 FAMC @F1@\n"
             "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
             "1 MARR\n2 PLAC \x1B[5mSalem\n0 TRLR\n");
  ImportGedcom(dir.path() / "family.ged", dir.path() / "family");
  WriteSetupFiles(dir.path(), dir.path() / "family");
  testing::SetSettingInFile(dir.path(), "RecordNumber=", "1");
  testing::SetSettingInFile(dir.path(), "Notes=", "5");
  for (const BookFormat format : {BookFormat::kText, BookFormat::kHtml, BookFormat::kPdf}) {
    SCOPED_TRACE(FormatTitle(format));
    std::string book = Book(dir.path(), format);
    if (format == BookFormat::kPdf) {
      if (!testing::PdfToolsPresent()) continue;
      book.clear();
      for (const std::string& page : testing::PdfPageTexts(dir.path() / "book.pdf")) {
        book += page + "\f";
      }
    }
    EXPECT_NE(book.find("Salem"), std::string::npos);
    EXPECT_EQ(ControlCharacterIn(book, format), "") << book;
  }
}

}  // namespace
}  // namespace kindrex
