// Tests of the Privacy dialog's model: loading by position, saving, the
// values the book run would refuse, and settings files from before the section.
#include "ui/model/privacy_model.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "data/embedded.h"
#include "test_support.h"

namespace kindrex::ui {
namespace {
using testing::ReadBytes;
using testing::WriteBytes;

// The bundled settings text is given CR LF line ends so that whole-file byte comparisons after
// Save match what Save writes.
std::string DefaultSettings() { return ToCrLf(EmbeddedFile("KINDREX.INI")); }

TEST(PrivacyModelTest, LoadsSavesAndReloads) {
  testing::TempDir dir;
  WriteBytes(dir.path() / "KINDREX.INI", DefaultSettings());
  PrivacyModel model;
  model.Load(dir.path());
  // The bundled file leaves LivingPersons= empty, and that empty value loads as kByFormat, as the
  // first line of Lines() shows.
  EXPECT_EQ(model.mode, PrivacyModel::kByFormat);
  EXPECT_EQ(model.Lines(), (std::vector<std::string>{"LivingPersons=", "LivingAgeLimit=110",
                                                     "ParentAgeMinimum=13", "ParentAgeMaximum=50",
                                                     "SpouseSiblingAgeGap=20", "AgeatDeath=0"}));
  model.mode = PrivacyModel::kOmit;
  model.livingYears = "100";
  model.ageAtDeath = 1;
  // Problem() gives no value when every field is one the book run accepts, so these three changes
  // are valid before they are saved.
  EXPECT_EQ(model.Problem(), std::nullopt);
  model.Save(dir.path());

  PrivacyModel again;
  again.Load(dir.path());
  EXPECT_EQ(again.mode, PrivacyModel::kOmit);
  EXPECT_EQ(again.livingYears, "100");
  EXPECT_EQ(again.ageAtDeath, 1);
  // Only the section changed.
  std::string expected = DefaultSettings();
  // The expected file is the bundled text with just the three changed lines rewritten. The first
  // pattern includes its CR LF so that it matches the empty LivingPersons= value and not just the
  // start of the line.
  for (const auto& [from, to] : {std::pair{"LivingPersons=\r\n", "LivingPersons=omit\r\n"},
                                 {"LivingAgeLimit=110", "LivingAgeLimit=100"},
                                 {"AgeatDeath=0", "AgeatDeath=1"}}) {
    expected.replace(expected.find(from), std::string(from).size(), to);
  }
  // The whole file is compared, so Save must leave every other section and every other byte
  // exactly as it found them.
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), expected);
}

TEST(PrivacyModelTest, ValuesTheRunRefusesAreNamed) {
  PrivacyModel model;
  model.parentAgeMin = "60";
  // A ParentAgeMinimum of 60 is above the default ParentAgeMaximum of 50, which the run would
  // refuse.
  ASSERT_TRUE(model.Problem().has_value());
  EXPECT_NE(model.Problem()->find("youngest age cannot be above the oldest"), std::string::npos);
  // Putting the minimum back to 13 clears the first problem, so the message reported next is the
  // one for the gap of 500, which lies outside 0 to 100.
  model.parentAgeMin = "13";
  model.partnerGap = "500";
  EXPECT_NE(model.Problem()->find("SpouseSiblingAgeGap= takes a number from 0 to 100"),
            std::string::npos);
}

TEST(PrivacyModelTest, OlderSettingsFileReadsAsDefaultsAndGainsTheSection) {
  testing::TempDir dir;
  std::string old = DefaultSettings();
  // Erasing from [Privacy] up to [SetPaths] removes the whole section and its trailing blank line,
  // leaving a file from before the section.
  old.erase(old.find("[Privacy]"), old.find("[SetPaths]") - old.find("[Privacy]"));
  // The appended line joins the last section, [SetPaths]; it marks the folder family/ with * and
  // gives it a count of 3.
  old += "DataFileLocation=family/*,3\r\n";
  WriteBytes(dir.path() / "KINDREX.INI", old);
  PrivacyModel model;
  model.Load(dir.path());
  // A file without the section loads the same values as a default-constructed model.
  EXPECT_EQ(model.Lines(), PrivacyModel{}.Lines());
  model.mode = PrivacyModel::kNames;
  model.Save(dir.path());
  std::string expected = old;
  // Save writes the whole section, ending in a blank line, immediately before [SetPaths].
  expected.insert(
      expected.find("[SetPaths]"),
      "[Privacy]\r\nLivingPersons=names\r\nLivingAgeLimit=110\r\nParentAgeMinimum=13\r\n"
      "ParentAgeMaximum=50\r\nSpouseSiblingAgeGap=20\r\nAgeatDeath=0\r\n\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / "KINDREX.INI"), expected);
  EXPECT_EQ(PrivacyModel::PrivateListPath(dir.path()), dir.path() / "family" / "Private.Ini");
}

}  // namespace
}  // namespace kindrex::ui
