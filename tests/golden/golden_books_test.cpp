// The golden books: the demo family made into a text, a PDF and a web book
// under a table of settings, each compared with the book stored in
// tests/golden/books. A change of the program that changes no book passes;
// one that changes a book on purpose writes the stored books anew:
//
//   KINDREX_GOLDEN_UPDATE=1 build/kindrex_tests --gtest_filter='GoldenBooks*'
//
// and the difference is reviewed with `git diff tests/golden`.
//
// Every book is made by the built `kindrex` in a fresh folder of its own with
// SOURCE_DATE_EPOCH, TZ and the locale fixed, so no time of day, no folder
// name and no machine setting reaches it. Stored for each combination NAME:
//   NAME.txt       the text book, its bytes as written (code page 437,
//                  printer codes where the combination asks for them)
//   NAME.html      the web book, its bytes as written
//   NAME.pdf.txt   the text of every page of the PDF book (pdftotext, pages
//                  ended by form feeds)
//   NAME.pdf.sha   the PDF's page count and the SHA-256 of its bytes
// A PDF's bytes are the same only on the same Cairo, Pango and fonts: when the
// text and the page count hold and the digest alone differs, the message says
// so, since that points at the machine rather than at the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pdf_tools.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::Quoted;
using testing::ReadBytes;
using testing::RunTool;
using testing::SetSettingInFile;
using testing::TempDir;
using testing::WriteBytes;

// 2026-06-15 12:00:00 UTC: the date of the headers and the reference year of
// the living rule.
constexpr const char* kEpoch = "1781524800";

struct Combination {
  const char* name;
  std::vector<std::pair<std::string, std::string>> settings;
  const char* paper = "letter";
};

// Each row changes the demo's own settings (Modified Registered System, notes
// both, index type 9 in one column, a header, the title and the introduction,
// the living shown as the format decides) in a few places. Together the rows
// take every numbering system, end-of-line books, two-sided printing, every
// index type in one and two columns, every privacy mode and the settings the
// renderers read at least once. In 2026 nobody of the demo is living by the
// rule (the youngest was born in 1880), so the rows that show a privacy mode
// raise the age limit to 200 years, which makes the eight persons born after
// 1826 without a death living: the modes then change the entries, the
// children lists and the index, not only the note under the title.
const std::vector<Combination>& Combinations() {
  static const std::vector<Combination> kCombinations = {
      {"demo", {}},
      {"demo-living", {{"LivingAgeLimit=", "200"}}},
      {"henry-modified",
       {{"LivingAgeLimit=", "200"},
        {"Numbering=", "Henry, Modified"},
        {"IndexType=", "7"},
        {"IndexColumns=", "2"},
        {"LivingPersons=", "all"}}},
      {"henry-mormem",
       {{"LivingAgeLimit=", "200"},
        {"Numbering=", "Henry, Mormem"},
        {"IndexType=", "8"},
        {"LivingPersons=", "names"},
        {"Footer=", "1,Printed for the family reunion"}}},
      {"straight",
       {{"LivingAgeLimit=", "200"},
        {"Numbering=", "Straight Numbering"},
        {"LivingPersons=", "living"},
        {"PageBreakAfterEachGeneration=", "1"},
        {"IncludeRINinBook=", "1"}}},
      {"id-number",
       {{"LivingAgeLimit=", "200"},
        {"Numbering=", "ID Number"},
        {"LivingPersons=", "omit"},
        {"ChildPrintingCondensed=", "1"},
        {"IncludePrintControlCodes=", "1"},
        {"IncludeIDNumberinBook=", "1"}}},
      {"rin-number",
       {{"Numbering=", "RIN Number"},
        {"ChildPrintingIndented=", "1"},
        {"SelectStartingPageNumber=", "1,7"},
        {"IncludeMRINinBook=", "1"}}},
      {"registered-system",
       {{"Numbering=", "Registered System"},
        {"Notes=", "3"},
        {"IndexColumns=", "2"},
        {"IndexType=", "8"},
        {"LivingPersons=", "omit"}},
       "a4"},
      // End-of-line books climb from the person chosen to the top of each of
      // the person's lines: from Harold and from Anna to John Trask.
      {"end-of-line",
       {{"EndofLineIndividuals=", "1"},
        {"RecordNumber=", "39"},
        {"LivingPersons=", "all"},
        {"Notes=", "5"}}},
      {"end-of-line-henry-names",
       {{"LivingAgeLimit=", "200"},
        {"EndofLineIndividuals=", "1"},
        {"RecordNumber=", "16"},
        {"Numbering=", "Henry, Modified"},
        {"LivingPersons=", "names"},
        {"IndexType=", "7"}}},
      {"two-sided",
       {{"LivingAgeLimit=", "200"},
        {"PrintonBothSidesofthePaper=", "1"},
        {"IncludePrintControlCodes=", "1"},
        {"Footer=", "1,The Ashworth Family"},
        {"SelectStartingPageNumber=", "1,4"},
        {"LivingPersons=", "living"}}},
      {"two-sided-index-columns",
       {{"LivingAgeLimit=", "200"},
        {"PrintonBothSidesofthePaper=", "1"},
        {"IndexColumns=", "2"},
        {"IndexType=", "7"},
        {"Notes=", "6"},
        {"LivingPersons=", "omit"}},
       "a4"},
      {"header-date-time",
       {{"DateinHeader=", "1"},
        {"TimeinHeader=", "1"},
        {"Header=", "1,The Ashworth Family"},
        {"Footer=", "1,Page footer"},
        {"IncludePrintControlCodes=", "1"},
        {"ChildPrintingCondensed=", "1"},
        {"ChildPrintingIndented=", "1"}}},
      {"generations-separator",
       {{"NumberofGenerations=", "1,3"},
        {"Use3GenerationSeperator=", "1,-"},
        {"NumberAt=", "9"},
        {"StartingSystemNumber=", "1,100"},
        {"PageBreakAfterEachGeneration=", "1"},
        {"LivingPersons=", "all"}}},
      {"plain-settings",
       {{"CapitalizeSurname=", "0"},
        {"AbbreviateTitleField=", "0"},
        {"AbbreviateThird&FourthFields=", "0"},
        {"Preposition=", "6"},
        {"UseDateFirstinsteadofPlaceFirst=", "1"},
        {"SpellOutDatePrefix=", "1"},
        {"IncludeAncestors=", "1"},
        {"AgeatDeath=", "1"},
        {"Index-IncludeBirthDeath=", "0"},
        {"Index-UseDotLeaders=", "0"},
        {"Header=", "0,"},
        {"Title=", ""},
        {"IncludeIntroductory=", "0"}}},
      {"blank-lines",
       {{"LivingAgeLimit=", "200"},
        {"BlankLineifNoInfo=", "1"},
        {"BlankLineforSpouseifNotKnown=", "1"},
        {"BlankLineforAnyParentnotKnown=", "1"},
        {"BlankLineBetweenNotes=", "1"},
        {"Numbering=", "Henry, Mormem"},
        {"LivingPersons=", "living"}}},
  };
  return kCombinations;
}

