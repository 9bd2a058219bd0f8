// The output selection dialog ("&Print..."): where the book goes, notes,
// numbering, children and tag options, and the tag list; "Select RIN" saves
// the section and leads on to person selection.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/error.h"
#include "ui/dialogs.h"
#include "ui/finalcut.h"
#include "ui/modal_boxes.h"
#include "ui/model/output_selection_model.h"
#include "ui/person_selection.h"
#include "ui/widgets.h"

namespace kindrex::ui {
namespace {

namespace fs = std::filesystem;
using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FString;

// A file name is kept as typed (UTF-8), not in the code page.
std::string Utf8Of(const FString& text) {
  // Each wide character is widened to one char32_t code point, then encoded.
  const std::wstring wide = text.toWString();
  return EncodeUtf8(std::u32string(wide.begin(), wide.end()));
}

// The views point into `texts`, which must outlive them.
std::vector<std::string_view> Views(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

// The tag list: every tag on a row of its own with its mark, several rows
// at a time under the title "Sele&ct TAGS", whose access key moves the focus
// here. The arrows move, the space bar flips the mark of the highlighted
// tag; Enter and Esc belong to the dialog.
class TagList final : public finalcut::FListBox {
 public:
  TagList(const FString& title, finalcut::FWidget* parent)
      : finalcut::FListBox(parent), title_(title) {
    // Registers the letter after '&' in the title as this list's access key.
    finalcut::setHotkeyViaString(this, title_);
  }
  std::function<void()> onSpace;

  // Shows `entries` (code page text) with entry `selected` highlighted;
  // the same number of entries keeps the rows where they were.
  void Show(const std::vector<std::string>& entries, std::optional<std::size_t> selected) {
    // With the same count, items are retitled in place, so the scroll position and highlighted row
    // stay. Otherwise the list is rebuilt.
    if (entries.size() == getCount()) {
      for (std::size_t i = 0; i < entries.size(); ++i)
        getItem(i + 1).setText(ScreenText(entries[i]));
    } else {
      clear();
      for (const std::string& entry : entries) insert(ScreenText(entry));
    }
    // A missing or out-of-range selection leaves the highlight to the list.
    if (selected && *selected < entries.size()) setCurrentItem(*selected + 1);
    redraw();
  }
  // The highlighted entry, counted from 0.
  std::optional<std::size_t> Highlighted() const {
    // Item 0 means no item, as when the list is empty.
    if (currentItem() == 0) return std::nullopt;
    return currentItem() - 1;
  }

 private:
  // The border, then the title over its top line with the access key
  // underlined.
  void drawBorder() override {
    finalcut::drawListBorder(this, finalcut::FRect{FPoint{1, 1}, getSize()});
    DrawTitle(*this, title_);
  }
  void onAccel(finalcut::FAccelEvent* event) override {
    // A disabled list, such as when the tags frame is off, ignores its access key and leaves the
    // event unaccepted.
    if (!isEnabled()) return;
    finalcut::setWidgetFocus(this);
    redraw();
    event->accept();
  }
  void onKeyPress(finalcut::FKeyEvent* event) override {
    const FKey key = event->key();
    if (key == FKey::Space) {
      event->accept();
      if (onSpace) onSpace();
      return;
    }
    // These keys are left unaccepted, so the dialog handles them: Enter runs Select RIN.
    if (finalcut::isEscapeKey(key) || finalcut::isEnterKey(key)) return;
    finalcut::FListBox::onKeyPress(event);
  }

  FString title_;
};

class OutputSelectionDialog final : public FormDialog {
 public:
  // model_ is a copy of `loaded`, and only Save writes it out, so Cancel discards every edit.
  // ShowModel runs before Connect, so no handler sees the initial filling.
  OutputSelectionDialog(finalcut::FWidget* parent, fs::path dir, const OutputSelectionModel& loaded)
      : FormDialog("KINDREX OutPut Selection", FSize{80, 22}, parent),
        dir_(std::move(dir)),
        model_(loaded) {
    Layout();
    ShowModel();
    Connect();
    (model_.location() == LocationOption::kFile ? file_ : printer_).setFocus();
  }
  // True when "Select RIN" saved the section: person selection comes next.
  bool selectRin() const { return selectRin_; }

 private:
  void Layout();
  void ShowModel();
  void Connect();
  void ApplyEnabling();
  void ShowFormatLine();
  void AddTag();
  void SelectRin();
  void onKeyPress(finalcut::FKeyEvent* event) override;

  // The folder passed to Save and AddTag.
  fs::path dir_;
  OutputSelectionModel model_;
  bool selectRin_ = false;

  // Frames first (they draw only their borders), then the controls in tab order.
  Frame locationFrame_{"Location", this};
  Frame numberingFrame_{"&Numbering", this};
  Frame childrenFrame_{"Children Printed", this};
  Frame tagsFrame_{"TAGS", this};
  Frame otherFrame_{"Other Options", this};
  // Each option button carries its enum value as its number. CheckOption and the toggled handlers
  // map buttons to model values through it.
  OptionButton file_{"&File", this, static_cast<int>(LocationOption::kFile)};
  TextBox fileName_{this};
  OptionButton printer_{"&Printer", this, static_cast<int>(LocationOption::kPrinter)};
  DropList portList_{Views(OutputSelectionModel::PortNames()), this};
  // A real button group: the four notes buttons are its children, so their positions are relative
  // to it.
  finalcut::FButtonGroup notes_{"Notes", this};
  OptionButton none_{"N&one", &notes_, static_cast<int>(NotesOption::kNone)};
  OptionButton both_{"&Both", &notes_, static_cast<int>(NotesOption::kBoth)};
  OptionButton internal_{"&Internal", &notes_, static_cast<int>(NotesOption::kInternal)};
  OptionButton external_{"&External", &notes_, static_cast<int>(NotesOption::kExternal)};
  finalcut::FLabel formatLine_{this};
  DropList numberingList_{Views(OutputSelectionModel::NumberingNames()), this};
  CheckBox condensed_{"&Condensed", this};
  CheckBox indented_{"&Indented", this};
  OptionButton removeDescription_{"Remo&ve TAG Description", this,
                                  static_cast<int>(TagSettingOption::kRemoveDescription)};
  OptionButton removeMark_{"Remove &! from TAG", this,
                           static_cast<int>(TagSettingOption::kRemoveMark)};
  OptionButton leaveAll_{"&Leave all TAG Info", this,
                         static_cast<int>(TagSettingOption::kLeaveAll)};
  CheckBox returnAfterTag_{"&Return After Each TAG", this};
  CheckBox blankLines_{"Blank Lines Bet&ween Notes", this};
  CheckBox withMark_{"Print TAGS with &!", this};
  CheckBox withoutMark_{"Print TAGS without &!", this};
  TagList tagList_{"Sele&ct TAGS", this};
  finalcut::FButton addTag_{"&Add TAG", this};
  finalcut::FButton selectAll_{"&Select All TAGS", this};
  finalcut::FButton deselectAll_{"&DeSelect All TAGS", this};
  CheckBox generations_{"Number of &Generations", this};
  TextBox generationLimit_{this};
  CheckBox pageBreak_{"&Page Break after Each Generation", this};
  CheckBox bothSides_{"&Print on Both Sides of the Paper", this};
  CheckBox endOfLine_{"&End of Line Individuals", this};
  CheckBox controlCodes_{"Incl&ude Print Control Codes ", this};
  finalcut::FButton selectRinButton_{"Select RIN", this};
  finalcut::FButton cancel_{"Cancel", this};
  bool showing_ = false;  // the controls are being filled: no click handlers
};

// Places a check box or option button at `pos`, as wide as its caption.
void Place(finalcut::FToggleButton& button, FPoint pos) {
  // The width adds 3 columns for the mark and a space to the caption's length, counting its '&'.
  // "&File" is 5 characters, so the button is 8 wide.
  button.setGeometry(pos, FSize{button.getText().getLength() + 3, 1});
}

void OutputSelectionDialog::Layout() {
  // Top left: where the book goes.
  locationFrame_.setGeometry(FPoint{1, 1}, FSize{30, 4});
  Place(file_, FPoint{2, 2});
  Place(printer_, FPoint{2, 3});
  fileName_.setGeometry(FPoint{14, 2}, FSize{16, 1});
  portList_.setGeometry(FPoint{14, 3}, FSize{9, 1});
  // Top middle and right: notes, children.
  notes_.setGeometry(FPoint{31, 1}, FSize{27, 4});
  // Coordinates inside the notes_ group, not the dialog.
  Place(none_, FPoint{1, 1});
  Place(both_, FPoint{14, 1});
  Place(internal_, FPoint{1, 2});
  Place(external_, FPoint{14, 2});
  childrenFrame_.setGeometry(FPoint{58, 1}, FSize{21, 4});
  Place(condensed_, FPoint{59, 2});
  Place(indented_, FPoint{59, 3});
  // Middle: numbering, the other options, the two buttons.
  numberingFrame_.setGeometry(FPoint{1, 5}, FSize{31, 3});
  numberingList_.setGeometry(FPoint{2, 6}, FSize{29, 1});
  otherFrame_.setGeometry(FPoint{33, 5}, FSize{46, 7});
  Place(generations_, FPoint{34, 6});
  generationLimit_.setGeometry(FPoint{61, 6}, FSize{8, 1});
  Place(pageBreak_, FPoint{34, 7});
  Place(bothSides_, FPoint{34, 8});
  Place(endOfLine_, FPoint{34, 9});
  Place(controlCodes_, FPoint{34, 10});
  formatLine_.setGeometry(FPoint{2, 8}, FSize{30, 1});
  selectRinButton_.setGeometry(FPoint{3, 9}, FSize{12, 1});
  cancel_.setGeometry(FPoint{19, 9}, FSize{10, 1});
  // Bottom: the tags.
  tagsFrame_.setGeometry(FPoint{1, 12}, FSize{78, 8});
  Place(removeDescription_, FPoint{2, 13});
  Place(removeMark_, FPoint{2, 14});
  Place(leaveAll_, FPoint{2, 15});
  Place(returnAfterTag_, FPoint{29, 13});
  Place(blankLines_, FPoint{29, 14});
  Place(withMark_, FPoint{29, 15});
  Place(withoutMark_, FPoint{29, 16});
  // Several tags at a time, each with its whole name and its mark.
  tagList_.setGeometry(FPoint{58, 13}, FSize{20, 6});
  addTag_.setGeometry(FPoint{2, 17}, FSize{11, 1});
  selectAll_.setGeometry(FPoint{15, 17}, FSize{18, 1});
  deselectAll_.setGeometry(FPoint{35, 17}, FSize{20, 1});

  // Each frame learns its member controls. SetFrameEnabled on tagsFrame_ in ApplyEnabling enables
  // or disables them together.
  numberingFrame_.SetMembers({&numberingList_});
  childrenFrame_.SetMembers({&condensed_, &indented_});
  otherFrame_.SetMembers(
      {&generations_, &generationLimit_, &pageBreak_, &bothSides_, &endOfLine_, &controlCodes_});
  tagsFrame_.SetMembers({&removeDescription_, &removeMark_, &leaveAll_, &returnAfterTag_,
                         &blankLines_, &withMark_, &withoutMark_, &tagList_, &addTag_, &selectAll_,
                         &deselectAll_});
}

void OutputSelectionDialog::ShowModel() {
  // While showing_ is set, every toggled and changed handler returns early, so filling the
  // controls writes nothing back into the model.
  showing_ = true;
  // Checks the button whose number equals the model's value.
  CheckOption({&file_, &printer_}, static_cast<int>(model_.location()));
  fileName_.setText(EditableText(model_.reportFileName));
  portList_.Select(model_.portIndex);
  CheckOption({&none_, &both_, &internal_, &external_}, static_cast<int>(model_.notes()));
  numberingList_.Select(model_.numberingIndex);
  condensed_.SetValue(model_.childCondensed);
  indented_.SetValue(model_.childIndented);
  CheckOption({&removeDescription_, &removeMark_, &leaveAll_},
              static_cast<int>(model_.tagSetting()));
  returnAfterTag_.SetValue(model_.returnAfterEachTag);
  blankLines_.SetValue(model_.blankLineBetweenNotes);
  withMark_.SetValue(model_.tagWithMark);
  withoutMark_.SetValue(model_.tagWithoutMark);
  // The list shows each tag with its mark, with the model's selected tag highlighted.
  tagList_.Show(model_.tagEntries(), model_.selectedTag());
  generations_.SetValue(model_.numberOfGenerations());
  generationLimit_.SetFileText(model_.generationLimit);
  pageBreak_.SetValue(model_.pageBreakAfterEachGeneration);
  bothSides_.SetValue(model_.printOnBothSides);
  endOfLine_.SetValue(model_.endOfLineIndividuals);
  controlCodes_.SetValue(model_.includePrintControlCodes);
  // Enabling comes after the values, since it depends on model state such as the location and the
  // generations box.
  ApplyEnabling();
  showing_ = false;
}

void OutputSelectionDialog::Connect() {
  // An option selected by the user clears the others of its group (the
  // buttons of a frame without a button group of their own), goes to the
  // model, then the enabling rules.
  const auto onSelect = [this](const std::vector<OptionButton*>& group,
                               std::function<void(int)> chosen) {
    for (OptionButton* button : group) {
      button->addCallback("toggled", [this, button, group, chosen] {
        // Ignores the toggle of a button being unchecked, and every toggle made while controls are
        // filled, so each click acts once.
        if (showing_ || !button->isChecked()) return;
        // showing_ guards CheckOption's unchecking of siblings, so their handlers return at once
        // instead of re-entering.
        showing_ = true;
        CheckOption(group, button->Number());
        showing_ = false;
        // The model hears of the choice only once the group shows one checked button.
        chosen(button->Number());
        ApplyEnabling();
      });
    }
  };
  onSelect({&file_, &printer_},
           [this](int n) { model_.ClickLocation(static_cast<LocationOption>(n)); });
  onSelect({&none_, &both_, &internal_, &external_},
           [this](int n) { model_.ClickNotes(static_cast<NotesOption>(n)); });
  onSelect({&removeDescription_, &removeMark_, &leaveAll_},
           [this](int n) { model_.SetTagSetting(static_cast<TagSettingOption>(n)); });
  // Handled apart from the plain boxes because it changes enabling, such as the generation limit
  // box.
  generations_.addCallback("toggled", [this] {
    if (showing_) return;
    model_.SetNumberOfGenerations(generations_.Value());
    ApplyEnabling();
  });
  // Each plain check box writes straight into one int field of the model, with no enabling change.
  const std::pair<CheckBox*, int*> boxes[] = {{&condensed_, &model_.childCondensed},
                                              {&indented_, &model_.childIndented},
                                              {&returnAfterTag_, &model_.returnAfterEachTag},
                                              {&blankLines_, &model_.blankLineBetweenNotes},
                                              {&withMark_, &model_.tagWithMark},
                                              {&withoutMark_, &model_.tagWithoutMark},
                                              {&pageBreak_, &model_.pageBreakAfterEachGeneration},
                                              {&bothSides_, &model_.printOnBothSides},
                                              {&endOfLine_, &model_.endOfLineIndividuals},
                                              {&controlCodes_, &model_.includePrintControlCodes}};
  for (const auto& [box, value] : boxes) {
    // The bindings are copied into init-captures because structured bindings cannot be captured
    // directly before C++20.
    box->addCallback("toggled", [this, box = box, value = value] {
      if (!showing_) *value = box->Value();
    });
  }

  tagList_.addCallback("row-changed", [this] {
    // Highlighted is empty for an empty list, and then no tag is selected.
    if (!showing_ && tagList_.Highlighted()) model_.SelectTag(*tagList_.Highlighted());
  });
  // Space flips the mark in the model, then redraws. The count is unchanged, so the rows stay in
  // place.
  tagList_.onSpace = [this] {
    model_.ToggleSelectedTag();
    tagList_.Show(model_.tagEntries(), model_.selectedTag());
  };
  addTag_.addCallback("clicked", [this] { AddTag(); });
  selectAll_.addCallback("clicked", [this] {
    model_.SelectAllTags();
    tagList_.Show(model_.tagEntries(), model_.selectedTag());
  });
  deselectAll_.addCallback("clicked", [this] {
    model_.DeselectAllTags();
    tagList_.Show(model_.tagEntries(), model_.selectedTag());
  });
  // The model follows each keystroke so that the format line, which the model builds, stays
  // current.
  fileName_.addCallback("changed", [this] {
    if (showing_) return;
    model_.reportFileName = Utf8Of(fileName_.getText());
    ShowFormatLine();
  });
  selectRinButton_.addCallback("clicked", [this] { SelectRin(); });
  // Rejecting leaves the model unsaved.
  cancel_.addCallback("clicked", [this] { done(ResultCode::Reject); });
}

void OutputSelectionDialog::ApplyEnabling() {
  // The model alone decides which controls are enabled; this only applies its answer.
  const OutputSelectionModel::Enabling& e = model_.enabling();
  fileName_.setEnable(e.reportFileName);
  controlCodes_.setEnable(e.includePrintControlCodes);
  bothSides_.setEnable(e.printOnBothSides);
  portList_.setEnable(e.portList);
  generationLimit_.setEnable(e.generationLimit);
  tagsFrame_.SetFrameEnabled(e.tagsFrame);
  ShowFormatLine();
  redraw();
}

void OutputSelectionDialog::ShowFormatLine() {
  formatLine_.setText(FString{model_.FormatLine()});
  formatLine_.redraw();
}

void OutputSelectionDialog::AddTag() {
  // AskText gives nothing on cancel. BringBack restores this dialog after each modal box.
  const std::optional<std::string> answer = AskText(this, "NEW TAG", "Please enter New TAG:");
  BringBack(*this);
  if (!answer) return;
  try {
    // The typed tag is converted to the code page first. A duplicate only shows a message, and a
    // KindrexError shows its text.
    const AddTagResult result = model_.AddTag(dir_, Utf8ToCp437(*answer));
    if (result.kind == AddTagResult::Kind::kDuplicate) {
      ShowMessage(this, "", OutputSelectionModel::kDuplicateTagMessage);
      BringBack(*this);
    }
  } catch (const KindrexError& error) {
    ShowMessage(this, "TAG NOT ADDED", error.what());
    BringBack(*this);
  }
  // Runs after success, a duplicate and a failure alike, so the list matches the model.
  tagList_.Show(model_.tagEntries(), model_.selectedTag());
}

void OutputSelectionDialog::SelectRin() {
  // These four controls are read only here. The port, numbering and limit have no handlers, and
  // the file name is read again in case it changed with no callback.
  model_.reportFileName = Utf8Of(fileName_.getText());
  model_.portIndex = portList_.Selected();
  model_.numberingIndex = numberingList_.Selected();
  model_.generationLimit = generationLimit_.GetFileText();
  try {
    model_.Save(dir_);
  } catch (const KindrexError& error) {
    ShowMessage(this, "SETTINGS NOT SAVED", error.what());
    BringBack(*this);
    // On a failed save the dialog stays open and selectRin_ stays false.
    return;
  }
  selectRin_ = true;
  done(ResultCode::Accept);
}

void OutputSelectionDialog::onKeyPress(finalcut::FKeyEvent* event) {
  // "Select RIN" is the default button.
  if (finalcut::isEnterKey(event->key())) {
    event->accept();
    SelectRin();
    return;
  }
  FormDialog::onKeyPress(event);
}

}  // namespace

void ShowOutputSelection(finalcut::FWidget* parent, const fs::path& dir) {
  OutputSelectionModel model;
  // On a failed load the dialog is not shown.
  if (!LoadOrTell(parent, model, dir)) return;
  // The numbering problem is shown before the dialog opens.
  if (model.numberingProblem()) ShowMessage(parent, "NUMBERING", *model.numberingProblem());
  bool selectRin = false;
  {
    OutputSelectionDialog dialog(parent, dir, model);
    dialog.exec();
    selectRin = dialog.selectRin();
  }
  if (selectRin) ShowPersonSelection(parent, dir);
}

}  // namespace kindrex::ui
