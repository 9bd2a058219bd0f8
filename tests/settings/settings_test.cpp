// Tests of the settings file (lookup, positional reading, section rewrite) and
// of the files that `kindrex setup` writes.
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "app/setup.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "data/embedded.h"
#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The bundled settings file as setup writes it.
std::string DefaultSettings() { return ToCrLf(EmbeddedFile("KINDREX.INI")); }

// Splits on LF and drops one trailing CR from each line, so CR LF and LF text give the same lines.
// A last line with no LF is still returned, but a final LF adds no empty element: "a\r\n" gives
// {"a"}.
std::vector<std::string> SplitLf(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Lookup

TEST(GetSettingTest, KeysThatEndOtherKeysFindTheirOwnLine) {
  // The appended line puts a third key ending in "Location=" into [SetPaths]. Each lookup below
  // has a longer key ending with the same text, such as BlankLineBetweenNotes= for Notes= or
  // IndexHeader= for Header=.
  std::string text = DefaultSettings() + "DataFileLocation=/home/ann/family/*,12\r\n";
  EXPECT_EQ(GetSetting(text, "Notes="), "3");
  EXPECT_EQ(GetSetting(text, "BlankLineBetweenNotes="), "0");
  // The value comes from the line that starts with Location=, not from DataFileLocation= or
  // OutPutFileLocation=.
  EXPECT_EQ(GetSetting(text, "Location="), "1,Printout.Rpt,LPT1");
  EXPECT_EQ(GetSetting(text, "DataFileLocation="), "/home/ann/family/*,12");
  EXPECT_EQ(GetSetting(text, "Header="), "0,");
  EXPECT_EQ(GetSetting(text, "IndexHeader="), "");
}

TEST(GetSettingTest, ValueRunsFromTheEqualsSignToTheEndOfItsLine) {
  // The text mixes CR LF and LF ends, keeps blanks around " 7 ", has a second "=" inside a value,
  // and ends with "Last=9" and no line end.
  const std::string text =
      "[S]\r\nEmpty=\r\nHeader=1,A=B\r\nLfOnly=x\nNext=y\r\nSpaced= 7 \r\nLfEmpty=\nLast=9";
  struct Case {
    const char* key;
    const char* value;
  } cases[] =
      {
          {"Empty=", ""},     {"Header=", "1,A=B"}, {"LfOnly=", "x"}, {"Next=", "y"},
          {"Spaced=", " 7 "}, {"LfEmpty=", ""},     {"Last=", ""},    {"Absent=", ""},
          {"eader=", ""},  // a key is never found inside a longer key
      };
  for (const Case& c : cases) EXPECT_EQ(GetSetting(text, c.key), c.value) << c.key;
  // Empty text has no lines, so every key reads as empty.
  EXPECT_EQ(GetSetting("", "Notes="), "");
}

// A key is found only at the start of a line: a value that holds another
// key's text, or a longer key that ends with it, never captures its lookup,
// wherever it stands in the file.
TEST(GetSettingTest, ValuesHoldingOtherKeysNeverCaptureALookup) {
  // LivingPersons= and RecordNumber= are set to values unlike the holders' texts, so a captured
  // lookup would show.
  std::string base = DefaultSettings() + "DataFileLocation=/family/*,4\r\n";
  SetSettingValue(base, "LivingPersons=", "omit");
  SetSettingValue(base, "RecordNumber=", "1");
  struct Case {
    const char* holder;  // a key whose value (earlier in the file) holds the text
    const char* value;
    const char* key;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Title=", "Location=1,x.txt,LPT1", "Location=", "1,Printout.Rpt,LPT1"},
      {"Header=", "1,LivingPersons=all", "LivingPersons=", "omit"},
      {"IndexHeader=", "Notes=5", "Notes=", "3"},
      {"Footer=", "0,Numbering=Henry, Mormem", "Numbering=", "Modified Registered System"},
      {"TypeofPrinter=", "RecordNumber=9", "RecordNumber=", "1"},
      {"TAGS=", "DataFileLocation=/nowhere/*,3", "DataFileLocation=", "/family/*,4"},
      {"IndexHeader=", "OutPutFileLocation=/tmp/", "OutPutFileLocation=", ""},
      {"Title=", "x\rNotes=5", "Notes=", "3"},  // a lone CR ends no line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.holder) + c.value);
    std::string text = base;
    SetSettingValue(text, c.holder, c.value);
    // Asserting that the holder really carries the text keeps the next checks from passing
    // vacuously.
    ASSERT_EQ(GetSetting(text, c.holder), c.value);
    EXPECT_EQ(GetSetting(text, c.key), c.expected);
    // Settings::Get must agree with GetSetting on the same text.
    EXPECT_EQ(Settings(text).Get(c.key), c.expected);
    // The marked folder is the text before "*" on the DataFileLocation= line. The TAGS= case puts
    // a marked line inside a value, which must not count because it is not at a line start.
    EXPECT_EQ(MarkedDataFolder(text), "/family/");
  }

  // A key that is the tail of another key finds only its own line, even
  // when the longer key stands first or the key's own line is missing.
  const std::vector<Case> tails = {
      {"", "DataFileLocation=/a/*,1\r\nLocation=1,B.Rpt,LPT1\r\n", "Location=", "1,B.Rpt,LPT1"},
      {"", "[SetPaths]\r\nDataFileLocation=/a/*,1\r\n", "Location=", ""},
      {"", "BlankLineBetweenNotes=1\r\n", "Notes=", ""},
      {"", "TimeinHeader=1\nIndexHeader=I\nHeader=1,H\n", "Header=", "1,H"},
      {"", " Notes=5\r\n", "Notes=", ""},  // a line begins with the key itself
  };
  // Each case here is a whole text, and the holder is unused. A leading blank, as in " Notes=5",
  // hides the key.
  for (const Case& c : tails) EXPECT_EQ(GetSetting(c.value, c.key), c.expected) << c.value;
}

// Every line with "=" is split at its first "="; the key with its "=" must give back the rest of
// the line. Header lines and blank lines are skipped.
TEST(GetSettingTest, EveryKeyOfTheDefaultFileFindsItsOwnLine) {
  const std::string text = DefaultSettings();
  for (const std::string& line : SplitLf(text)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    EXPECT_EQ(GetSetting(text, line.substr(0, eq + 1)), line.substr(eq + 1)) << line;
  }
}

// The first line whose value holds "*" wins, and its folder is the text before "*". Unmarked
// lines, even repeated, give no folder, and so does a marked line with no line end.
TEST(MarkedDataFolderTest, TakesTheFirstMarkedLine) {
  struct Case {
    std::string text;
    std::optional<std::string> folder;
  };
  const std::vector<Case> cases = {
      {"[SetPaths]\r\nOutPutFileLocation=\r\nDataFileLocation=/a/*,3\r\n", "/a/"},
      {"DataFileLocation=/a/,3\r\nDataFileLocation=/b/*,4\r\nDataFileLocation=/c/*,5\r\n", "/b/"},
      {"DataFileLocation=/a/,3\nDataFileLocation=/b/*,4\n", "/b/"},
      {"DataFileLocation=/a/,3\r\nDataFileLocation=/b/,4\r\n", std::nullopt},
      {"DataFileLocation=/a/,3\r\nDataFileLocation=/a/,3\r\n", std::nullopt},
      {"DataFileLocation=/a/*,3", std::nullopt},  // no line end: no value
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkedDataFolder(c.text), c.folder) << c.text;
}

// Every reader of the settings file takes LF and CR LF line ends alike, and a
// rewrite keeps the bytes of the other sections and writes CR LF.
TEST(SettingsLineEndsTest, LfCrLfAndMixedFilesReadAlike) {
  // The unmarked line comes first so that the marked second line must be chosen.
  const std::string base =
      DefaultSettings() + "DataFileLocation=/data/one/,5\r\nDataFileLocation=/data/two/*,7\r\n";
  const std::vector<std::string> baseLines = SplitLf(base);
  const std::vector<std::string_view> sections = {
      kGeneralSection, kPrintingSection, kPageFormatSection, kOutputSection,
      kPersonSection,  kPrivacySection,  kSetPathsSection};
  // Each variant is the same file with other line ends; every check compares it against base.
  for (const testing::LineEndVariant& variant :
       testing::LineEndVariants(base, "OutPutFileLocation=")) {
    SCOPED_TRACE(variant.name);
    const std::string& text = variant.text;
    for (const std::string& line : baseLines) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq + 1);
      // Every key line of base must read the same in each variant.
      EXPECT_EQ(GetSetting(text, key), GetSetting(base, key)) << key;
    }
    EXPECT_EQ(MarkedDataFolder(text), "/data/two/");

    std::string changed = text;
    SetSettingValue(changed, "OutPutFileLocation=", "/books/");
    EXPECT_EQ(GetSetting(changed, "OutPutFileLocation="), "/books/");
    // "/books/" is 7 bytes and OutPutFileLocation= is empty in the default file. Growing by
    // exactly 7 shows the line keeps its own line end, whatever the variant.
    EXPECT_EQ(changed.size(), text.size() + 7);

    TempDir dir;
    WriteBytes(dir.path() / "KINDREX.INI", text);
    // A fresh reader is used for each section, so each search starts from the top of the file.
    for (std::string_view header : sections) {
      SectionReader reader(dir.path());
      ASSERT_TRUE(reader.FindSection(header)) << header;
      // The expected lines are those after the header in base, up to the next header, including
      // the blank line that ends the section.
      auto expected = std::find(baseLines.begin(), baseLines.end(), header) + 1;
      for (; expected != baseLines.end() && !expected->starts_with("["); ++expected) {
        // NextLine gives each line without its CR or LF, so every variant reads as base.
        EXPECT_EQ(reader.NextLine(), *expected);
      }
    }

    RewriteSection(dir.path(), kPersonSection,
                   {"RecordNumber=7", "StartingSystemNumber=0,", "IncludeIntroductory=1"},
                   ResumeHeaderOf(kPersonSection));
    // The header line is copied with its own line end. The old section lines, whatever their ends,
    // are replaced by the new ones in CR LF and one blank line. The bytes resume unchanged at
    // [Privacy].
    const size_t through = text.find('\n', text.find("[PersonSelection]")) + 1;
    const size_t resume = text.find(*ResumeHeaderOf(kPersonSection));
    EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"),
              text.substr(0, through) +
                  "RecordNumber=7\r\nStartingSystemNumber=0,\r\nIncludeIntroductory=1\r\n\r\n" +
                  text.substr(resume));
  }
}

