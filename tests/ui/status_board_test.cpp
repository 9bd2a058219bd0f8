// Tests of the status window's model: values and the back-pages question
// passed between the run's thread and the window's, Stop, and the outcome of
// a run on its own thread.
#include "ui/model/status_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <stdexcept>

#include "app/demo_family.h"
#include "app/setup.h"
#include "common/error.h"
#include "generator/book_run.h"
#include "settings/settings.h"
#include "test_support.h"

namespace kindrex::ui {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits (a bounded time) until the window's side sees the pending question.
bool WaitForQuestion(const StatusBoard& board) {
  // 500 tries 2 ms apart bound the wait to about a second, so a question that is never put fails
  // the assertion instead of hanging the test.
  for (int i = 0; i < 500; ++i) {
    if (board.Take().questionPending) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

TEST(SplitOutcomeTest, SentenceAboveTheDestinationWhoseEndAlwaysShows) {
  struct Case {
    std::string outcome, destination;
    std::size_t columns;
    std::string sentence, shown;
  };
  // When the outcome ends with the destination, the sentence is the text before it. The
  // destination keeps its end within the columns; for example, 20 columns shrink
  // /b/Printout.part.Rpt to … plus its last 11 characters in 12 columns. When the outcome does not
  // contain the destination, the sentence is the whole outcome and the destination is left empty.
  const std::vector<Case> cases = {
      {"The book is in /home/ann/Printout.Rpt", "/home/ann/Printout.Rpt", 52, "The book is in",
       "/home/ann/Printout.Rpt"},
      {"Stopped: the pages written so far are in /b/Printout.part.Rpt", "/b/Printout.part.Rpt", 12,
       "Stopped: the pages written so far are in", "…ut.part.Rpt"},
      {"Stopped: the pages written so far are in /home/ann/B\xc3\xbc"
       "cher/book.part.pdf",
       "/home/ann/B\xc3\xbc"
       "cher/book.part.pdf",
       20, "Stopped: the pages written so far are in", "…/book.part.pdf"},
      {"The book is in printer port LPT1 (/dev/lp0)", "printer port LPT1 (/dev/lp0)", 52,
       "The book is in", "printer port LPT1 (/dev/lp0)"},
      {"Living persons shown by name only; the book is in /b/book.pdf", "/b/book.pdf", 52,
       "Living persons shown by name only; the book is in", "/b/book.pdf"},
      {"Something else", "/b/x", 52, "Something else", ""},
  };
  for (const Case& c : cases) {
    const OutcomeLines lines = SplitOutcome(c.outcome, c.destination, c.columns);
    EXPECT_EQ(lines.sentence, c.sentence) << c.outcome;
    EXPECT_EQ(lines.destination, c.shown) << c.outcome;
  }
}

TEST(StatusBoardTest, KeepsTheLatestValueOfEachControl) {
  StatusBoard board;
  board.Show("LABEL4", "1");
  board.Show("LABEL8", "John Smith-1");
  board.Show("LABEL4", "2");
  board.ShowWaitWindow(true);
  const StatusBoard::Snapshot snapshot = board.Take();
  // The values are keyed by control name, and a later Show replaces the earlier value, so LABEL4
  // holds "2" and there are two entries.
  EXPECT_EQ(snapshot.values.size(), 2u);
  EXPECT_EQ(snapshot.values.at("LABEL4"), "2");
  EXPECT_EQ(snapshot.values.at("LABEL8"), "John Smith-1");
  EXPECT_TRUE(snapshot.waitWindow);
  EXPECT_FALSE(snapshot.questionPending);
}

TEST(StatusBoardTest, KeepsEveryWarningInOrderForOneMessage) {
  StatusBoard board;
  for (int i = 1; i <= 10; ++i) board.Warn("Damage " + std::to_string(i));
  const std::vector<std::string> warnings = board.Take().warnings;
  ASSERT_EQ(warnings.size(), 10u);
  EXPECT_EQ(warnings.front(), "Damage 1");
  EXPECT_EQ(WarningsText({"One", "Two"}), "One\nTwo");
  // Past the limit of 8, the other 2 warnings are counted in a final line, which turns singular
  // when only one is left over.
  EXPECT_EQ(WarningsText(warnings, 8),
            "Damage 1\nDamage 2\nDamage 3\nDamage 4\nDamage 5\nDamage 6\nDamage 7\nDamage 8\n"
            "... and 2 more warnings.");
  EXPECT_EQ(WarningsText(std::vector<std::string>(3, "W"), 2), "W\nW\n... and 1 more warning.");
}

TEST(StatusBoardTest, BackPagesQuestionWaitsForTheAnswer) {
  for (bool answer : {true, false}) {
    StatusBoard board;
    // AskBackPages blocks its own thread until an answer arrives, so it has to run apart from the
    // thread that answers.
    std::future<bool> asked = std::async(std::launch::async, [&] { return board.AskBackPages(); });
    ASSERT_TRUE(WaitForQuestion(board));
    // Still unanswered after 20 ms shows the asking thread is really waiting.
    EXPECT_EQ(asked.wait_for(20ms), std::future_status::timeout);
    board.AnswerBackPages(answer);
    EXPECT_EQ(asked.get(), answer);
    EXPECT_FALSE(board.Take().questionPending);
  }
}

TEST(StatusBoardTest, StopAnswersCancelAndStaysRequested) {
  StatusBoard board;
  std::future<bool> asked = std::async(std::launch::async, [&] { return board.AskBackPages(); });
  ASSERT_TRUE(WaitForQuestion(board));
  EXPECT_FALSE(board.StopRequested());
  board.RequestStop();
  // Stop releases a pending question with false, and the stop request stays set afterwards.
  EXPECT_FALSE(asked.get());
  EXPECT_TRUE(board.StopRequested());
  // Asked after Stop, the question is not put at all.
  EXPECT_FALSE(board.AskBackPages());
  EXPECT_FALSE(board.Take().questionPending);
  // An answer with no question pending is dropped.
  board.AnswerBackPages(true);
}

TEST(BackgroundRunTest, KeepsTheOutcomeOfTheJob) {
  struct Row {
    std::function<bool()> job;
    BackgroundRun::Outcome outcome;
    std::string message;
  };
  // The job's result picks the outcome: true means finished and false means stopped. A
  // KindrexError keeps its message as it is, while any other exception is prefixed with
  // "Unexpected failure: ".
  const std::vector<Row> rows = {
      {[] { return true; }, BackgroundRun::Outcome::kFinished, ""},
      {[] { return false; }, BackgroundRun::Outcome::kStopped, ""},
      {[]() -> bool { throw KindrexError("No settings file."); }, BackgroundRun::Outcome::kFailed,
       "No settings file."},
      {[]() -> bool { throw std::runtime_error("disk full"); }, BackgroundRun::Outcome::kFailed,
       "Unexpected failure: disk full"},
  };
  for (const Row& row : rows) {
    BackgroundRun run(row.job);
    run.Join();
    EXPECT_EQ(run.State(), row.outcome) << row.message;
    EXPECT_EQ(run.FailureMessage(), row.message);
  }
}

TEST(BackgroundRunTest, StaysRunningUntilTheJobReturns) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The job blocks on the shared future, which the lambda holds by copy, so the state can be
  // checked while the job is still running.
  BackgroundRun run([released] {
    released.wait();
    return true;
  });
  EXPECT_EQ(run.State(), BackgroundRun::Outcome::kRunning);
  release.set_value();
  run.Join();
  EXPECT_EQ(run.State(), BackgroundRun::Outcome::kFinished);
}

// The glue of the status window: a real book run on its own thread, writing
// into the board.
class DemoFolder {
 public:
  DemoFolder() {
    WriteDemoFamily(dir_.path() / "family");
    WriteSetupFiles(dir_.path(), dir_.path() / "family");
    const fs::path ini = dir_.path() / "KINDREX.INI";
    std::string text = testing::ReadBytes(ini);
    // RecordNumber= is set to 1 in the written settings file before any run reads it.
    SetSettingValue(text, "RecordNumber=", "1");
    testing::WriteBytes(ini, text);
  }
  const fs::path& path() const { return dir_.path(); }
  // Only the names in the top folder are collected, not those in the family subfolder.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  testing::TempDir dir_;
};

TEST(BackgroundRunTest, BookRunReportsThroughTheBoard) {
  DemoFolder folder;
  StatusBoard board;
  BackgroundRun run([&] {
    // The same board receives the run's progress and also puts its back-pages question to the
    // window's side.
    BookRun book(folder.path(), board, [&] { return board.AskBackPages(); });
    return book.GenerateBook() == BookRun::Result::kFinished;
  });
  run.Join();
  ASSERT_EQ(run.State(), BackgroundRun::Outcome::kFinished) << run.FailureMessage();
  const StatusBoard::Snapshot snapshot = board.Take();
  EXPECT_EQ(snapshot.values.at("COMMAND1"), "Done");
  EXPECT_EQ(snapshot.values.at("LABEL6"), "INDEX");
  // LABEL12 holds a time in the form hh:mm:ss, which is 8 characters.
  EXPECT_EQ(snapshot.values.at("LABEL12").size(), 8u);  // hh:mm:ss
  EXPECT_FALSE(snapshot.waitWindow);
  EXPECT_TRUE(folder.Files().count("Printout.Rpt"));
}

TEST(BackgroundRunTest, StoppedBookRunLeavesNoWorkingFiles) {
  DemoFolder folder;
  const std::set<std::string> before = folder.Files();
  StatusBoard board;
  // Stop is requested before the run starts, so GenerateBook ends stopped and the job returns
  // false.
  board.RequestStop();
  BackgroundRun run([&] {
    BookRun book(folder.path(), board, [&] { return board.AskBackPages(); });
    return book.GenerateBook() == BookRun::Result::kFinished;
  });
  run.Join();
  EXPECT_EQ(run.State(), BackgroundRun::Outcome::kStopped);
  // The pages written so far stay in the part file; no finished book appears.
  std::set<std::string> after = folder.Files();
  // The part file is the only name added, so removing it must leave the folder exactly as it was
  // before the run.
  EXPECT_EQ(after.erase("Printout.part.Rpt"), 1u);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace kindrex::ui
