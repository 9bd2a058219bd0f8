// The status of a book run on a terminal: one line of progress on standard
// error, redrawn in place, and Ctrl-C as the Stop button.
#pragma once
#include <string>

#include "common/run_status.h"

namespace kindrex {

class ConsoleStatus : public RunStatus {
 public:
  ConsoleStatus();
  ~ConsoleStatus() override;
  void Show(std::string_view name, std::string_view value) override;
  bool StopRequested() override;
  // Ends the progress line.
  void Finish();

 private:
  void Redraw();

  bool terminal_ = false;
  bool drawn_ = false;
  std::string page_, workingOn_, processing_, indexed_;
};

}  // namespace kindrex