// Flag is the first character read as a digit, or 0: "12,x" gives 1 and " 12" gives 0. FlagText is
// everything from the third character on: "abc" gives "c", and "-3" gives "". Number rounds half
// up: "2.5" gives 3 and "2.4" gives 2.
TEST(SettingsTest, NumbersFlagsAndFlagTexts) {
  struct Case {
    const char* value;
    long number;
    long flag;
    const char* flagText;
  } cases[] = {
      {"", 0, 0, ""},
      {"abc", 0, 0, "c"},
      {"5", 5, 5, ""},
      {" 12", 12, 0, "2"},
      {"1,Printout.Rpt,LPT1", 1, 1, "Printout.Rpt,LPT1"},
      {"2.5", 3, 2, "5"},
      {"2.4", 2, 2, "4"},
      {"-3", -3, 0, ""},
      {"1,999", 1, 1, "999"},
      {"0,", 0, 0, ""},
      {"12,x", 12, 1, ",x"},
  };
  for (const Case& c : cases) {
    const Settings settings("[S]\r\nKey=" + std::string(c.value) + "\r\n");
    EXPECT_EQ(settings.Number("Key="), c.number) << '"' << c.value << '"';
    EXPECT_EQ(settings.Flag("Key="), c.flag) << '"' << c.value << '"';
    EXPECT_EQ(settings.FlagText("Key="), c.flagText) << '"' << c.value << '"';
  }
}