struct Format {
  const char* name;       // as the messages name it
  const char* extension;  // of the book made, and of the stored text or web book
};
constexpr Format kText{"text", "txt"};
constexpr Format kHtml{"HTML", "html"};
constexpr Format kPdf{"PDF", "pdf"};

fs::path GoldenDir() { return fs::path(KINDREX_GOLDEN_DIR) / "books"; }

bool Updating() {
  const char* value = std::getenv("KINDREX_GOLDEN_UPDATE");
  return value != nullptr && std::string(value) == "1";
}

// Runs `command` in `dir` with the fixed environment; its output when it fails.
std::string RunIn(const fs::path& dir, const std::string& command) {
  const std::string shell = "cd " + Quoted(dir) + " && env SOURCE_DATE_EPOCH=" + kEpoch +
                            " TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= " + command +
                            " </dev/null 2>&1";
  std::string output;
  std::FILE* pipe = ::popen(shell.c_str(), "r");
  if (pipe == nullptr) return "cannot run " + command;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : command + " failed:\n" + output;
}

// The demo family and its settings in `dir`, changed as `combination` says.
void MakeDemo(const fs::path& dir, const Combination& combination) {
  const std::string failure = RunIn(dir, std::string(KINDREX_EXE) + " demo .");
  if (!failure.empty()) throw std::runtime_error(failure);
  for (const auto& [key, value] : combination.settings) SetSettingInFile(dir, key, value);
}

// The book of `format` made in `dir`, or the run's output when it failed.
std::string MakeBook(const fs::path& dir, const Combination& combination, const Format& format) {
  const std::string file = std::string("book.") + format.extension;
  const std::string paper = &format == &kPdf ? std::string(" --paper ") + combination.paper : "";
  return RunIn(dir, std::string(KINDREX_EXE) + " book --quiet --output " + file + paper);
}

// A line of a book as a message shows it: printer codes and other control
// bytes (the CR of a CR LF too) and the bytes above 127 as \xNN.
std::string Shown(const std::string& line) {
  std::string shown = "\"";
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown + "\"";
}

