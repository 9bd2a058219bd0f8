// The status and wait windows of a book run, and RunBookWithStatus.
#include "ui/status_window.h"

#include <atomic>
#include <csignal>

#include "common/clock.h"
#include "common/text.h"
#include "generator/book_run.h"
#include "ui/dialogs.h"
#include "ui/modal_boxes.h"

namespace kindrex::ui {

using finalcut::FPoint;
using finalcut::FSize;

namespace {

constexpr int kRefreshMilliseconds = 100;

// The values the run's end leaves on the board besides the named controls.
constexpr std::string_view kOutcomeName = "OUTCOME";
constexpr std::string_view kDestinationName = "DESTINATION";
// The destination's line, left of the button.
constexpr std::size_t kDestinationColumns = 52;

// SIGTERM and SIGHUP (a system shutdown, a closed terminal) while a book
// runs: the run is stopped as with Stop and removes its working files, and
// then the signal takes its usual course.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP};
std::atomic<int> gEndSignal{0};
void OnEndSignal(int signal) { gEndSignal = signal; }

class EndSignalsStopTheRun {
 public:
  EndSignalsStopTheRun() {
    gEndSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
      sigaction(kEndSignals[i], &action, &previous_[i]);
    }
  }
  EndSignalsStopTheRun(const EndSignalsStopTheRun&) = delete;
  EndSignalsStopTheRun& operator=(const EndSignalsStopTheRun&) = delete;
  // Gives the signals back to their earlier handlers, and one that came
  // meanwhile to its handler.
  ~EndSignalsStopTheRun() {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
      sigaction(kEndSignals[i], &previous_[i], nullptr);
    }
    if (gEndSignal != 0) std::raise(gEndSignal);
  }

 private:
  struct sigaction previous_[std::size(kEndSignals)]{};
};

// The window centred on the screen.
void Centre(finalcut::FDialog& window, FSize size) {
  const auto width = static_cast<int>(window.getDesktopWidth());
  const auto height = static_cast<int>(window.getDesktopHeight());
  window.setGeometry(FPoint{std::max(1, 1 + (width - static_cast<int>(size.getWidth())) / 2),
                            std::max(1, 1 + (height - static_cast<int>(size.getHeight())) / 2)},
                     size, false);
}

}  // namespace

WaitWindow::WaitWindow(finalcut::FWidget* parent) : finalcut::FDialog(parent) {
  setText("INFORMATION SETUP");
  unsetTitlebarButtonVisibility();
  Centre(*this, FSize{33, 6});
  message_.setText("Please wait Setting up and\nprocessing information...");
  message_.setAlignment(finalcut::Align::Center);
  message_.setGeometry(FPoint{1, 1}, FSize{31, 2});
  unsetFocusable();
}

StatusWindow::Row::Row(finalcut::FWidget* window, const char* captionText, const char* valueName)
    : caption(captionText, window), frame("", window), value(window), name(valueName) {}

StatusWindow::StatusWindow(finalcut::FWidget* parent, StatusBoard& board)
    : finalcut::FDialog(parent), board_(board), wait_(parent) {
  setText("Book Generation Status");
  setModal();
  setShadow();
  // One row more than the rows of values and the button need: the last two
  // tell how the run ended.
  Centre(*this, FSize{68, 23});

  const std::pair<const char*, const char*> rows[] = {
      {"Time Started", "LABEL2"}, {"Page Number", "LABEL4"},     {"Working On", "LABEL6"},
      {"Processing", "LABEL8"},   {"People Indexed", "LABEL10"}, {"Time Finished", "LABEL12"}};
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i] = std::make_unique<Row>(this, rows[i].first, rows[i].second);
    Row& row = *rows_[i];
    const int top = 1 + 3 * static_cast<int>(i);
    row.caption.setGeometry(FPoint{3, top + 1}, FSize{15, 1});
    row.frame.setGeometry(FPoint{19, top}, FSize{46, 3});
    row.value.setGeometry(FPoint{21, top + 1}, FSize{42, 1});
    // Counts stand to the right, texts to the left.
    if (row.name == "LABEL4" || row.name == "LABEL10")
      row.value.setAlignment(finalcut::Align::Right);
  }
  outcome_.setGeometry(FPoint{3, 19}, FSize{63, 1});
  destination_.setGeometry(FPoint{3, 20}, FSize{kDestinationColumns, 1});
  // The button is made after the labels, so it is last; its frame rows fill
  // the window, so it goes without a shadow.
  button_.setGeometry(FPoint{56, 20}, FSize{10, 1});
  button_.unsetShadow();
  button_.addCallback("clicked", [this] { ButtonClicked(); });
  button_.setFocus();
}

StatusWindow::~StatusWindow() {
  if (timer_ != 0) delTimer(timer_);
}

void StatusWindow::Watch(BackgroundRun& run) {
  run_ = &run;
  timer_ = addTimer(kRefreshMilliseconds);
}