// Results saturate at the 32-bit limits however many digits there are: "2147483648" gives
// 2147483647 and "-2147483649" gives -2147483648. Halves round away from zero ("-2.5" gives -3). A
// leading "+" and trailing text are allowed, and a bare sign or point gives 0.
TEST(SettingsTest, NumbersOfAnyLengthAreReadWithoutOverflow) {
  struct Case {
    std::string text;
    long number;
  } cases[] = {
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483649", -2147483648L},
      {std::string(400, '9'), 2147483647},
      {"-" + std::string(400, '9') + ".9", -2147483648L},
      {"2147483646.5", 2147483647},
      {"-2.5", -3},
      {"0.49999", 0},
      {".5", 1},
      {"+7x", 7},
      {"-", 0},
      {".", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberAtStart(c.text), c.number) << c.text.substr(0, 20);
}

TEST(SettingsTest, BoundedNumbersAreRefusedOrClampedOutsideTheirRange) {
  // High= carries a flag, a comma, 30 nines and a trailing blank. BoundedFlagNumber reads the
  // number after the flag, which saturates and is then clamped or refused.
  const Settings settings("Low=-4\r\nHigh=1," + std::string(30, '9') + " \r\nIn=7\r\n");
  EXPECT_EQ(settings.BoundedNumber("In=", 1, 10, OutOfRange::kRefuse), 7);
  EXPECT_EQ(settings.BoundedNumber("Low=", 0, 10, OutOfRange::kClamp), 0);
  EXPECT_EQ(settings.BoundedFlagNumber("High=", 1, 99999, OutOfRange::kClamp), 99999);
  // A missing key reads as 0, which lies inside 0 to 10, so it is not refused.
  EXPECT_EQ(settings.BoundedNumber("Missing=", 0, 10, OutOfRange::kRefuse), 0);
  try {
    settings.BoundedFlagNumber("High=", 1, 99999, OutOfRange::kRefuse);
    ADD_FAILURE() << "accepted";
  } catch (const KindrexError& error) {
    // The refusal quotes the whole value as it stands in the file, trailing blank included, then
    // names the key and its range.
    EXPECT_EQ(std::string(error.what()),
              "The setting \"High=1," + std::string(30, '9') +
                  " \" is out of range: High= takes a number from 1 to 99999.");
  }
  EXPECT_THROW(settings.BoundedNumber("Low=", 0, 10, OutOfRange::kRefuse), KindrexError);
}

// ---------------------------------------------------------------------------
// Loading and positional reading

TEST(SectionReaderTest, ReadsLinesAfterTheHeaderWhateverTheLineEnds) {
  TempDir dir;
  // The first header has a trailing blank and must not match, so the reader settles on the second
  // [PageFormat].
  WriteBytes(dir.path() / "KINDREX.INI",
             "[PageFormat] \r\nLeftMargin=9\r\n[PageFormat]\r\nLeftMargin=5\nRightMargin=6\r\n"
             "\r\nLast=1");
  SectionReader reader(dir.path());
  ASSERT_TRUE(reader.FindSection(kPageFormatSection));  // whole-line match: not "[PageFormat] "
  EXPECT_EQ(reader.NextLine(), "LeftMargin=5");
  EXPECT_EQ(reader.NextLine(), "RightMargin=6");
  // The blank line reads as an empty string, and the last line is returned even without a line
  // end; nullopt follows only at the end of the file.
  EXPECT_EQ(reader.NextLine(), "");
  EXPECT_EQ(reader.NextLine(), "Last=1");
  EXPECT_EQ(reader.NextLine(), std::nullopt);
  EXPECT_FALSE(reader.FindSection(kSetPathsSection));

  SectionReader again(dir.path());
  // When the section is absent, the reader is left with nothing more to read.
  EXPECT_FALSE(again.FindSection(kOutputSection));
  EXPECT_EQ(again.NextLine(), std::nullopt);
}

TEST(SectionReaderTest, LineValueHelpers) {
  // The split is at the first "=", so later "=" signs stay in the value; a line with no "=" gives
  // empty.
  EXPECT_EQ(ValueAfterEquals("Location=1,A=B,LPT1"), "1,A=B,LPT1");
  EXPECT_EQ(ValueAfterEquals("Title="), "");
  EXPECT_EQ(ValueAfterEquals("no equals sign"), "");
  // Only the last character counts, read as a digit; a non-digit or an empty line gives 0.
  EXPECT_EQ(LastCharacterNumber("CapitalizeSurname=1"), 1);
  EXPECT_EQ(LastCharacterNumber("AnyKey=2"), 2);
  EXPECT_EQ(LastCharacterNumber("AnyKey=x"), 0);
  EXPECT_EQ(LastCharacterNumber(""), 0);
}

TEST(SettingsFileTest, MissingFileIsAnError) {
  TempDir dir;
  // Each of the three readers and writers throws, and the rewrite creates neither the settings
  // file nor its copy.
  EXPECT_THROW(LoadSettingsText(dir.path()), KindrexError);
  EXPECT_THROW(SectionReader{dir.path()}, KindrexError);
  EXPECT_THROW(RewriteSection(dir.path(), kPageFormatSection, {"LeftMargin=1"},
                              ResumeHeaderOf(kPageFormatSection)),
               KindrexError);
  EXPECT_FALSE(fs::exists(dir.path() / "KINDREX.INI"));
  EXPECT_FALSE(fs::exists(dir.path() / "KINDREX.TMP"));
}

TEST(SettingsFileTest, LoneTempCopyBecomesTheSettingsFile) {
  TempDir dir;
  const fs::path ini = dir.path() / "KINDREX.INI";
  const fs::path tmp = dir.path() / "KINDREX.TMP";
  WriteBytes(tmp, "[SetPaths]\r\nOutPutFileLocation=/out/\r\n");

  // With only KINDREX.TMP present, loading moves it into place as KINDREX.INI and reads it.
  EXPECT_EQ(GetSetting(LoadSettingsText(dir.path()), "OutPutFileLocation="), "/out/");
  EXPECT_FALSE(fs::exists(tmp));
  EXPECT_TRUE(fs::exists(ini));

  // With both files present the settings file is the real one; nothing moves.
  WriteBytes(tmp, "stale");
  // With both files present, recovery reports false and leaves KINDREX.INI as it was.
  EXPECT_FALSE(RecoverSettingsFile(dir.path()));
  EXPECT_EQ(ReadBytes(ini), "[SetPaths]\r\nOutPutFileLocation=/out/\r\n");

  // A rewrite recovers the copy first and works on it.
  fs::remove(ini);
  WriteBytes(tmp, "[SetPaths]\r\nOutPutFileLocation=/out/\r\n");
  // [SetPaths] has no resume header here, so the rewrite replaces everything after the header.
  RewriteSection(dir.path(), kSetPathsSection, {"OutPutFileLocation=/new/"}, std::nullopt);
  EXPECT_EQ(ReadBytes(ini), "[SetPaths]\r\nOutPutFileLocation=/new/\r\n");
  EXPECT_FALSE(fs::exists(tmp));
}

// ---------------------------------------------------------------------------
// Section rewrite

// A settings file whose other sections carry odd bytes (a lone LF line end,
// trailing blanks, a value holding "=") that a rewrite must keep as they are.
std::string OddSettings() {
  // Each replaced text must exist in the default file; the lambda asserts it before replacing.
  std::string text = DefaultSettings();
  const auto replace = [&text](std::string_view from, std::string_view to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // The lone LF lands in [ConfigurationGeneral], the trailing blanks in [ConfigurationPrinting],
  // and the value with "=" in [OutPutSelection]. The two DataFileLocation= lines extend
  // [SetPaths].
  replace("CapitalizeSurname=0\r\n", "CapitalizeSurname=1\n");
  replace("TypeofPrinter=Epson Compatible\r\n", "TypeofPrinter=Epson Compatible  \r\n");
  replace("TAGS=\r\n", "TAGS=BIRTH,A=B\r\n");
  text += "DataFileLocation=/data/one/,5\r\nDataFileLocation=/data/two/*,7\r\n";
  return text;
}

TEST(RewriteSectionTest, ReplacesOnlyTheSectionsLines) {
  TempDir dir;
  const std::string old = OddSettings();
  WriteBytes(dir.path() / "KINDREX.INI", old);
  const std::vector<std::string> lines = {"LeftMargin=8",
                                          "RightMargin=4",
                                          "TopBlankLines=3",
                                          "BottomBlankLines=2",
                                          "PageSize=66",
                                          "AdultTypeSize=Courier 12cpi",
                                          "ChildTypeSize=Courier 17cpi",
                                          "Header=1,Smith, Jones & Co",
                                          "Footer=0,",
                                          "TimeinHeader=1",
                                          "DateinHeader=0",
                                          "Title=The Smiths",
                                          "IndexHeader=Index"};
  RewriteSection(dir.path(), kPageFormatSection, lines, ResumeHeaderOf(kPageFormatSection));

  // 14 is the length of "[PageFormat]\r\n", so the kept head runs through the header's line end.
  const size_t sectionStart = old.find("[PageFormat]\r\n") + 14;
  const size_t tailStart = old.find("[OutPutSelection]");
  std::string expected = old.substr(0, sectionStart);
  for (const std::string& line : lines) expected += line + "\r\n";
  // The new lines are each ended in CR LF, then one blank line, then everything from
  // [OutPutSelection] as it stood, odd bytes included.
  expected += "\r\n" + old.substr(tailStart);
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), expected);
  // The temporary copy must not outlive a finished rewrite.
  EXPECT_FALSE(fs::exists(dir.path() / "KINDREX.TMP"));

  SectionReader reader(dir.path());
  ASSERT_TRUE(reader.FindSection(kPageFormatSection));
  for (const std::string& line : lines) EXPECT_EQ(reader.NextLine(), line);
  // NextLine does not stop at a header: after the blank line it returns the next section's header
  // as a plain line.
  EXPECT_EQ(reader.NextLine(), "");
  EXPECT_EQ(reader.NextLine(), kOutputSection);
}

