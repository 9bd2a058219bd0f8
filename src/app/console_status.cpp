// The status of a book run on the command line.
#include "app/console_status.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "common/text.h"

namespace kindrex {
namespace {
// Ctrl-C, a closed terminal and a request to end (a system shutdown) all
// stop the run as the Stop button does: at its next check, cleaning up.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t gStopSignal = 0;
void OnStopSignal(int signal) { gStopSignal = signal; }

// Names and places are code page 437 bytes; the terminal shows UTF-8. The
// progress line only needs to be legible, so other bytes show as "?".
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) out += (c >= 32 && c < 127) ? c : '?';
  return out;
}
}  // namespace

void PrintWarning(std::string_view message) {
  std::fprintf(stderr, "kindrex: warning: %s\n", EscapeForTerminal(message).c_str());
}

ConsoleStatus::ConsoleStatus(bool quiet)
    : quiet_(quiet),
      terminal_(::isatty(STDERR_FILENO) != 0),
      started_(std::chrono::steady_clock::now()) {
  gStopSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // A write to a printer or a spooler that is waiting goes on after the
  // signal; the run stops at its next check.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

ConsoleStatus::~ConsoleStatus() {
  Finish();
  for (int signal : kStopSignals) std::signal(signal, SIG_DFL);
}

std::string ConsoleStatus::Elapsed() const {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_)
          .count();
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

void ConsoleStatus::Show(std::string_view name, std::string_view value) {
  if (quiet_) return;
  if (name == "LABEL4") {
    page_ = Printable(value);
  } else if (name == "LABEL6") {
    if (!terminal_ && workingOn_ != value) {
      std::fprintf(stderr, "kindrex: %s, page %s, %s\n", Printable(value).c_str(),
                   page_.empty() ? "-" : page_.c_str(), Elapsed().c_str());
    }
    workingOn_ = Printable(value);
  } else if (name == "LABEL8") {
    processing_ = Printable(value);
  } else if (name == "LABEL10") {
    indexed_ = Printable(value);
  } else {
    return;
  }
  Redraw();
}

bool ConsoleStatus::StopRequested() { return gStopSignal != 0; }

int ConsoleStatus::StopSignal() const { return gStopSignal; }

void ConsoleStatus::Redraw() {
  if (!terminal_) return;
  std::string line = Elapsed() + "  page " + page_ + "  " + workingOn_ + "  " + processing_;
  if (!indexed_.empty()) line += "  indexed " + indexed_;
  if (line.size() > 79) line.resize(79);
  std::fprintf(stderr, "\r\x1b[K%s", line.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ConsoleStatus::Warn(std::string_view message) {
  Finish();
  PrintWarning(message);
  Redraw();
}

void ConsoleStatus::Finish() {
  if (drawn_) std::fputs("\r\x1b[K", stderr);
  drawn_ = false;
}

}  // namespace kindrex
