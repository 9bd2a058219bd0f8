// Tests of the privacy settings: their defaults, the values refused, and the
// [Privacy] section in settings files written before it existed.
#include "settings/privacy_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "common/files.h"
#include "data/embedded.h"
#include "settings/settings.h"
#include "test_support.h"

namespace kindrex {
namespace {
using testing::ReadBytes;
using testing::SettingsWith;
using testing::WriteBytes;

// With nothing set, no living mode is chosen, the thresholds equal a default-built
// LivingThresholds and the age at death is off.
TEST(PrivacyOptionsTest, DefaultsAndValuesRead) {
  const PrivacyOptions defaults = PrivacyOptions::Read(SettingsWith({}));
  EXPECT_EQ(defaults.mode, std::nullopt);
  EXPECT_EQ(defaults.thresholds, LivingThresholds{});
  EXPECT_FALSE(defaults.ageAtDeath);
  // A file without the section reads as the defaults.
  EXPECT_EQ(PrivacyOptions::Read(Settings("Notes=3\r\n")), defaults);

  // The mode is read through the blanks and the capital in " Names ". The empty
  // SpouseSiblingAgeGap= falls back to 20, the fourth threshold checked below.
  const PrivacyOptions read = PrivacyOptions::Read(SettingsWith({{"LivingPersons=", " Names "},
                                                                 {"LivingAgeLimit=", "100"},
                                                                 {"ParentAgeMinimum=", "15"},
                                                                 {"ParentAgeMaximum=", "55"},
                                                                 {"SpouseSiblingAgeGap=", ""},
                                                                 {"AgeatDeath=", "1"}}));
  EXPECT_EQ(read.mode, LivingMode::kNames);
  EXPECT_EQ(read.thresholds, (LivingThresholds{100, 15, 55, 20}));
  EXPECT_TRUE(read.ageAtDeath);
  // Each of the four modes survives a trip through its name and back.
  for (LivingMode mode :
       {LivingMode::kAll, LivingMode::kNames, LivingMode::kLiving, LivingMode::kOmit}) {
    EXPECT_EQ(LivingModeNamed(LivingModeName(mode)), mode);
  }
}

TEST(PrivacyOptionsTest, ValuesRefusedNameTheirKey) {
  struct Row {
    std::string key, value, says;
  };
  // The last row sets only the minimum, so it is refused against the maximum in effect, which must
  // then be below 60.
  const std::vector<Row> rows = {
      {"LivingPersons=", "hidden", "LivingPersons= takes all, names, living or omit"},
      {"LivingAgeLimit=", "0", "LivingAgeLimit= takes a number from 1 to 200"},
      {"ParentAgeMaximum=", "101", "ParentAgeMaximum= takes a number from 0 to 100"},
      {"SpouseSiblingAgeGap=", "-1", "SpouseSiblingAgeGap= takes a number from 0 to 100"},
      {"ParentAgeMinimum=", "60", "a parent's youngest age cannot be above the oldest"},
  };
  for (const Row& row : rows) {
    try {
      PrivacyOptions::Read(SettingsWith({{row.key, row.value}}));
      ADD_FAILURE() << row.key << row.value << " was taken";
    } catch (const KindrexError& error) {
      // This is a substring test, so the message may hold more text than the row gives.
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
    }
  }
}

TEST(PrivacyOptionsTest, OlderSettingsFilesGetTheSectionAndKeepTheirRewrites) {
  testing::TempDir dir;
  std::string old = ToCrLf(EmbeddedFile("KINDREX.INI"));
  // An older file is made by cutting everything from the [Privacy] header up to, but not
  // including, [SetPaths].
  const size_t privacy = old.find("[Privacy]\r\n");
  const size_t setPaths = old.find("[SetPaths]\r\n");
  old.erase(privacy, setPaths - privacy);
  WriteBytes(dir.path() / "KINDREX.INI", old);

  // The section before it is rewritten as it always was.
  RewriteSection(dir.path(), kPersonSection,
                 {"RecordNumber=7", "StartingSystemNumber=0,", "IncludeIntroductory=0"},
                 ResumeHeaderOf(kPersonSection));
  std::string expected = old;
  // 15 is the length of "RecordNumber=\r\n". The other two lines already hold these values in the
  // default file, so only this line changes. The rewrite succeeds even though its resume header
  // [Privacy] is absent.
  expected.replace(expected.find("RecordNumber=\r\n"), 15, "RecordNumber=7\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), expected);

  // The section is put in its place, once.
  AddMissingSection(dir.path(), kPrivacySection);
  // The second call finds the section already there and changes nothing.
  AddMissingSection(dir.path(), kPrivacySection);
  expected.insert(expected.find("[SetPaths]\r\n"), "[Privacy]\r\n\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), expected);
  RewriteSection(dir.path(), kPrivacySection, {"LivingPersons=omit"},
                 ResumeHeaderOf(kPrivacySection));
  // 11 is the length of "[Privacy]\r\n": the new line goes between the header and the blank line
  // that ends the section.
  expected.insert(expected.find("[Privacy]\r\n") + 11, "LivingPersons=omit\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), expected);
}

}  // namespace
}  // namespace kindrex
