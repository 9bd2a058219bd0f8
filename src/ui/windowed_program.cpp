// `kindrex` without a command: the windowed program in the terminal.
#include "ui/windowed_program.h"

#include <clocale>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/text.h"
#include "settings/settings.h"
#include "ui/finalcut.h"
#include "ui/main_window.h"
#include "ui/model/screen_colours.h"
#include "ui/widgets.h"

namespace kindrex {

namespace fs = std::filesystem;

namespace {

// Why the program cannot start in `dir`, or nothing when it can: the
// settings file must be there (a lone KINDREX.TMP left by an interrupted
// save is taken as it).
std::optional<std::string> MissingSettings(const fs::path& dir) {
  try {
    RecoverSettingsFile(dir);
  } catch (const KindrexError& error) {
    return std::string(error.what());
  }
  std::error_code ec;
  if (fs::is_regular_file(dir / std::string(kSettingsFileName), ec)) return std::nullopt;
  fs::path folder = fs::absolute(dir, ec).lexically_normal();
  if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
  return "There is no settings file " + std::string(kSettingsFileName) + " in " + folder.string() +
         ". Run 'kindrex setup' in that folder to create one (or 'kindrex demo' for a demo), "
         "then start kindrex again.";
}

// Colour entries 5 and 16 of controlp.ini: the desktop, which the main
// window covers (so its background too), and the title bar of the active
// window. The desktop colour is returned for the main window.
std::optional<finalcut::FColor> ApplyScreenColours(const fs::path& dir) {
  const std::optional<ui::ScreenColours> colours = ui::ReadScreenColours(dir);
  if (!colours) return std::nullopt;
  const auto& theme = finalcut::FWidget::getColorTheme();
  if (colours->titleBar)
    theme->titlebar_active_bg = static_cast<finalcut::FColor>(*colours->titleBar);
  if (!colours->desktop) return std::nullopt;
  theme->term_bg = static_cast<finalcut::FColor>(*colours->desktop);
  return theme->term_bg;
}

}  // namespace

int RunWindowedProgram(int argc, char* argv[], const fs::path& dir) {
  const std::optional<std::string> missing = MissingSettings(dir);
  int status = 1;
  {
    // A terminal whose character set is not UTF-8 (LANG=C) gets its borders
    // in ASCII, where FINAL CUT would send line characters it cannot show.
    std::setlocale(LC_ALL, "");
    std::vector<char*> args(argv, argv + argc);
    char asciiOption[] = "--encoding=ascii";
    if (!ui::TerminalIsUtf8()) args.push_back(asciiOption);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    finalcut::FApplication app(count, args.data());
    app.initTerminal();
    if (missing) {
      // A plain screen, the message, and the end of the program.
      finalcut::FWidget::getColorTheme()->term_bg = finalcut::FColor::Black;
      ui::ShowMessage(&app, "KINDREX SETUP", "Please use Setup to Install Kindrex.\n\n" + *missing);
    } else {
      const std::optional<finalcut::FColor> desktop = ApplyScreenColours(dir);
      ui::MainWindow window(&app, dir, desktop);
      finalcut::FWidget::setMainWidget(&window);
      window.show();
      status = app.exec();
    }
  }
  // Also on the terminal that FINAL CUT has given back, for scripts.
  if (missing) std::cerr << "kindrex: " << EscapeForTerminal(*missing) << "\n";
  return status;
}

}  // namespace kindrex