TEST(RewriteSectionTest, GeneralSectionWritesItsHeaderFirst) {
  TempDir dir;
  // With kWriteHeaderFirst, everything before the resume header is replaced, including the stray
  // line ahead of [ConfigurationGeneral] and that section's lone-LF line.
  const std::string old = "; stray line\r\n" + OddSettings();
  WriteBytes(dir.path() / "KINDREX.INI", old);
  const std::vector<std::string> lines = {
      "CapitalizeSurname=1", "IncludeRINinBook=0",     "IncludeIDNumberinBook=2",
      "IncludeMRINinBook=0", "AbbreviateTitleField=1", "AbbreviateThird&FourthFields=0"};
  RewriteSection(dir.path(), kGeneralSection, lines, ResumeHeaderOf(kGeneralSection),
                 RewriteStart::kWriteHeaderFirst);

  std::string expected = "[ConfigurationGeneral]\r\n";
  for (const std::string& line : lines) expected += line + "\r\n";
  // Only the bytes from [ConfigurationPrinting] on survive; the file starts with the freshly
  // written header.
  expected += "\r\n" + old.substr(old.find("[ConfigurationPrinting]"));
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), expected);
}

TEST(RewriteSectionTest, SetPathsReplacesEverythingAfterItsStart) {
  struct Case {
    RewriteStart start;
    const char* expectedSection;
  } cases[] = {
      {RewriteStart::kCopyThroughHeader,
       "[SetPaths]\r\nOutPutFileLocation=/NEW/\r\nDataFileLocation=/x/*,3\r\n"},
      {RewriteStart::kCopyThroughHeaderAndNextLine,
       "[SetPaths]\r\nOutPutFileLocation=/old/\nDataFileLocation=/x/*,3\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string head = "[PersonSelection]\r\nRecordNumber=1\r\n\r\n";
    WriteBytes(dir.path() / "KINDREX.INI",
               head +
                   "[SetPaths]\r\nOutPutFileLocation=/old/\nDataFileLocation=/a/*,1\r\n"
                   "[Extra]\r\nGone=1\r\n");
    std::vector<std::string> lines = {"DataFileLocation=/x/*,3"};
    if (c.start == RewriteStart::kCopyThroughHeader) {
      lines.insert(lines.begin(), "OutPutFileLocation=/NEW/");
    }
    // The cases rest on [SetPaths] having no resume header.
    ASSERT_EQ(ResumeHeaderOf(kSetPathsSection), std::nullopt);
    RewriteSection(dir.path(), kSetPathsSection, lines, std::nullopt, c.start);
    EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), head + c.expectedSection);
  }
}

