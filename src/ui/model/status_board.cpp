// The status window's model: values, Stop and the back-pages question passed
// between the run's thread and the window's.
#include "ui/model/status_board.h"

#include <signal.h>

#include <exception>

#include "common/error.h"
#include "common/text.h"
#include "ui/model/set_paths_model.h"

namespace kindrex::ui {

// With no destination, or an outcome that does not end with it, the whole outcome becomes the
// sentence and the destination line is empty. For example, "The book is in /a/B.Rpt" with
// destination "/a/B.Rpt" gives the sentence "The book is in", because TrimRight drops the space
// left before the cut.
OutcomeLines SplitOutcome(std::string_view outcome, std::string_view destination,
                          std::size_t columns) {
  if (destination.empty() || !outcome.ends_with(destination)) return {std::string(outcome), ""};
  OutcomeLines lines;
  lines.sentence = TrimRight(outcome.substr(0, outcome.size() - destination.size()));
  lines.destination = ShortenPath(destination, columns);
  return lines;
}

std::string WarningsText(const std::vector<std::string>& warnings, std::size_t most) {
  std::string text;
  // Warnings are joined by newlines and the loop stops at `most`. With 10 warnings and most 8,
  // eight lines are shown, then "... and 2 more warnings."
  for (std::size_t i = 0; i < warnings.size() && i < most; ++i) {
    text += (text.empty() ? "" : "\n") + warnings[i];
  }
  if (warnings.size() > most) {
    const std::size_t more = warnings.size() - most;
    text +=
        "\n... and " + std::to_string(more) + (more == 1 ? " more warning." : " more warnings.");
  }
  return text;
}

void StatusBoard::Show(std::string_view name, std::string_view value) {
  const std::lock_guard lock(mutex_);
  // The transparent comparator lets `find` take the string_view, so a std::string is built only
  // when a new name is inserted.
  auto found = values_.find(name);
  if (found == values_.end()) {
    values_.emplace(std::string(name), std::string(value));
  } else {
    found->second.assign(value);
  }
}

void StatusBoard::Warn(std::string_view message) {
  const std::lock_guard lock(mutex_);
  warnings_.emplace_back(message);
}

void StatusBoard::ShowWaitWindow(bool shown) {
  const std::lock_guard lock(mutex_);
  waitWindow_ = shown;
}

bool StatusBoard::AskBackPages() {
  std::unique_lock lock(mutex_);
  // This check and the wait run under the lock that RequestStop holds while it sets the flag, so a
  // Stop cannot slip in between them and be missed.
  if (stop_.load()) return false;
  questionPending_ = true;
  // Clears any answer left from an earlier question, so the wait below cannot end at once on a
  // stale answer.
  answer_.reset();
  answered_.wait(lock, [this] { return answer_.has_value() || stop_.load(); });
  questionPending_ = false;
  // Stop outranks the answer: a yes given just before Stop still returns false.
  return answer_.value_or(false) && !stop_.load();
}

StatusBoard::Snapshot StatusBoard::Take() const {
  const std::lock_guard lock(mutex_);
  // The question counts as pending only until it is answered, so the window drops it at once,
  // before the run's thread wakes and clears questionPending_.
  return Snapshot{values_, waitWindow_, questionPending_ && !answer_.has_value(), warnings_};
}

void StatusBoard::RequestStop() {
  {
    // Set under the lock so that a run about to wait for an answer sees it.
    const std::lock_guard lock(mutex_);
    stop_.store(true);
  }
  answered_.notify_all();
}

void StatusBoard::AnswerBackPages(bool ok) {
  {
    const std::lock_guard lock(mutex_);
    // An answer with no question waiting is dropped, so it cannot answer the next question early.
    if (!questionPending_) return;
    answer_ = ok;
  }
  answered_.notify_all();
}

BackgroundRun::BackgroundRun(std::function<bool()> job)
    : thread_([this, job = std::move(job)] { Work(job); }) {}

// The destructor joins, so the job cannot outlive the failure_ and outcome_ it writes.
BackgroundRun::~BackgroundRun() { Join(); }

void BackgroundRun::Join() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundRun::Work(const std::function<bool()>& job) {
  // Signals (terminal resize, Ctrl-C) belong to the user-interface thread.
  sigset_t asynchronous;
  // Every signal is blocked except the fault signals, which must still reach the thread that
  // raised them.
  sigfillset(&asynchronous);
  for (int synchronous : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    sigdelset(&asynchronous, synchronous);
  pthread_sigmask(SIG_BLOCK, &asynchronous, nullptr);

  // Stays kFailed when the job throws.
  Outcome outcome = Outcome::kFailed;
  try {
    outcome = job() ? Outcome::kFinished : Outcome::kStopped;
  } catch (const KindrexError& error) {
    failure_ = error.what();
  } catch (const std::exception& error) {
    failure_ = std::string("Unexpected failure: ") + error.what();
  } catch (...) {
    failure_ = "Unexpected failure.";
  }
  // The outcome is stored after failure_ is written, so a reader that sees kFailed also sees the
  // message.
  outcome_.store(outcome);
}

}  // namespace kindrex::ui
