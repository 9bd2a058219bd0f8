// The seam between a book run and whoever watches it: named status values
// ("LABEL2" time started, "LABEL4" page, "LABEL6" working on, "LABEL8"
// processing, "LABEL10" people indexed, "LABEL12" time finished, "COMMAND1"
// the button caption) and the Stop request.
#pragma once
#include <string_view>

namespace kindrex {

class RunStatus {
 public:
  virtual ~RunStatus() = default;
  // Shows `value` in the status control called `name`.
  virtual void Show(std::string_view name, std::string_view value) = 0;
  // The wait window of the set-up phase.
  virtual void ShowWaitWindow(bool shown) { (void)shown; }
  // Lets pending user-interface events through; true when Stop was pressed.
  virtual bool StopRequested() = 0;
  // Tells the user of a condition that does not end the run (a damaged
  // file, a setting replaced by its default); the run goes on.
  virtual void Warn(std::string_view message) { (void)message; }
};

// A status that shows nothing and is never stopped.
class SilentStatus : public RunStatus {
 public:
  void Show(std::string_view, std::string_view) override {}
  bool StopRequested() override { return false; }
};

}  // namespace kindrex