TEST(RewriteSectionTest, HeaderOnTheLastLineWithoutLineEnd) {
  TempDir dir;
  // The header is the file's last line and has no line end; the rewrite adds CR LF after it before
  // the new line.
  WriteBytes(dir.path() / "KINDREX.INI", "[PersonSelection]\r\n\r\n[SetPaths]");
  RewriteSection(dir.path(), kSetPathsSection, {"OutPutFileLocation="}, std::nullopt);
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"),
            "[PersonSelection]\r\n\r\n[SetPaths]\r\nOutPutFileLocation=\r\n");
}

TEST(RewriteSectionTest, RefusesAndLeavesTheFileWhenAHeaderIsMissing) {
  struct Case {
    const char* name;
    std::string file;
    std::string_view header;
    std::optional<std::string_view> resume;
    RewriteStart start;
  } cases[] = {
      {"no section", "[PageFormat]\r\nA=1\r\n\r\n[PersonSelection]\r\n", kOutputSection,
       kPersonSection, RewriteStart::kCopyThroughHeader},
      {"no resume header", "[OutPutSelection]\r\nA=1\r\n\r\n[SetPaths]\r\nB=2\r\n", kOutputSection,
       kPersonSection, RewriteStart::kCopyThroughHeader},
      {"resume header only before the section",
       "[ConfigurationPrinting]\r\nA=1\r\n\r\n[ConfigurationGeneral]\r\nB=1\r\n", kGeneralSection,
       kPrintingSection, RewriteStart::kWriteHeaderFirst},
      {"section header differs in case", "[setpaths]\r\nOutPutFileLocation=\r\n", kSetPathsSection,
       std::nullopt, RewriteStart::kCopyThroughHeader},
      {"no line after the header to keep", "[SetPaths]\r\n", kSetPathsSection, std::nullopt,
       RewriteStart::kCopyThroughHeaderAndNextLine},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir.path() / "KINDREX.INI", c.file);
    EXPECT_THROW(RewriteSection(dir.path(), c.header, {"X=1"}, c.resume, c.start), KindrexError)
        << c.name;
    // A refusal leaves the file byte for byte and leaves no temporary copy.
    EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), c.file) << c.name;
    EXPECT_FALSE(fs::exists(dir.path() / "KINDREX.TMP")) << c.name;
  }
}

// Each section resumes at the header that follows it in the default file. [SetPaths] is last and
// has none, and an unknown header has none either.
TEST(RewriteSectionTest, ResumeHeadersFollowTheSectionOrder) {
  EXPECT_EQ(ResumeHeaderOf(kGeneralSection), kPrintingSection);
  EXPECT_EQ(ResumeHeaderOf(kPrintingSection), kPageFormatSection);
  EXPECT_EQ(ResumeHeaderOf(kPageFormatSection), kOutputSection);
  EXPECT_EQ(ResumeHeaderOf(kOutputSection), kPersonSection);
  EXPECT_EQ(ResumeHeaderOf(kPersonSection), kPrivacySection);
  EXPECT_EQ(ResumeHeaderOf(kPrivacySection), kSetPathsSection);
  EXPECT_EQ(ResumeHeaderOf(kSetPathsSection), std::nullopt);
  EXPECT_EQ(ResumeHeaderOf("[Other]"), std::nullopt);
}

