// The two windows of a book run: "Book Generation Status", which shows the
// run's values and stops it, and the wait window "INFORMATION SETUP" of the
// set-up phase. The run works on a thread of its own (FINAL CUT has no
// public call that lets pending events through from inside a long call);
// a timer copies its values from the StatusBoard into the labels.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>

#include "ui/finalcut.h"
#include "ui/model/status_board.h"
#include "ui/widgets.h"

namespace kindrex::ui {

// "INFORMATION SETUP": a centred message, no buttons.
class WaitWindow : public finalcut::FDialog {
 public:
  explicit WaitWindow(finalcut::FWidget* parent);

 private:
  finalcut::FLabel message_{this};
};

class StatusWindow : public finalcut::FDialog {
 public:
  StatusWindow(finalcut::FWidget* parent, StatusBoard& board);
  ~StatusWindow() override;
  // Starts watching `run`, which writes into the board.
  void Watch(BackgroundRun& run);

 private:
  void onTimer(finalcut::FTimerEvent* event) override;
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void Refresh(const StatusBoard::Snapshot& snapshot);
  void ShowWaitWindow(bool shown);
  void RunEnded(BackgroundRun::Outcome outcome);
  void ButtonClicked();

  // A caption label and its value label in a frame without caption.
  struct Row {
    Row(finalcut::FWidget* window, const char* caption, const char* name);
    finalcut::FLabel caption;
    Frame frame;
    finalcut::FLabel value;
    std::string name;
    std::string shown;
  };

  StatusBoard& board_;
  BackgroundRun* run_ = nullptr;
  std::array<std::unique_ptr<Row>, 6> rows_;
  // How the run ended: the sentence, then the file or port, beside the button.
  finalcut::FLabel outcome_{this};
  finalcut::FLabel destination_{this};
  finalcut::FButton button_{"Stop", this};  // COMMAND1
  std::string buttonCaption_ = "Stop";
  WaitWindow wait_;
  int timer_ = 0;
  bool ended_ = false;
  bool asking_ = false;  // a message box is up, its loop runs the timer
};

}  // namespace kindrex::ui