void StatusWindow::onTimer(finalcut::FTimerEvent*) {
  if (gEndSignal != 0) {
    if (!ended_) board_.RequestStop();
    done(ResultCode::Reject);
    return;
  }
  if (asking_ || ended_ || run_ == nullptr) return;
  // The outcome is read before the values, so that the values of a run
  // that has ended are complete.
  const BackgroundRun::Outcome outcome = run_->State();
  const StatusBoard::Snapshot snapshot = board_.Take();
  Refresh(snapshot);
  ShowWaitWindow(snapshot.waitWindow && outcome == BackgroundRun::Outcome::kRunning);
  if (snapshot.questionPending) {
    asking_ = true;
    const bool ok =
        AskOkCancel(this, "PRINT OTHER PAGES", "Turn paper over to print rest of Book.");
    BringBack(*this);
    board_.AnswerBackPages(ok);
    asking_ = false;
  }
  if (outcome != BackgroundRun::Outcome::kRunning) RunEnded(outcome);
}

void StatusWindow::onKeyPress(finalcut::FKeyEvent* event) {
  // Esc while the run works stops it as the button does; the window stays
  // to tell where the pages went.
  if (!ended_ && finalcut::isEscapeKey(event->key())) {
    event->accept();
    ButtonClicked();
    return;
  }
  finalcut::FDialog::onKeyPress(event);
}

void StatusWindow::Refresh(const StatusBoard::Snapshot& snapshot) {
  for (const auto& row : rows_) {
    const auto found = snapshot.values.find(row->name);
    if (found == snapshot.values.end() || found->second == row->shown) continue;
    row->shown = found->second;
    row->value.setText(ScreenText(row->shown));
    row->value.redraw();
  }
  const auto button = snapshot.values.find("COMMAND1");
  if (button != snapshot.values.end() && button->second != buttonCaption_) {
    buttonCaption_ = button->second;
    button_.setText(ScreenText(buttonCaption_));
    button_.redraw();
  }
}

void StatusWindow::ShowWaitWindow(bool shown) {
  if (shown == wait_.isShown()) return;
  if (shown) {
    // On top, but the keys stay with this window, so that Stop works.
    wait_.show();
    activateDialog();
    button_.setFocus();
  } else {
    wait_.hide();
    activateDialog();
    redraw();
  }
}

void StatusWindow::RunEnded(BackgroundRun::Outcome outcome) {
  // The timer goes on, to close the window on SIGTERM or SIGHUP.
  ended_ = true;
  ShowWaitWindow(false);
  if (outcome == BackgroundRun::Outcome::kFailed) {
    // The window shows that the run ended, then the message says why.
    board_.Show("LABEL6", "RUN ENDED WITH AN ERROR");
    board_.Show("LABEL12", TimeText(CurrentTime()));
    board_.Show("COMMAND1", "Done");
    Refresh(board_.Take());
    ShowMessage(this, "BOOK NOT WRITTEN", run_->FailureMessage());
    BringBack(*this);
  } else {
    if (outcome == BackgroundRun::Outcome::kStopped) {
      board_.Show("LABEL12", TimeText(CurrentTime()));
      Refresh(board_.Take());
    }
    if (buttonCaption_ != "Done") {
      buttonCaption_ = "Done";
      button_.setText("Done");
      button_.redraw();
    }
  }
  // Where the book went, or where the pages written before Stop are.
  const StatusBoard::Snapshot snapshot = board_.Take();
  const auto text = [&snapshot](std::string_view name) {
    const auto found = snapshot.values.find(name);
    return found == snapshot.values.end() ? std::string() : found->second;
  };
  const OutcomeLines lines =
      SplitOutcome(text(kOutcomeName), text(kDestinationName), kDestinationColumns);
  outcome_.setText(Utf8Text(EscapeForTerminal(lines.sentence)));
  destination_.setText(Utf8Text(EscapeForTerminal(lines.destination)));
  outcome_.redraw();
  destination_.redraw();
  // What the run noticed on its way (a damaged file, a setting it could not
  // use) is told once it has ended, whatever the outcome.
  if (!snapshot.warnings.empty()) {
    ShowMessage(this, "BOOK WARNINGS", WarningsText(snapshot.warnings));
    BringBack(*this);
  }
}

void StatusWindow::ButtonClicked() {
  // "Stop" while the run works: the run sees the request at its next check,
  // removes its working files and returns, and the window then tells where
  // the pages written so far are; "Done" closes the window.
  if (ended_) {
    done(ResultCode::Accept);
    return;
  }
  if (buttonCaption_ == "Stop") {
    board_.RequestStop();
    buttonCaption_ = "Stopping";
    button_.setText("Stopping");
    button_.redraw();
  }
}

void RunBookWithStatus(finalcut::FWidget* parent, const std::filesystem::path& dir) {
  const EndSignalsStopTheRun endSignals;
  StatusBoard board;
  StatusWindow window(parent, board);
  BackgroundRun run([&board, dir] {
    BookRun book(dir, board, [&board] { return board.AskBackPages(); });
    const BookRun::Result result = book.GenerateBook();
    board.Show(kDestinationName, book.Destination());
    board.Show(kOutcomeName, book.OutcomeText(result));
    return result == BookRun::Result::kFinished;
  });
  window.Watch(run);
  window.exec();
  // Closed while the run works (Stop, or Esc): the run ends at its next check.
  if (run.State() == BackgroundRun::Outcome::kRunning) board.RequestStop();
  run.Join();
}

}  // namespace kindrex::ui