// Rewrites of different sections from several processes at once, each with
// several threads, while other threads read: every reading finds a whole
// settings file, and at the end every section holds its last value.
TEST(RewriteSectionTest, RewritesAtOnceKeepEverySectionsLastValue) {
  TempDir dir;
  WriteBytes(dir.path() / "KINDREX.INI", DefaultSettings());
  // Each listed key is the first line of its section in the default file, which the worker below
  // relies on.
  const std::vector<std::pair<std::string_view, std::string>> sections = {
      {kPrintingSection, "TypeofPrinter="}, {kPageFormatSection, "LeftMargin="},
      {kOutputSection, "Location="},        {kPersonSection, "RecordNumber="},
      {kPrivacySection, "LivingPersons="},  {kGeneralSection, "CapitalizeSurname="}};
  constexpr int kRounds = 30;
  // Each worker rewrites its own section: the first line's value counts up,
  // the other lines stay as the default file has them.
  auto rewrite = [&](size_t which) {
    const auto& [header, key] = sections[which];
    // SectionLines returns the section's lines ending with the blank line, and the value is taken
    // as present. The blank line is dropped because each rewrite writes its own.
    std::vector<std::string> lines = *SectionLines(DefaultSettings(), header);
    lines.pop_back();  // the empty line that ends the section
    for (int round = 1; round <= kRounds; ++round) {
      lines[0] = key + std::to_string(round);
      // [ConfigurationGeneral] is rewritten with kWriteHeaderFirst, the others copy through their
      // header, as in the tests above.
      RewriteSection(dir.path(), header, lines, ResumeHeaderOf(header),
                     header == kGeneralSection ? RewriteStart::kWriteHeaderFirst
                                               : RewriteStart::kCopyThroughHeader);
    }
  };
  // Two processes, each with three writers and a reader.
  std::vector<pid_t> children;
  for (size_t process = 0; process < 2; ++process) {
    // Each child runs three writers, process 0 taking sections 0 to 2 and process 1 taking 3 to 5,
    // plus one reader.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::atomic<int> failures{0};
      std::atomic<bool> writing{true};
      std::thread reader([&] {
        // A reading that throws or lacks any of the six headers counts as a failure; the reader
        // stops only after every writer has joined.
        while (writing) {
          try {
            const std::string text = LoadSettingsText(dir.path());
            for (const auto& section : sections) {
              if (text.find(section.first) == std::string::npos) ++failures;
            }
          } catch (...) {
            ++failures;
          }
        }
      });
      std::vector<std::thread> writers;
      for (size_t which = process * 3; which < process * 3 + 3; ++which) {
        writers.emplace_back([&, which] {
          try {
            rewrite(which);
          } catch (...) {
            ++failures;
          }
        });
      }
      for (std::thread& writer : writers) writer.join();
      writing = false;
      reader.join();
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child passes only if it exits normally with status 0, meaning no reading or writing
    // failed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process failed: " << status;
  }

  const std::string text = LoadSettingsText(dir.path());
  std::string expected = DefaultSettings();
  for (const auto& [header, key] : sections) {
    // After all rounds, each section's first key must hold 30 and every other byte must match the
    // default file.
    SetSettingValue(expected, key, std::to_string(kRounds));
  }
  EXPECT_EQ(text, expected);
  // Every temporary is gone.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  // Only the settings file remains, so no temporary was left behind by any process.
  EXPECT_EQ(names, std::set<std::string>{"KINDREX.INI"});
}

