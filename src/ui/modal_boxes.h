// Boxes shown over an open dialog: an input box, and the step that brings the
// dialog back after any box over it has closed.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ui/finalcut.h"

namespace kindrex::ui {

// An input box: the prompt above a text box, OK and Cancel, shown modally
// with an empty text box. Returns the text typed, as UTF-8, or nothing when
// the box was cancelled (Cancel or Esc).
std::optional<std::string> AskText(finalcut::FWidget* parent, std::string_view title,
                                   std::string_view prompt);

// Raises and activates `dialog` again and redraws it. After a second box has
// closed over a modal dialog, FINAL CUT may switch to the window below it,
// leaving the dialog waiting behind the main window; every box shown over
// one of our dialogs is followed by this.
void BringBack(finalcut::FDialog& dialog);

}  // namespace kindrex::ui
