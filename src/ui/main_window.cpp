// The main window: its menu, the command shell, help and about.
#include "ui/main_window.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/files.h"
#include "ui/dialogs.h"
#include "ui/model/help_pages.h"
#include "ui/model/next_book.h"
#include "ui/widgets.h"

namespace kindrex::ui {

namespace fs = std::filesystem;
using finalcut::FPoint;
using finalcut::FSize;

namespace {

// Writes a capability of the terminal description, when it has one.
void PutCapability(finalcut::Termcap capability) {
  // Looks the capability up in FINAL CUT's termcap table by its enum index; when the terminal
  // description lacks it, the entry is null and nothing is written.
  const char* sequence = finalcut::FTermcap::strings[static_cast<int>(capability)].string;
  if (sequence != nullptr) std::fputs(sequence, stdout);
}

// While it lives, the terminal is as the program found it (normal screen,
// cursor shown, line editing, no mouse reports), so that another program
// can use it; afterwards FINAL CUT's settings are back.
class PlainTerminal {
 public:
  // saved_ is read first, while FINAL CUT's own settings are still in force. Only then does
  // restoreTTYsettings put back the settings the program started with. Mouse reports stop and
  // FINAL CUT's pending output is flushed before the escape sequences, so none of it lands on the
  // other program's screen.
  PlainTerminal() : saved_(finalcut::FTermios::getTTY()) {
    finalcut::FMouseControl::getInstance().disable();
    finalcut::FVTerm::getFOutput()->flush();
    PutCapability(finalcut::Termcap::t_exit_attribute_mode);
    PutCapability(finalcut::Termcap::t_keypad_local);
    PutCapability(finalcut::Termcap::t_exit_ca_mode);
    PutCapability(finalcut::Termcap::t_cursor_normal);
    PutCapability(finalcut::Termcap::t_cursor_visible);
    std::fflush(stdout);
    // The terminal settings come back last, after every sequence has reached stdout.
    finalcut::FTermios::restoreTTYsettings();
  }
  // Undoes the constructor in roughly reverse order. Attributes are reset and flushed before FINAL
  // CUT's settings return. Then come the alternate screen, keypad transmit mode and a hidden
  // cursor, and mouse reports are turned on only once the terminal is FINAL CUT's again.
  ~PlainTerminal() {
    PutCapability(finalcut::Termcap::t_exit_attribute_mode);
    std::fflush(stdout);
    finalcut::FTermios::setTTY(saved_);
    PutCapability(finalcut::Termcap::t_enter_ca_mode);
    PutCapability(finalcut::Termcap::t_keypad_xmit);
    PutCapability(finalcut::Termcap::t_cursor_invisible);
    std::fflush(stdout);
    finalcut::FMouseControl::getInstance().enable();
    finalcut::FVTerm::getFOutput()->flush();
  }
  PlainTerminal(const PlainTerminal&) = delete;
  PlainTerminal& operator=(const PlainTerminal&) = delete;

