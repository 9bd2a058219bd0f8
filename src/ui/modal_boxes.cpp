// Boxes shown over an open dialog.
#include "ui/modal_boxes.h"

#include <algorithm>

#include "common/cp437.h"
#include "ui/finalcut.h"
#include "ui/widgets.h"

namespace kindrex::ui {
namespace {

using finalcut::FPoint;
using finalcut::FSize;

// An eight-row form dialog: the prompt spans the width less four columns, and the text box one
// column less than that.
class InputBox final : public FormDialog {
 public:
  InputBox(finalcut::FWidget* parent, std::string_view title, std::string_view prompt,
           std::size_t width)
      : FormDialog(Utf8Text(title), FSize{width, 8}, parent) {
    prompt_.setText(Utf8Text(prompt));
    prompt_.setGeometry(FPoint{2, 1}, FSize{width - 4, 1});
    input_.setGeometry(FPoint{2, 2}, FSize{width - 5, 1});
    // OK is accepted whatever was typed, since the check always returns true.
    AddOkCancel([] { return true; });
    input_.setFocus();
  }
  std::string Answer() const {
    // Each wchar_t is widened to a char32_t before being encoded as UTF-8.
    const std::wstring text = input_.getText().toWString();
    return EncodeUtf8(std::u32string(text.begin(), text.end()));
  }

 private:
  finalcut::FLabel prompt_{this};
  TextBox input_{this};
};

}  // namespace

std::optional<std::string> AskText(finalcut::FWidget* parent, std::string_view title,
                                   std::string_view prompt) {
  // The width is at least 40 columns, otherwise the prompt's code points plus 8. For example, a
  // 50-character prompt gives 58.
  const std::size_t width = std::max<std::size_t>(40, DecodeUtf8(prompt).size() + 8);
  InputBox box(parent, title, prompt, width);
  if (box.exec() != finalcut::FDialog::ResultCode::Accept) return std::nullopt;
  return box.Answer();
}

// Raising before activating puts the dialog on top before it takes the focus, and the redraw then
// repaints it there.
void BringBack(finalcut::FDialog& dialog) {
  dialog.raiseWindow();
  dialog.activateDialog();
  dialog.redraw();
}

}  // namespace kindrex::ui
