// The person selection dialog, which the output selection dialog opens with
// "Select RIN".
#pragma once
#include <filesystem>

namespace finalcut {
class FWidget;
}

namespace kindrex::ui {

// Opens the database of the marked data folder and shows the dialog
// modally; without a database only the "NO DATA FILES." message is shown.
// "&Generate Book" saves [PersonSelection] and, for a record number that
// designates a person, closes the dialog and runs the book (RunBookWithStatus).
void ShowPersonSelection(finalcut::FWidget* parent, const std::filesystem::path& dir);

}  // namespace kindrex::ui