TEST(RewriteSectionTest, ARewriteKeepsTheFilesPermissionsAndAnOlderTempFile) {
  TempDir dir;
  const fs::path ini = dir.path() / "KINDREX.INI";
  WriteBytes(ini, DefaultSettings());
  // The file is given owner read and write only, and the rewrite must keep those bits.
  fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
  // A KINDREX.TMP beside a settings file is another program's: left alone.
  WriteBytes(dir.path() / "KINDREX.TMP", "another program's");
  RewriteSection(dir.path(), kPersonSection,
                 {"RecordNumber=7", "StartingSystemNumber=0,", "IncludeIntroductory=1"},
                 ResumeHeaderOf(kPersonSection));
  EXPECT_EQ(GetSetting(ReadBytes(ini), "RecordNumber="), "7");
  EXPECT_EQ(fs::status(ini).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The KINDREX.TMP beside the settings file is untouched, so the rewrite's own temporary is some
  // other file.
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.TMP"), "another program's");
}

// ---------------------------------------------------------------------------
// The default files

TEST(DefaultFilesTest, SettingsFileHoldsEverySectionAndKeyInOrder) {
  const std::vector<std::string> expected = {"[ConfigurationGeneral]",
                                             "CapitalizeSurname=",
                                             "IncludeRINinBook=",
                                             "IncludeIDNumberinBook=",
                                             "IncludeMRINinBook=",
                                             "AbbreviateTitleField=",
                                             "AbbreviateThird&FourthFields=",
                                             "",
                                             "[ConfigurationPrinting]",
                                             "TypeofPrinter=",
                                             "IndexColumns=",
                                             "Index-UseDotLeaders=",
                                             "Index-IncludeBirthDeath=",
                                             "Index-UseSurnameSearchCharacter=",
                                             "IndexType=",
                                             "Preposition=",
                                             "NumberAt=",
                                             "Use3GenerationSeperator=",
                                             "UseDateFirstinsteadofPlaceFirst=",
                                             "SpellOutDatePrefix=",
                                             "IncludeAncestors=",
                                             "BlankLineifNoInfo=",
                                             "BlankLineforSpouseifNotKnown=",
                                             "BlankLineforAnyParentnotKnown=",
                                             "",
                                             "[PageFormat]",
                                             "LeftMargin=",
                                             "RightMargin=",
                                             "TopBlankLines=",
                                             "BottomBlankLines=",
                                             "PageSize=",
                                             "AdultTypeSize=",
                                             "ChildTypeSize=",
                                             "Header=",
                                             "Footer=",
                                             "TimeinHeader=",
                                             "DateinHeader=",
                                             "Title=",
                                             "IndexHeader=",
                                             "",
                                             "[OutPutSelection]",
                                             "Location=",
                                             "Notes=",
                                             "Numbering=",
                                             "ChildPrintingCondensed=",
                                             "ChildPrintingIndented=",
                                             "NumberofGenerations=",
                                             "PageBreakAfterEachGeneration=",
                                             "BlankLineBetweenNotes=",
                                             "PrintonBothSidesofthePaper=",
                                             "EndofLineIndividuals=",
                                             "IncludePrintControlCodes=",
                                             "SelectStartingPageNumber=",
                                             "TAGwith!=",
                                             "TAGwithout!=",
                                             "TagSetting=",
                                             "ReturnAfterEachTAG=",
                                             "TAGS=",
                                             "LineContinuation=",
                                             "",
                                             "[PersonSelection]",
                                             "RecordNumber=",
                                             "StartingSystemNumber=",
                                             "IncludeIntroductory=",
                                             "",
                                             "[Privacy]",
                                             "LivingPersons=",
                                             "LivingAgeLimit=",
                                             "ParentAgeMinimum=",
                                             "ParentAgeMaximum=",
                                             "SpouseSiblingAgeGap=",
                                             "AgeatDeath=",
                                             "",
                                             "[SetPaths]",
                                             "OutPutFileLocation="};
  const std::string text = DefaultSettings();
  std::vector<std::string> keys;
  for (const std::string& line : SplitLf(text)) {
    const size_t eq = line.find('=');
    // Header and blank lines are kept whole and key lines are cut after their first "=", so the
    // list shows sections, keys and their order together.
    keys.push_back(eq == std::string::npos ? line : line.substr(0, eq + 1));
  }
  EXPECT_EQ(keys, expected);
  // The file ends with the [SetPaths] key and a CR LF, with no blank line after it.
  EXPECT_TRUE(text.ends_with("OutPutFileLocation=\r\n"));

  const Settings settings(text);
  EXPECT_EQ(settings.Get("TypeofPrinter="), "Epson Compatible");
  EXPECT_EQ(settings.Number("IndexType="), 8);
  EXPECT_EQ(settings.Number("NumberAt="), 10);
  // FlagText skips the flag and its separator, so these keys read the text after them.
  EXPECT_EQ(settings.FlagText("Use3GenerationSeperator="), "-");
  EXPECT_EQ(settings.FlagText("Index-UseSurnameSearchCharacter="), ":");
  EXPECT_EQ(settings.Number("PageSize="), 60);
  EXPECT_EQ(settings.Get("Numbering="), "Modified Registered System");
  EXPECT_EQ(settings.FlagText("NumberofGenerations="), "999");
  EXPECT_EQ(settings.Number("TagSetting="), 9);
  EXPECT_EQ(settings.Get("LineContinuation="), "All the Time");
}

// Matching is a substring test of the word against whole lines, first match
// wins: every long and short form must be caught by its own line first.
TEST(DefaultFilesTest, AbbreviationListsMatchEveryFormOnItsOwnLine) {
  // Each line holds two forms split at the first comma; the first line containing a form as a
  // substring must be the form's own line. A form found inside an earlier line would be caught
  // there.
  for (const char* name : {"Title.Ini", "Location.Ini"}) {
    const std::vector<std::string> lines = SplitLf(EmbeddedFile(name));
    ASSERT_FALSE(lines.empty()) << name;
    for (size_t i = 0; i < lines.size(); ++i) {
      const size_t comma = lines[i].find(',');
      ASSERT_NE(comma, std::string::npos) << lines[i];
      for (const std::string& form : {lines[i].substr(0, comma), lines[i].substr(comma + 1)}) {
        const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
          return l.find(form) != std::string::npos;
        });
        EXPECT_EQ(first - lines.begin(), static_cast<long>(i)) << name << ": " << form;
      }
    }
  }
}

TEST(DefaultFilesTest, TagListColoursAndTexts) {
  const std::vector<std::string> tags = SplitLf(EmbeddedFile("TAGS.INI"));
  ASSERT_GT(tags.size(), 10u);
  for (size_t i = 1; i < tags.size(); ++i) {
    EXPECT_TRUE(tags[i].starts_with("Tag=")) << tags[i];
    EXPECT_TRUE(std::none_of(tags[i].begin() + 4, tags[i].end(), [](char ch) {
      return ch >= 'a' && ch <= 'z';
    })) << tags[i];
    if (i > 1) {
      EXPECT_LT(tags[i - 1], tags[i]);
    }
  }

  std::vector<long> colours;
  std::istringstream in{std::string(EmbeddedFile("controlp.ini"))};
  // The file is one list of comma-separated numbers, and std::stol throws if an item is not a
  // number.
  for (std::string item; std::getline(in, item, ',');) colours.push_back(std::stol(item));
  ASSERT_EQ(colours.size(), 18u);
  EXPECT_EQ(colours[5], 7);
  EXPECT_EQ(colours[16], 1);

  for (const char* name : {"ModReg.Txt", "HenNum.Txt", "MorHen.Txt"}) {
    const std::vector<std::string> lines = SplitLf(EmbeddedFile(name));
    EXPECT_GT(lines.size(), 10u) << name;
    // Each numbering text line must be shorter than 75 characters and hold only printable ASCII,
    // so no tab and no stray CR after SplitLf.
    for (const std::string& line : lines) {
      EXPECT_LT(line.size(), 75u) << name << ": " << line;
      EXPECT_TRUE(
          std::all_of(line.begin(), line.end(), [](char ch) { return ch >= ' ' && ch <= '~'; }))
          << name << ": " << line;
    }
  }
}

// ---------------------------------------------------------------------------
// Setup

const std::vector<std::string> kSetupNames = {"KINDREX.INI",  "TAGS.INI",     "Title.Ini",
                                              "Location.Ini", "controlp.ini", "ModReg.Txt",
                                              "HenNum.Txt",   "MorHen.Txt"};

