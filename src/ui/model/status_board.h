// The status window's model: a book run works on a thread of its own while
// the window stays on the user-interface thread. The run writes its named
// values and asks its question here; the window reads them on a timer,
// passes the Stop request through an atomic flag and gives the answer back.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/run_status.h"

namespace kindrex::ui {

class StatusBoard : public RunStatus {
 public:
  // The run's side.
  void Show(std::string_view name, std::string_view value) override;
  void ShowWaitWindow(bool shown) override;
  bool StopRequested() override { return stop_.load(); }
  // Warnings are kept, in order, for the window to show.
  void Warn(std::string_view message) override;
  // "PRINT OTHER PAGES": waits until the window answers; false (Cancel)
  // when Stop is or has been pressed.
  bool AskBackPages();

  // The window's side.
  struct Snapshot {
    std::map<std::string, std::string, std::less<>> values;  // by control name
    bool waitWindow = false;
    bool questionPending = false;
    std::vector<std::string> warnings;
  };
  Snapshot Take() const;
  void RequestStop();
  void AnswerBackPages(bool ok);

 private:
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::map<std::string, std::string, std::less<>> values_;
  std::vector<std::string> warnings_;
  bool waitWindow_ = false;
  bool questionPending_ = false;
  std::optional<bool> answer_;
  std::atomic<bool> stop_{false};
};

// The end of a run as the status window shows it, on two lines: the
// sentence of `outcome` (such as "The book is in /home/ann/Printout.Rpt")
// without the destination it ends with, and the destination in at most
// `columns` characters, shortened in its middle as ShortenPath does, so that
// the file's own name always shows. An outcome that does not end with the
// destination stays whole on the first line.
struct OutcomeLines {
  std::string sentence;
  std::string destination;
};
OutcomeLines SplitOutcome(std::string_view outcome, std::string_view destination,
                          std::size_t columns);

// The warnings of a run as one message: each on a line of its own, at most
// `most` of them, then how many more there were.
std::string WarningsText(const std::vector<std::string>& warnings, std::size_t most = 8);

// One job on a thread of its own, with its outcome kept for the thread that
// started it. The job returns true when it finished and false when it was
// stopped; a KindrexError it throws becomes the failure message.
class BackgroundRun {
 public:
  enum class Outcome { kRunning, kFinished, kStopped, kFailed };

  explicit BackgroundRun(std::function<bool()> job);
  ~BackgroundRun();  // waits for the job
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  Outcome State() const { return outcome_.load(); }
  // Waits for the job to end.
  void Join();
  // The message of a failed job (valid once State() is kFailed).
  const std::string& FailureMessage() const { return failure_; }

 private:
  void Work(const std::function<bool()>& job);

  std::atomic<Outcome> outcome_{Outcome::kRunning};
  std::string failure_;
  std::thread thread_;
};

}  // namespace kindrex::ui
