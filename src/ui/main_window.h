// The main window "Kindrex 2.0": the menu bar from which every dialog is
// opened, the command shell, the help boxes and the about box; the window
// tells what the next book will be and how to make it.
#pragma once
#include <filesystem>
#include <optional>

#include "ui/finalcut.h"

namespace kindrex::ui {

class MainWindow : public finalcut::FDialog {
 public:
  // `background`: the colour of the window's area, when not the default.
  MainWindow(finalcut::FWidget* parent, std::filesystem::path dir,
             std::optional<finalcut::FColor> background = std::nullopt);

 private:
  void adjustSize() override;
  // Shows the summary of the next book afresh (after every dialog), and a
  // word when the terminal is too small for the dialogs.
  void ShowSummary();
  void resetColors() override;
  // "DOS &Shell": the user's shell on the plain terminal, then back.
  void RunShell();
  void ShowContents();
  void ShowSearchHelp();
  void ShowHowToUseHelp();
  void ShowAbout();

  std::filesystem::path dir_;
  std::optional<finalcut::FColor> background_;
  finalcut::FMenuBar menuBar_{this};
  finalcut::FLabel summary_{this};
  bool ready_ = false;  // the constructor has made every control

  finalcut::FMenu file_{"&File", &menuBar_};
  finalcut::FMenuItem print_{"&Print...", &file_};
  finalcut::FMenuItem fileLine1_{&file_};
  finalcut::FMenuItem shell_{"DOS &Shell", &file_};
  finalcut::FMenuItem fileLine2_{&file_};
  finalcut::FMenuItem exit_{"E&xit", &file_};

  finalcut::FMenu option_{"&Option", &menuBar_};
  finalcut::FMenuItem setPaths_{"&Set Paths...", &option_};
  finalcut::FMenuItem general_{"&General Configuration...", &option_};
  finalcut::FMenuItem printing_{"&Printing Configuration...", &option_};
  finalcut::FMenuItem pageFormat_{"Page &Format...", &option_};
  finalcut::FMenuItem privacy_{"Pri&vacy...", &option_};

  finalcut::FMenu help_{"&Help", &menuBar_};
  finalcut::FMenuItem contents_{"&Contents", &help_};
  finalcut::FMenuItem search_{"&Search for Help on...", &help_};
  finalcut::FMenuItem howTo_{"&How to Use Help", &help_};
  finalcut::FMenuItem helpLine_{&help_};
  finalcut::FMenuItem about_{"&About KINDREX...", &help_};
};

}  // namespace kindrex::ui