TEST(SetupTest, WritesEveryFileWithCrLfLineEnds) {
  TempDir temp;
  const fs::path dir = temp.path() / "new" / "folder";
  // The target folder does not exist yet, two levels deep, so setup must create it.
  const SetupResult result = WriteSetupFiles(dir, std::nullopt);
  EXPECT_EQ(result.written, kSetupNames);
  EXPECT_TRUE(result.kept.empty());
  for (const std::string& name : kSetupNames) {
    const std::string bytes = ReadBytes(dir / name);
    EXPECT_EQ(bytes, ToCrLf(EmbeddedFile(name))) << name;
    EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        // Every LF must come right after a CR, so no LF-only line end is written.
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " byte " << i;
      }
    }
  }
  // The folder holds the eight files and nothing else.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
            static_cast<long>(kSetupNames.size()));

  const std::string text = LoadSettingsText(dir);
  EXPECT_EQ(GetSetting(text, "Location="), "1,Printout.Rpt,LPT1");
  EXPECT_EQ(GetSetting(text, "Notes="), "3");
  // With no data folder given, no DataFileLocation= line is written.
  EXPECT_EQ(GetSetting(text, "DataFileLocation="), "");
}

TEST(SetupTest, NeverOverwritesAnExistingFile) {
  TempDir dir;
  WriteBytes(dir.path() / "TAGS.INI", "[Mine]\r\nTag=OWN\r\n");
  // A lone KINDREX.TMP stands for the settings file, so KINDREX.INI is counted as kept, not
  // written.
  WriteBytes(dir.path() / "KINDREX.TMP", "[SetPaths]\r\nOutPutFileLocation=/saved/\r\n");
  fs::create_directory(dir.path() / "data");
  WriteBytes(dir.path() / "data" / "Indiv2.Dat", std::string(92 * 3, '\0'));

  const SetupResult result = WriteSetupFiles(dir.path(), dir.path() / "data");
  EXPECT_EQ(result.kept, (std::vector<std::string>{"KINDREX.INI", "TAGS.INI"}));
  // The six files still missing are written; the two present are left as they were.
  EXPECT_EQ(result.written.size(), kSetupNames.size() - 2);
  EXPECT_EQ(ReadBytes(dir.path() / "TAGS.INI"), "[Mine]\r\nTag=OWN\r\n");
  // The lone copy of an interrupted save is the user's settings file.
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), "[SetPaths]\r\nOutPutFileLocation=/saved/\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "KINDREX.TMP"));

  const SetupResult again = WriteSetupFiles(dir.path(), std::nullopt);
  EXPECT_TRUE(again.written.empty());
  // A second run writes nothing and keeps all eight, in the same order as the file list.
  EXPECT_EQ(again.kept, kSetupNames);
}

TEST(SetupTest, MarksTheDataFolderWithItsIndividualCount) {
  // The count is the whole number of 92-byte blocks in the file less one, never below zero. 920
  // bytes gives 10-1=9; 1011 gives 10-1=9; 92 gives 0. An empty or missing file gives 0. The file
  // name is matched in any case.
  struct Case {
    const char* fileName;  // empty: no database file
    size_t bytes;
    long count;
  } cases[] = {
      {"Indiv2.Dat", 920, 9},
      {"INDIV2.DAT", 920 + 91, 9},
      {"indiv2.dat", 92, 0},
      {"Indiv2.Dat", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    TempDir temp;
    const fs::path data = temp.path() / "family";
    fs::create_directory(data);
    if (*c.fileName) WriteBytes(data / c.fileName, std::string(c.bytes, 'x'));

    // The data folder is passed relative to the current directory; it is written as its weakly
    // canonical absolute path with "/" and the "*" mark.
    WriteSetupFiles(temp.path() / "work", fs::relative(data));

    const std::string folder = fs::weakly_canonical(data).string() + "/";
    const std::string text = LoadSettingsText(temp.path() / "work");
    const std::string line = "DataFileLocation=" + folder + "*," + std::to_string(c.count);
    // The marked line is added at the very end of the file, after OutPutFileLocation= in
    // [SetPaths].
    EXPECT_TRUE(text.ends_with("[SetPaths]\r\nOutPutFileLocation=\r\n" + line + "\r\n"))
        << c.fileName << " " << c.bytes << "\n"
        << text.substr(text.rfind("[SetPaths]"));
    EXPECT_EQ(GetSetting(text, "Location="), "1,Printout.Rpt,LPT1");
  }
}

}  // namespace
}  // namespace kindrex

namespace kindrex {
namespace {

TEST(SetSettingValueTest, ReplacesTheValueOfTheLineThatStartsWithTheKey) {
  struct Case {
    std::string text, key, value, expected;
  };
  // Only the line that starts with the key changes, and its line end stays. A value with "," and
  // "=" is written as given, and a last line with no line end is replaced too. A missing key
  // leaves the text as it was, with no line added.
  const std::vector<Case> cases = {
      {"Title=\r\nIndexHeader=\r\n", "Title=", "A,B=C", "Title=A,B=C\r\nIndexHeader=\r\n"},
      {"Header=0,\r\nIndexHeader=x\r\n", "IndexHeader=", "y", "Header=0,\r\nIndexHeader=y\r\n"},
      {"x\r\nNotes=3\r\nBlankLineBetweenNotes=0", "Notes=", "6",
       "x\r\nNotes=6\r\nBlankLineBetweenNotes=0"},
      {"a=1\r\nlast=old", "last=", "new", "a=1\r\nlast=new"},
      {"a=1\r\n", "missing=", "v", "a=1\r\n"},
  };
  // Each case is taken by copy because SetSettingValue changes the text in place.
  for (Case c : cases) {
    SetSettingValue(c.text, c.key, c.value);
    EXPECT_EQ(c.text, c.expected) << c.key;
  }
}

}  // namespace
}  // namespace kindrex
