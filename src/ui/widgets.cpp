// The dialogs' controls on top of FINAL CUT's, and the message boxes.
#include "ui/widgets.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "common/cp437.h"
#include "common/text.h"
#include "common/transliteration.h"
#include "ui/model/message_text.h"

namespace kindrex::ui {

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FString;

bool TerminalIsUtf8() {
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

FString EditableText(std::string_view utf8) {
  const std::u32string decoded = DecodeUtf8(utf8);
  return FString(std::wstring(decoded.begin(), decoded.end()));
}

FString Utf8Text(std::string_view utf8) {
  return EditableText(TerminalIsUtf8() ? std::string(utf8) : PlainAscii(utf8));
}

FString ScreenText(std::string_view cp437) { return Utf8Text(Cp437ToUtf8(cp437)); }

std::string FileText(const FString& text) {
  const std::wstring wide = text.toWString();
  return Utf8ToCp437(EncodeUtf8(std::u32string(wide.begin(), wide.end())));
}

namespace {

// FINAL CUT gives a letter or digit access key both with and without Alt,
// but other characters ("Include Birth &/ Deaths") only without; this adds
// Alt.
void AddAltAccessKey(finalcut::FWidget& widget, const FString& caption) {
  const FKey key = finalcut::getHotkey(caption);
  const auto code = static_cast<std::uint32_t>(key);
  if (key == FKey::None || code > 0x7f || std::isalnum(static_cast<int>(code))) return;
  widget.addAccelerator(static_cast<FKey>(static_cast<std::uint32_t>(FKey::Meta_offset) + code));
}

}  // namespace

// CheckBox

CheckBox::CheckBox(const FString& caption, finalcut::FWidget* parent)
    : finalcut::FCheckBox(caption, parent) {
  AddAltAccessKey(*this, caption);
  // Any change by the user leaves the greyed state.
  addCallback("toggled", [this] { greyed_ = false; });
}

int CheckBox::Value() const { return greyed_ ? 2 : isChecked() ? 1 : 0; }

void CheckBox::SetValue(int state) {
  greyed_ = state == 2;
  setChecked(state == 1);
  redraw();
}

void CheckBox::draw() {
  if (!isVisible()) return;
  print() << FPoint{1, 1};
  setColor();
  print('[');
  if (greyed_) {
    print('-');
  } else if (isChecked()) {
    print(finalcut::UniChar::Times);
  } else {
    print(' ');
  }
  print(']');
  drawLabel();
  finalcut::FToggleButton::draw();
}

void CheckBox::onKeyPress(finalcut::FKeyEvent* event) {
  if (finalcut::isEnterKey(event->key())) return;  // on to the dialog
  finalcut::FCheckBox::onKeyPress(event);
}

// OptionButton

OptionButton::OptionButton(const FString& caption, finalcut::FWidget* parent, int number)
    : finalcut::FRadioButton(caption, parent), number_(number) {
  AddAltAccessKey(*this, caption);
}

void OptionButton::onKeyPress(finalcut::FKeyEvent* event) {
  if (finalcut::isEnterKey(event->key())) return;
  finalcut::FRadioButton::onKeyPress(event);
}

void CheckOption(const std::vector<OptionButton*>& group, int number) {
  for (OptionButton* button : group) {
    button->setChecked(button->Number() == number);
    button->redraw();
  }
}

void SetGroupEnabled(finalcut::FButtonGroup& group, bool enabled) {
  group.setEnable(enabled);
  for (std::size_t i = 1; i <= group.getCount(); ++i) {
    if (finalcut::FToggleButton* button = group.getButton(static_cast<int>(i))) {
      button->setEnable(enabled);
    }
  }
  group.redraw();
}

// TextBox

TextBox::TextBox(finalcut::FWidget* parent) : finalcut::FLineEdit(parent) { unsetShadow(); }

void TextBox::SetLabel(const FString& caption) {
  setLabelText(caption);
  setLabelOrientation(LabelOrientation::Left);
}

void TextBox::onKeyPress(finalcut::FKeyEvent* event) {
  if (finalcut::isEnterKey(event->key())) return;
  finalcut::FLineEdit::onKeyPress(event);
}

void TextBox::onFocusIn(finalcut::FFocusEvent* event) {
  finalcut::FLineEdit::onFocusIn(event);
  setCursorPosition(getText().getLength() + 1);
  redraw();
}

void TextBox::onFocusOut(finalcut::FFocusEvent* event) {
  finalcut::FLineEdit::onFocusOut(event);
  setCursorPosition(1);
  redraw();
}

// DropDownBox

DropDownBox::DropDownBox(finalcut::FWidget* parent) : finalcut::FComboBox(parent) {
  unsetShadow();
  setEditable(false);
  // While a modal dialog is up, FINAL CUT passes keys and clicks only to
  // modal windows and menus; the list that drops down is a window of its
  // own, so it is marked as a menu, or it could never be used or closed.
  // Keys that the open list leaves go on to this box.
  for (finalcut::FObject* child : getChildren()) {
    if (child->isWidget() && child->getClassName() == "FDropDownListBox") {
      listWindow_ = static_cast<finalcut::FWidget*>(child);
      listWindow_->setFlags().menu_widget = true;
      for (finalcut::FObject* inner : listWindow_->getChildren()) {
        if (inner->isWidget() && inner->getClassName() == "FListBox") {
          list_ = static_cast<finalcut::FListBox*>(inner);
        }
      }
    }
  }
}

bool DropDownBox::IsOpen() const { return listWindow_ && listWindow_->isShown(); }

void DropDownBox::showDropDown() {
  entryWhenOpened_ = list_ && !getText().isEmpty() ? list_->currentItem() : 0;
  finalcut::FComboBox::showDropDown();
}

void DropDownBox::CloseList(bool keepHighlighted) {
  hideDropDown();
  if (!keepHighlighted && list_ && list_->currentItem() != entryWhenOpened_) {
    if (entryWhenOpened_ == 0) {
      clearText();
    } else {
      setCurrentItem(entryWhenOpened_);
    }
  }
  setFocus();
  redraw();
}

void DropDownBox::onKeyDown(finalcut::FKeyEvent* event) {
  // Tab and Shift+Tab would move the focus inside the open list, before its
  // key press could reach this box; so they close the list here. (A lone Esc
  // comes as a key press only.)
  if (!IsOpen()) return;
  const FKey key = event->key();
  if (key != FKey::Tab && key != FKey::Back_tab) return;
  CloseList(true);
  closedByKey_ = true;  // the key press that follows has done its work
  event->accept();
}

void DropDownBox::onKeyPress(finalcut::FKeyEvent* event) {
  const FKey key = event->key();
  if (closedByKey_) {
    closedByKey_ = false;
    event->accept();
    return;
  }
  if (IsOpen()) {
    if (finalcut::isEscapeKey(key) || key == FKey::Meta_up || key == FKey::Ctrl_up) {
      CloseList(!finalcut::isEscapeKey(key));
      event->accept();
      return;
    }
    if (finalcut::isEnterKey(key)) {  // the list has chosen
      event->accept();
      return;
    }
  }
  // Esc and Enter belong to the dialog: Cancel and the default button.
  if (finalcut::isEscapeKey(key) || finalcut::isEnterKey(key)) return;
  finalcut::FComboBox::onKeyPress(event);
}

// DropList

DropList::DropList(const std::vector<std::string_view>& entries, finalcut::FWidget* parent)
    : DropDownBox(parent), entries_(entries) {
  for (std::string_view entry : entries_) insert(ScreenText(entry));
}

void DropList::Select(std::optional<std::size_t> entry) {
  if (entry && *entry < entries_.size()) {
    setCurrentItem(*entry + 1);
    // The list keeps its current entry when it is the same, so the shown text
    // is set as well.
    setText(ScreenText(entries_[*entry]));
  } else {
    clearText();
  }
}

std::optional<std::size_t> DropList::Selected() const {
  const std::string text = FileText(getText());
  const auto found = std::find(entries_.begin(), entries_.end(), text);
  if (found == entries_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - entries_.begin());
}

// Frame

Frame::Frame(const FString& title, finalcut::FWidget* parent)
    : finalcut::FWidget(parent), title_(title) {
  unsetFocusable();
  finalcut::setHotkeyViaString(this, title_);
}

void Frame::SetFrameEnabled(bool enabled) {
  setEnable(enabled);
  for (finalcut::FWidget* member : members_) {
    member->setEnable(enabled);
    member->redraw();
  }
  redraw();
}

void Frame::draw() {
  const auto& theme = getColorTheme();
  setColor(theme->label_fg, getParentWidget()->getBackgroundColor());
  finalcut::drawBorder(this, finalcut::FRect{FPoint{1, 1}, getSize()});
  if (title_.isEmpty()) return;

  DrawTitle(*this, title_);
}

void DrawTitle(finalcut::FWidget& widget, const FString& title) {
  const auto& theme = finalcut::FWidget::getColorTheme();
  FString text;
  const std::size_t hotkey = finalcut::getHotkeyPos(title, text);
  const finalcut::FColor background = widget.getParentWidget()->getBackgroundColor();
  widget.print() << FPoint{2, 1};
  widget.setColor(widget.isEnabled() ? theme->label_fg : theme->label_inactive_fg, background);
  widget.print(' ');
  for (std::size_t i = 0; i < text.getLength(); ++i) {
    if (i == hotkey && widget.isEnabled()) {
      widget.setColor(theme->label_hotkey_fg, background);
      widget.setUnderline();
      widget.print(text[i]);
      widget.unsetUnderline();
      widget.setColor(theme->label_fg, background);
    } else {
      widget.print(text[i]);
    }
  }
  widget.print(' ');
}

finalcut::FWidget* Frame::FirstFocusable() const {
  for (finalcut::FWidget* member : members_) {
    if (member->isEnabled() && member->acceptFocus()) return member;
  }
  return nullptr;
}

void Frame::onAccel(finalcut::FAccelEvent* event) {
  if (finalcut::FWidget* member = FirstFocusable()) {
    finalcut::setWidgetFocus(member);
    event->accept();
  }
}

// FormDialog

namespace {

// The top left corner of a window of `size` centred in the area below the
// menu bar (the area that window positions count from).
FPoint CentredPosition(const finalcut::FWidget& window, FSize size) {
  const auto width = static_cast<int>(window.getDesktopWidth());
  const auto height = static_cast<int>(window.getDesktopHeight()) - 1;
  return FPoint{std::max(1, 1 + (width - static_cast<int>(size.getWidth())) / 2),
                std::max(1, 1 + (height - static_cast<int>(size.getHeight())) / 2)};
}

}  // namespace

FormDialog::FormDialog(const FString& caption, FSize size, finalcut::FWidget* parent)
    : finalcut::FDialog(parent) {
  setText(caption);
  setModal();
  setShadow();
  setGeometry(CentredPosition(*this, size), size, false);
}

void FormDialog::adjustSize() {
  setPos(CentredPosition(*this, getSize()), false);
  finalcut::FDialog::adjustSize();
}

FormDialog::ResultCode FormDialog::Run() {
  focusFirstChild();
  return exec();
}

void FormDialog::AddOkCancel(std::function<bool()> accept) {
  accept_ = std::move(accept);
  ok_ = new finalcut::FButton("Ok", this);
  cancel_ = new finalcut::FButton("Cancel", this);
  const int row = static_cast<int>(getClientHeight()) - 1;
  const int middle = static_cast<int>(getClientWidth()) / 2;
  ok_->setGeometry(FPoint{middle - 12, row}, FSize{10, 1});
  cancel_->setGeometry(FPoint{middle + 3, row}, FSize{10, 1});
  ok_->addCallback("clicked", [this] {
    if (accept_ && accept_()) done(ResultCode::Accept);
  });
  cancel_->addCallback("clicked", [this] { done(ResultCode::Reject); });
}

namespace {

// The control that an access key's owner moves the focus to: a label's
// control, a frame's first control, or the owner itself.
finalcut::FWidget* FocusTarget(finalcut::FWidget* owner) {
  if (auto* frame = dynamic_cast<Frame*>(owner)) return frame->FirstFocusable();
  if (auto* label = dynamic_cast<finalcut::FLabel*>(owner)) return label->getAccelWidget();
  return owner;
}

bool HoldsFocus(const finalcut::FWidget* target) {
  for (const finalcut::FWidget* widget = finalcut::FWidget::getFocusWidget(); widget;
       widget = widget->getParentWidget()) {
    if (widget == target) return true;
  }
  return false;
}

}  // namespace

bool FormDialog::MoveToSharedAccessKey(FKey key) {
  std::vector<finalcut::FWidget*> targets;
  for (const auto& accelerator : getAcceleratorList()) {
    if (accelerator.key != key) continue;
    finalcut::FWidget* target = FocusTarget(accelerator.object);
    if (target && target->isEnabled() && target->isShown() && target->acceptFocus() &&
        std::find(targets.begin(), targets.end(), target) == targets.end()) {
      targets.push_back(target);
    }
  }
  if (targets.size() < 2) return false;
  std::size_t next = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (HoldsFocus(targets[i])) next = (i + 1) % targets.size();
  }
  finalcut::setWidgetFocus(targets[next]);
  redraw();
  return true;
}

void FormDialog::onKeyPress(finalcut::FKeyEvent* event) {
  const FKey key = event->key();
  if (ok_ && finalcut::isEnterKey(key)) {
    event->accept();
    ok_->emitCallback("clicked");
    return;
  }
  if (MoveToSharedAccessKey(key)) {
    event->accept();
    return;
  }
  // FINAL CUT takes Alt+1 to Alt+9 to switch windows; in a form they are
  // the access keys of its controls ("&1 Column", "&2 Columns").
  if (key >= FKey::Meta_1 && key <= FKey::Meta_9) {
    for (const auto& accelerator : getAcceleratorList()) {
      if (accelerator.key != key || !accelerator.object->isEnabled()) continue;
      finalcut::FAccelEvent accelEvent(finalcut::Event::Accelerator, getFocusWidget());
      finalcut::FApplication::sendEvent(accelerator.object, &accelEvent);
      event->accept();
      return;
    }
  }
  finalcut::FDialog::onKeyPress(event);
}

// Message boxes

namespace {

finalcut::FMessageBox::ButtonType MessageBox(finalcut::FWidget* parent, std::string_view title,
                                             std::string_view text, bool withCancel) {
  using Button = finalcut::FMessageBox::ButtonType;
  // Lines of at most 72 characters read well, and the box fits the screen.
  const std::size_t screenWidth = parent ? parent->getDesktopWidth() : 80;
  const std::size_t width = std::min<std::size_t>(72, std::max<std::size_t>(screenWidth, 30) - 10);
  // Messages quote file names and lines of files: their control bytes are
  // shown escaped, never sent to the terminal.
  finalcut::FMessageBox box(Utf8Text(EscapeForTerminal(title)),
                            Utf8Text(WrapText(EscapeForTerminal(text), width)), Button::Ok,
                            withCancel ? Button::Cancel : Button::Reject, Button::Reject, parent);
  return box.exec();
}

}  // namespace

void ShowMessage(finalcut::FWidget* parent, std::string_view title, std::string_view text) {
  MessageBox(parent, title, text, false);
}

bool AskOkCancel(finalcut::FWidget* parent, std::string_view title, std::string_view text) {
  return MessageBox(parent, title, text, true) == finalcut::FMessageBox::ButtonType::Ok;
}

}  // namespace kindrex::ui
