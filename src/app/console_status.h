// The status of a book run on the command line: on a terminal one line of
// progress on standard error, redrawn in place; elsewhere a plain line each
// time the run begins a generation or the index; nothing when quiet. Ctrl-C,
// SIGTERM and SIGHUP are the Stop button.
#pragma once
#include <chrono>
#include <string>

#include "common/run_status.h"

namespace kindrex {

// Writes "kindrex: warning: " and `message` on a line of standard error.
void PrintWarning(std::string_view message);

class ConsoleStatus : public RunStatus {
 public:
  explicit ConsoleStatus(bool quiet);
  ~ConsoleStatus() override;
  void Show(std::string_view name, std::string_view value) override;
  bool StopRequested() override;
  // A warning goes to standard error on a line of its own, even when quiet.
  void Warn(std::string_view message) override;
  // The signal that asked the run to stop; 0 when none did.
  int StopSignal() const;
  // Ends the progress line.
  void Finish();

 private:
  std::string Elapsed() const;
  void Redraw();

  bool quiet_ = false;
  bool terminal_ = false;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point started_;
  std::string page_, workingOn_, processing_, indexed_;
};

}  // namespace kindrex