 private:
  // The terminal settings FINAL CUT had when this object was made; the destructor sets them again.
  termios saved_;
};

// White text on blue, then a cleared screen.
void ClearScreenWhiteOnBlue() {
  using finalcut::FTermcap;
  // Colours are set only when both capabilities exist; otherwise the screen is just cleared in its
  // current colours.
  const char* foreground = FTermcap::strings[int(finalcut::Termcap::t_set_a_foreground)].string;
  const char* background = FTermcap::strings[int(finalcut::Termcap::t_set_a_background)].string;
  if (foreground != nullptr && background != nullptr) {
    // Foreground 15 is used only on terminals reporting at least 16 colours; with fewer, bold mode
    // and foreground 7 are sent instead.
    if (finalcut::FVTerm::getFOutput()->getMaxColor() >= 16) {
      std::fputs(FTermcap::encodeParameter(foreground, 15).c_str(), stdout);
    } else {
      PutCapability(finalcut::Termcap::t_enter_bold_mode);
      std::fputs(FTermcap::encodeParameter(foreground, 7).c_str(), stdout);
    }
    std::fputs(FTermcap::encodeParameter(background, 4).c_str(), stdout);
  }
  // The clear is sent even when the colours could not be set.
  PutCapability(finalcut::Termcap::t_clear_screen);
}

// Runs `program` (found on the PATH), with `argument` when there is one,
// interactively and waits for it; false when it could not be started.
bool RunInteractive(const std::string& program, const std::string& argument = {}) {
  // As system() does: while the shell runs, Ctrl-C and Ctrl-\ are its own.
  struct sigaction ignore {};
  // The previous actions of both signals are saved, so that the parent can restore them after the
  // wait and the child right after fork.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {
  }, oldQuit{};
  // Both signals are ignored in this process for the whole run, so Ctrl-C typed to the child does
  // not also end this program.
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  // When fork fails, child is negative: there is no wait, the signals are restored and the result
  // is false.
  const pid_t child = fork();
  if (child == 0) {
    // The child first restores the saved actions and then forces the defaults, so the program it
    // execs can always be stopped with Ctrl-C or Ctrl-\.
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    if (argument.empty()) {
      // execlp searches the PATH and passes the program name as argv[0]; it returns only when the
      // exec failed.
      execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    } else {
      execlp(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    }
    // 127 is how the parent learns that the exec failed. _exit leaves without running the exit
    // handlers or flushing the stdio buffers the child inherited.
    _exit(127);
  }
  int status = 0;
  if (child > 0) {
    // Retries the wait when a signal interrupts it; any other wait error leaves status at 0, which
    // counts as started.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  // Only exit code 127 counts as not started. A program that itself exits with 127 is therefore
  // treated as not started, while a crash or any other code counts as started. Example: with no vi
  // on the PATH, the child exits with 127, this returns false and the caller moves on.
  return child > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace

// Candidates in order are $VISUAL and $EDITOR when set and non-empty, then "editor" and "vi".
// Example: with EDITOR=nano and VISUAL unset, the list is nano, editor, vi.
bool EditInTerminal(finalcut::FWidget* windows, const fs::path& file) {
  std::vector<std::string> editors;
  for (const char* name : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') editors.emplace_back(value);
  }
  editors.insert(editors.end(), {"editor", "vi"});
  bool started = false;
  {
    // The PlainTerminal lives only inside this block, so FINAL CUT's terminal settings are back
    // before the repaint below.
    const PlainTerminal plain;
    for (const std::string& editor : editors) {
      // Stops at the first editor that starts; an editor that starts and then fails still ends the
      // search.
      if ((started = RunInteractive(editor, file.string()))) break;
    }
  }
  // The other program has drawn over the terminal, so it is cleared and the whole window tree is
  // redrawn and written out again.
  finalcut::FVTerm::getFOutput()->clearTerm();
  windows->redraw();
  windows->putVTerm();
  return started;
}

MainWindow::MainWindow(finalcut::FWidget* parent, fs::path dir,
                       std::optional<finalcut::FColor> background)
    : finalcut::FDialog(parent), dir_(std::move(dir)), background_(background) {
  setText("Kindrex 2.0");
  resetColors();
  // The three items built without text become separator lines in their menus.
  fileLine1_.setSeparator();
  fileLine2_.setSeparator();
  helpLine_.setSeparator();

  // Each dialog may change the next book: the summary is read afresh after it.
  const auto thenSummary = [this](void (*show)(finalcut::FWidget*, const fs::path&)) {
    return [this, show] {
      show(this, dir_);
      ShowSummary();
    };
  };
  print_.addCallback("clicked", thenSummary(ShowOutputSelection));
  shell_.addCallback("clicked", [this] { RunShell(); });
  exit_.addCallback("clicked", [this] { close(); });
  setPaths_.addCallback("clicked", thenSummary(ShowSetPaths));
  general_.addCallback("clicked", thenSummary(ShowGeneralConfiguration));
  printing_.addCallback("clicked", thenSummary(ShowPrintingConfiguration));
  pageFormat_.addCallback("clicked", thenSummary(ShowPageFormat));
  privacy_.addCallback("clicked", thenSummary(ShowPrivacy));
  contents_.addCallback("clicked", [this] { ShowContents(); });
  search_.addCallback("clicked", [this] { ShowSearchHelp(); });
  howTo_.addCallback("clicked", [this] { ShowHowToUseHelp(); });
  about_.addCallback("clicked", [this] { ShowAbout(); });
  // From here on adjustSize may show the summary; earlier calls come from the menu bar while the
  // controls are still being made.
  ready_ = true;
  adjustSize();
}

void MainWindow::adjustSize() {
  // The whole screen below the menu bar (whose row the desktop's area
  // leaves out already).
  setGeometry(FPoint{1, 1}, FSize{getDesktopWidth(), getDesktopHeight() - 1}, false);
  finalcut::FDialog::adjustSize();
  // The menu bar adjusts every window while it is made, before the summary is.
  if (ready_) ShowSummary();
}

void MainWindow::ShowSummary() {
  // Leaves two columns on each side of the client area. A client width of 4 or less gives 1
  // instead of wrapping to a huge unsigned width; a width of 76 gives 72.
  const std::size_t width = getClientWidth() > 4 ? getClientWidth() - 4 : 1;
  const std::string text =
      NextBookText(DescribeNextBook(dir_), width, getDesktopWidth(), getDesktopHeight());
  summary_.setText(Utf8Text(text));
  // One row per line of text, counted as newlines plus one. For example, "a\nb" takes 2 rows, and
  // a trailing newline adds an empty row.
  const auto rows = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  summary_.setGeometry(FPoint{3, 2}, FSize{width, rows}, false);
  summary_.redraw();
}

void MainWindow::resetColors() {
  // The chosen background is applied after the base class has reset the colours, so each reset
  // keeps it.
  finalcut::FDialog::resetColors();
  if (background_) setBackgroundColor(*background_);
}

void MainWindow::RunShell() {
  const char* fromEnvironment = std::getenv("SHELL");
  // Falls back to /bin/sh when $SHELL is unset or empty.
  const std::string shell =
      fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/bin/sh";
  bool started = false;
  {
    const PlainTerminal plain;
    // This runs inside the PlainTerminal block, so the colours and the message go to the normal
    // screen the shell will use.
    ClearScreenWhiteOnBlue();
    std::fputs("Type Exit to return to KINDREX\r\n(in this shell: exit, or Ctrl-D)\r\n", stdout);
    std::fflush(stdout);
    started = RunInteractive(shell);
  }
  // The screen is FINAL CUT's again: paint all of it afresh.
  finalcut::FVTerm::getFOutput()->clearTerm();
  redraw();
  putVTerm();
  // The message comes only after the repaint, so it opens over the restored windows.
  if (!started)
    ShowMessage(this, "DOS SHELL", "The command shell " + shell + " could not be started.");
}

void MainWindow::ShowContents() {
  // The help text names the settings folder, as FolderName gives it for dir_.
  ShowMessage(this, "ONLINE HELP", HelpContents(FolderName(dir_)));
}

void MainWindow::ShowSearchHelp() {
  ShowMessage(this, "ONLINE HELP",
              "The menu commands:\n"
              "File > Print...: output, notes, numbering, tags; then the person\n"
              "File > DOS Shell: a command shell; type exit to come back\n"
              "File > Exit: leave Kindrex\n"
              "Option > Set Paths...: the database folder and the output folder\n"
              "Option > General Configuration...: surnames, record numbers\n"
              "Option > Printing Configuration...: printer, index, prepositions\n"
              "Option > Page Format...: margins, type sizes, header, footer, title\n"
              "\n"
              "The settings live in KINDREX.INI in " +
                  FolderName(dir_) + ". In a shell, kindrex\u00a0--help lists the commands.");
}

void MainWindow::ShowHowToUseHelp() {
  ShowMessage(this, "ONLINE HELP",
              "Menus: F10, or Alt and the underlined letter, opens a menu; the arrow "
              "keys move in it, Enter chooses and Esc closes it.\n"
              "Dialogs: Tab and Shift+Tab go to the next and the previous field; Alt "
              "and an underlined letter go to that field (a letter that two fields share "
              "goes to each in turn); Space ticks a box or picks an option; Enter presses "
              "Ok and Esc presses Cancel.\n"
              "Lists: Alt+Down opens a list, the arrow keys move in it, Enter chooses and "
              "Esc closes it.\n"
              "\n"
              "Help: Contents shows the road to a book, Search for Help on... every "
              "menu command, and this page the keys. Enter closes a help page.\n"
              "\n"
              "The settings live in KINDREX.INI in " +
                  FolderName(dir_) + ". In a shell, kindrex\u00a0--help lists the commands.");
}

void MainWindow::ShowAbout() {
  // F_VERSION is FINAL CUT's version macro, while sqlite3_libversion gives the version of the
  // SQLite library linked at run time.
  ShowMessage(this, "ABOUT KINDREX",
              std::string("KINDREX 2.0\n"
                          "Descendants books from a family-history database.\n"
                          "\n"
                          "Built on FINAL CUT ") +
                  F_VERSION + " (text windows), SQLite " + sqlite3_libversion() +
                  " (the name index)\nand CLI11 (the command line).");
}

}  // namespace kindrex::ui
