// A small book for tests that compare whole entries: a family written with the
// database writer, compact settings, and the parts of the report to compare.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/setup.h"
#include "database/database_writer.h"
#include "generator/book_run.h"
#include "settings/settings.h"
#include "test_support.h"

namespace kindrex::testing {

// A book folder "book" inside a scratch folder, so that files can lie beside
// it, with settings that keep the expected texts short: no margins, one long
// page, no title, no index, no control codes, surnames in capitals, the
// number at the start of the entry line, the book from RIN 1.
class CompactBook {
 public:
  DatabaseWriter db;

  const std::filesystem::path& Root() const { return root_.path(); }
  std::filesystem::path Folder() const { return root_.path() / "book"; }

  void Set(std::string key, std::string value) {
    settings_.emplace_back(std::move(key), std::move(value));
  }

  // The report file; another name than the settings' Printout.Rpt chooses
  // the book's format by its name (.pdf, .html).
  std::string Report(const std::string& fileName = "Printout.Rpt") {
    std::filesystem::create_directories(Folder());
    db.Write(Folder() / "family");
    const std::filesystem::path ini = Folder() / "KINDREX.INI";
    if (!std::filesystem::exists(ini)) WriteSetupFiles(Folder(), Folder() / "family");
    std::string text = ReadBytes(ini);
    const std::pair<const char*, const char*> compact[] = {{"LeftMargin=", "0"},
                                                           {"RightMargin=", "0"},
                                                           {"PageSize=", "200"},
                                                           {"TopBlankLines=", "0"},
                                                           {"BottomBlankLines=", "0"},
                                                           {"Title=", ""},
                                                           {"IndexColumns=", "3"},
                                                           {"CapitalizeSurname=", "1"},
                                                           {"NumberAt=", "11"},
                                                           {"RecordNumber=", "1"},
                                                           {"IncludePrintControlCodes=", "0"}};
    for (const auto& [key, value] : compact) SetSettingValue(text, key, value);
    for (const auto& [key, value] : settings_) SetSettingValue(text, key, value);
    SetSettingValue(text, "Location=", "1," + fileName + ",LPT1");
    WriteBytes(ini, text);
    SilentStatus status;
    BookRun run(Folder(), status);
    EXPECT_EQ(run.GenerateBook(), BookRun::Result::kFinished);
    return ReadBytes(Folder() / fileName);
  }

  // The entries: what follows the line of the first generation heading, up
  // to the form feed that ends the body's page.
  std::string Body() {
    const std::string report = Report();
    const size_t heading = report.find("FIRST GENERATION");
    if (heading == std::string::npos) {
      ADD_FAILURE() << "no generation heading in " << report;
      return "";
    }
    const size_t start = report.find("\r\n", heading) + 2;
    const size_t end = report.find('\f', start);
    EXPECT_NE(end, std::string::npos);
    return report.substr(start, end - start);
  }

  // The lines of a one-column index of book numbers: what follows the index
  // page's header line and the empty line under it, up to the last form feed.
  std::string Index() {
    Set("IndexColumns=", "1");
    Set("IndexType=", "7");
    const std::string report = Report();
    const size_t bodyEnd = report.find('\f', report.find("FIRST GENERATION"));
    const size_t start = report.find("\r\n\r\n", bodyEnd) + 4;
    const size_t end = report.find('\f', start);
    if (bodyEnd == std::string::npos || end == std::string::npos) {
      ADD_FAILURE() << "no index page in " << report;
      return "";
    }
    return report.substr(start, end - start);
  }

 private:
  TempDir root_;
  std::vector<std::pair<std::string, std::string>> settings_;
};

}  // namespace kindrex::testing
