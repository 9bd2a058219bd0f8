// The dialogs of the windowed program. Each is created afresh, shown modally
// over `parent`, and works on the settings file in `dir`.
#pragma once
#include <filesystem>

namespace finalcut {
class FWidget;
}

namespace kindrex::ui {

// "&Print...": output selection, leading on to person selection.
void ShowOutputSelection(finalcut::FWidget* parent, const std::filesystem::path& dir);
// "&Set Paths...".
void ShowSetPaths(finalcut::FWidget* parent, const std::filesystem::path& dir);
// "&General Configuration...", "&Printing Configuration...", "Page &Format...".
void ShowGeneralConfiguration(finalcut::FWidget* parent, const std::filesystem::path& dir);
void ShowPrintingConfiguration(finalcut::FWidget* parent, const std::filesystem::path& dir);
void ShowPageFormat(finalcut::FWidget* parent, const std::filesystem::path& dir);
// "Pri&vacy...": what the book shows of the living.
void ShowPrivacy(finalcut::FWidget* parent, const std::filesystem::path& dir);

// Leaves the windows for the terminal, runs the user's editor ($VISUAL,
// $EDITOR, else editor or vi) on `file` and waits for it, then paints the
// windows again; false when no editor could be started.
bool EditInTerminal(finalcut::FWidget* windows, const std::filesystem::path& file);

// "&Generate Book" of person selection: runs the book with the status window
// (and the wait window during set-up), stoppable with its Stop button;
// returns when the user has closed the status window.
void RunBookWithStatus(finalcut::FWidget* parent, const std::filesystem::path& dir);

}  // namespace kindrex::ui
