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

// "&Generate Book" of person selection: runs the book with the status window
// (and the wait window during set-up), stoppable with its Stop button;
// returns when the user has closed the status window.
void RunBookWithStatus(finalcut::FWidget* parent, const std::filesystem::path& dir);

}  // namespace kindrex::ui
