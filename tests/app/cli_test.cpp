// Tests of the `kindrex` command as a user runs it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;

struct Outcome {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

Outcome RunKindrex(const std::string& arguments) {
  const std::string command = std::string(KINDREX_EXE) + " " + arguments + " 2>&1 </dev/null";
  Outcome outcome;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.output.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

TEST(CommandTest, EveryCommandHasHelp) {
  for (const char* command : {"", "book ", "setup ", "demo ", "import-gedcom "}) {
    const Outcome outcome = RunKindrex(std::string(command) + "--help");
    EXPECT_EQ(outcome.exitCode, 0) << command;
    EXPECT_NE(outcome.output.find("Usage"), std::string::npos) << command << outcome.output;
  }
}

TEST(CommandTest, BadInputGivesAMessageAndAFailingExit) {
  TempDir empty;
  const Outcome noSettings = RunKindrex("book --dir " + empty.path().string());
  EXPECT_EQ(noSettings.exitCode, 1);
  EXPECT_NE(noSettings.output.find("KINDREX.INI"), std::string::npos) << noSettings.output;

  EXPECT_NE(RunKindrex("bogus").exitCode, 0);
  EXPECT_NE(RunKindrex("book --dir " + (empty.path() / "missing").string()).exitCode, 0);
}

TEST(CommandTest, DemoBookStartsWithTitlePageAndFirstGeneration) {
  TempDir dir;
  const fs::path demo = dir.path() / "demo";
  ASSERT_EQ(RunKindrex("demo " + demo.string()).exitCode, 0);
  const Outcome book = RunKindrex("book --dir " + demo.string());
  ASSERT_EQ(book.exitCode, 0) << book.output;
  EXPECT_NE(book.output.find("Printout.Rpt"), std::string::npos) << book.output;

  const std::string report = ReadBytes(demo / "Printout.Rpt");
  const size_t titleEnd = report.find('\f');
  ASSERT_NE(titleEnd, std::string::npos);
  EXPECT_NE(report.substr(0, titleEnd).find("The Descendants of Captain Josiah Ashworth"),
            std::string::npos);
  // After the introduction, the first numbered page.
  const size_t firstPage = report.find("Page: 1");
  ASSERT_NE(firstPage, std::string::npos);
  const std::string page = report.substr(firstPage, report.find('\f', firstPage) - firstPage);
  EXPECT_NE(page.find("FIRST GENERATION"), std::string::npos);
  EXPECT_NE(page.find("Josiah ASHWORTH, Capt.,"), std::string::npos);

  // Setup never overwrites: a second demo keeps the settings.
  ASSERT_EQ(RunKindrex("setup " + demo.string()).exitCode, 0);
  EXPECT_NE(ReadBytes(demo / "KINDREX.INI").find("RecordNumber=1\r\n"), std::string::npos);
}

TEST(CommandTest, MessagesShowControlBytesOfNamesEscaped) {
  TempDir dir;
  const fs::path demo = dir.path() / "demo";
  ASSERT_EQ(RunKindrex("demo " + demo.string()).exitCode, 0);
  // A report file name that would set the terminal's title and clear it.
  testing::SetSettingInFile(demo, "Location=", "1,\x1b]0;owned\x07\x1b[2J.Rpt,LPT1");
  const Outcome book = RunKindrex("book --quiet --dir " + demo.string());
  EXPECT_EQ(book.exitCode, 0) << book.output;
  EXPECT_NE(book.output.find("\\x1b]0;owned\\x07\\x1b[2J.Rpt"), std::string::npos) << book.output;
  EXPECT_EQ(book.output.find('\x1b'), std::string::npos) << book.output;

  testing::SetSettingInFile(demo, "OutPutFileLocation=", "no\x1b[2Jsuch/");
  const Outcome refused = RunKindrex("book --quiet --dir " + demo.string());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("no\\x1b[2Jsuch"), std::string::npos) << refused.output;
  EXPECT_EQ(refused.output.find('\x1b'), std::string::npos) << refused.output;
}

}  // namespace
}  // namespace kindrex