// "line N" and both versions of the first line where `expected` and `actual`
// differ, or of the first line that one has and the other lacks.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    const bool eMore = static_cast<bool>(std::getline(e, el));
    const bool aMore = static_cast<bool>(std::getline(a, al));
    if (!eMore && !aMore) break;
    if (eMore && aMore && el == al) continue;
    std::ostringstream out;
    out << "first difference at line " << line
        << ":\n  expected: " << (eMore ? Shown(el) : "(the end)")
        << "\n  made:     " << (aMore ? Shown(al) : "(the end)");
    return out.str();
  }
  return "the lines are the same but the line ends differ";
}

std::string Sha256Of(const fs::path& file) {
  const std::string line = RunTool("sha256sum " + Quoted(file));
  return line.substr(0, line.find(' '));
}

std::string PdfPageCount(const fs::path& pdf) {
  return testing::InfoField(RunTool("pdfinfo " + Quoted(pdf)), "Pages");
}

// The value of the line "FIELD value" of a stored PDF's summary.
std::string SummaryField(const std::string& summary, const std::string& field) {
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(field + " ", 0) == 0) return line.substr(field.size() + 1);
  }
  return "";
}

// Compares `made` with the stored file `stored` (or stores it when updating).
void CheckStored(const std::string& what, const fs::path& stored, const std::string& made) {
  if (Updating()) {
    WriteBytes(stored, made);
    return;
  }
  ASSERT_TRUE(fs::exists(stored)) << what << ": no stored book " << stored
                                  << " (KINDREX_GOLDEN_UPDATE=1 writes it)";
  const std::string expected = ReadBytes(stored);
  if (expected != made) {
    ADD_FAILURE() << what << " differs from " << stored.filename() << ": "
                  << FirstDifference(expected, made);
  }
}

void PrintTo(const Combination& combination, std::ostream* out) { *out << combination.name; }

class GoldenBooks : public ::testing::TestWithParam<Combination> {};

TEST_P(GoldenBooks, TextPdfAndHtmlBooksAreAsStored) {
  const Combination& combination = GetParam();
  const std::string name = combination.name;
  TempDir dir;
  ASSERT_NO_THROW(MakeDemo(dir.path(), combination));
  if (Updating()) fs::create_directories(GoldenDir());

  for (const Format* format : {&kText, &kHtml}) {
    const std::string what = name + ", " + format->name + " book";
    const std::string failure = MakeBook(dir.path(), combination, *format);
    ASSERT_EQ(failure, "") << what;
    CheckStored(what, GoldenDir() / (name + "." + format->extension),
                ReadBytes(dir.path() / (std::string("book.") + format->extension)));
  }

  if (!testing::PdfToolsPresent()) GTEST_SKIP() << "the poppler tools are missing";
  const std::string what = name + ", PDF book";
  ASSERT_EQ(MakeBook(dir.path(), combination, kPdf), "") << what;
  const fs::path pdf = dir.path() / "book.pdf";
  const std::string text = RunTool("pdftotext -layout " + Quoted(pdf) + " -");
  const std::string pages = PdfPageCount(pdf);
  const std::string digest = Sha256Of(pdf);
  ASSERT_FALSE(pages.empty() || digest.size() != 64) << what << ": pdfinfo or sha256sum failed";
  const fs::path storedText = GoldenDir() / (name + ".pdf.txt");
  const fs::path storedSummary = GoldenDir() / (name + ".pdf.sha");
  CheckStored(what + " (text of the pages)", storedText, text);
  if (Updating()) {
    WriteBytes(storedSummary, "pages " + pages + "\nsha256 " + digest + "\n");
    return;
  }
  ASSERT_TRUE(fs::exists(storedSummary)) << what << ": no stored digest " << storedSummary;
  const std::string summary = ReadBytes(storedSummary);
  const std::string storedPages = SummaryField(summary, "pages");
  const std::string storedDigest = SummaryField(summary, "sha256");
  EXPECT_EQ(storedPages, pages) << what << ": the page count differs";
  if (storedDigest == digest) return;
  if (storedPages == pages && ReadBytes(storedText) == text) {
    ADD_FAILURE() << what << ": the text and the page count are as stored, ONLY THE DIGEST of "
                  << "the PDF's bytes differs (stored " << storedDigest << ", made " << digest
                  << "). Either the layout changed where no text shows (a position, a "
                  << "font, a line), or this machine's Cairo, Pango or fonts differ from "
                  << "those the stored books were made with.";
  } else {
    ADD_FAILURE() << what << ": the PDF's bytes differ too (stored " << storedDigest << ", made "
                  << digest << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, GoldenBooks, ::testing::ValuesIn(Combinations()),
                         [](const ::testing::TestParamInfo<Combination>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kindrex
