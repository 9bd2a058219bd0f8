// The controls of the dialogs, on top of FINAL CUT's: a check box with a
// greyed third state, option buttons, text boxes and drop-down lists whose
// Enter key presses the dialog's default button, a frame drawn around
// controls of its dialog, and the modal form with its default (Enter) and
// cancel (Esc) buttons. Also the text conversions between the settings
// file's code page 437 bytes and the screen.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "common/error.h"
#include "ui/finalcut.h"

namespace kindrex::ui {

// Code page 437 bytes (settings, names) as screen text, and back; a
// character the code page lacks is saved as "?".
finalcut::FString ScreenText(std::string_view cp437);
std::string FileText(const finalcut::FString& text);
// UTF-8 text (messages, paths) as screen text; on a terminal that is not
// UTF-8, in plain ASCII letters.
finalcut::FString Utf8Text(std::string_view utf8);
// True when the terminal's character set (the locale's) is UTF-8.
bool TerminalIsUtf8();
// UTF-8 text as it stands, for a box whose text is edited and read back:
// nothing of it may be lost, whatever the terminal can show.
finalcut::FString EditableText(std::string_view utf8);

// A check box with the three states of the settings file: 0 clear, 1
// checked and 2 greyed (shown as [-]). A greyed box stays greyed until the
// user changes it; a click then checks it.
class CheckBox : public finalcut::FCheckBox {
 public:
  CheckBox(const finalcut::FString& caption, finalcut::FWidget* parent);
  int Value() const;
  void SetValue(int state);

 private:
  void draw() override;
  void onKeyPress(finalcut::FKeyEvent* event) override;
  bool greyed_ = false;
};

// An option button; Enter presses the default button.
class OptionButton : public finalcut::FRadioButton {
 public:
  OptionButton(const finalcut::FString& caption, finalcut::FWidget* parent, int number);
  int Number() const { return number_; }

 private:
  void onKeyPress(finalcut::FKeyEvent* event) override;
  int number_;
};

// A text box without shadow; Enter presses the default button. Entering
// the box puts the cursor after its text, so that typing adds to it; leaving
// it shows the text from its start again.
class TextBox : public finalcut::FLineEdit {
 public:
  explicit TextBox(finalcut::FWidget* parent);
  // The label to its left, ending just before the box, with its access key.
  void SetLabel(const finalcut::FString& caption);
  // The text, shown from its start.
  void SetFileText(std::string_view cp437) {
    setText(EditableText(Cp437ToUtf8(cp437)));
    setCursorPosition(1);  // FINAL CUT counts this position from 1
  }
  std::string GetFileText() const { return FileText(getText()); }

 protected:
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void onFocusIn(finalcut::FFocusEvent* event) override;
  void onFocusOut(finalcut::FFocusEvent* event) override;
};

// A list that drops down, driven by the keyboard: Alt+Down (or F4) opens
// it; in the open list the arrows move, Enter chooses, Esc closes it and
// keeps the entry chosen before, Alt+Up and Tab close it and keep the entry
// highlighted; the focus then is back on the box. While the list is closed,
// Enter and Esc belong to the dialog (its default and cancel buttons).
class DropDownBox : public finalcut::FComboBox {
 public:
  explicit DropDownBox(finalcut::FWidget* parent);
  bool IsOpen() const;
  void showDropDown() override;

 protected:
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void onKeyDown(finalcut::FKeyEvent* event) override;

 private:
  // Closes the open list; the entry chosen before it opened comes back
  // unless `keepHighlighted`.
  void CloseList(bool keepHighlighted);

  finalcut::FWidget* listWindow_ = nullptr;  // owned by the box, as its child
  finalcut::FListBox* list_ = nullptr;       // in the list window
  std::size_t entryWhenOpened_ = 0;          // counted from 1; 0 for none
  bool closedByKey_ = false;
};

// A drop-down list of fixed entries that may have no entry selected.
class DropList : public DropDownBox {
 public:
  DropList(const std::vector<std::string_view>& entries, finalcut::FWidget* parent);
  void Select(std::optional<std::size_t> entry);
  // The entry shown, if any.
  std::optional<std::size_t> Selected() const;

 private:
  std::vector<std::string_view> entries_;
};

// A frame with a title around controls that belong to the dialog itself:
// it draws only its border, greys its title when disabled, and its access
// key moves the focus to its first enabled control.
// Draws `title` over the top line of `widget`'s border, from its third
// column, between blanks, with the access key underlined.
void DrawTitle(finalcut::FWidget& widget, const finalcut::FString& title);

class Frame : public finalcut::FWidget {
 public:
  Frame(const finalcut::FString& title, finalcut::FWidget* parent);
  void SetMembers(std::vector<finalcut::FWidget*> members) { members_ = std::move(members); }
  // Enables or disables the frame with every control in it.
  void SetFrameEnabled(bool enabled);
  // The control that its access key moves the focus to, if any.
  finalcut::FWidget* FirstFocusable() const;

 private:
  void draw() override;
  void onAccel(finalcut::FAccelEvent* event) override;
  finalcut::FString title_;
  std::vector<finalcut::FWidget*> members_;
};

// Enables or disables an option group with its buttons.
void SetGroupEnabled(finalcut::FButtonGroup& group, bool enabled);
// Checks the button of `group` whose number is `number`, clearing the others.
void CheckOption(const std::vector<OptionButton*>& group, int number);

// A modal dialog centred on the screen, with a default button that Enter
// presses and Esc to cancel; created afresh for each opening. An access key
// that two or more controls share moves the focus on to the next of them at
// each press, without changing any.
class FormDialog : public finalcut::FDialog {
 public:
  FormDialog(const finalcut::FString& caption, finalcut::FSize size, finalcut::FWidget* parent);
  // Shows the dialog with the focus on its first control and waits until
  // it is closed.
  ResultCode Run();

 protected:
  // The buttons "Ok" (default) and "Cancel" on the bottom row, centred;
  // Ok calls `accept`, which closes the dialog when it returns true.
  // They are made after the other controls, so that they come last in the
  // tab order.
  void AddOkCancel(std::function<bool()> accept);
  void onKeyPress(finalcut::FKeyEvent* event) override;
  // Centres the dialog again when the terminal changes its size.
  void adjustSize() override;
  // When two or more enabled controls share the access key `key`, moves the
  // focus to the one after the control that has it (the first otherwise)
  // and returns true.
  bool MoveToSharedAccessKey(finalcut::FKey key);

 private:
  finalcut::FButton* ok_ = nullptr;  // owned by the dialog, as its children
  finalcut::FButton* cancel_ = nullptr;
  std::function<bool()> accept_;
};

// A message box with an OK button; the text is wrapped to fit the screen.
void ShowMessage(finalcut::FWidget* parent, std::string_view title, std::string_view text);

// Loads a dialog's model, telling the user when the settings file cannot be
// read; true when it was loaded.
template <typename Model>
bool LoadOrTell(finalcut::FWidget* parent, Model& model, const std::filesystem::path& dir) {
  try {
    model.Load(dir);
    return true;
  } catch (const KindrexError& error) {
    ShowMessage(parent, "KINDREX SETUP", error.what());
    return false;
  }
}
// A message box with OK and Cancel; true for OK.
bool AskOkCancel(finalcut::FWidget* parent, std::string_view title, std::string_view text);

}  // namespace kindrex::ui
