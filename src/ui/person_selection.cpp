// The person selection dialog: the record number of the book's first person
// with a live display of who that is, the two person options, "&Generate
// Book", and the search by name that finds the record number.
#include "ui/person_selection.h"

#include <functional>
#include <string>
#include <vector>

#include "common/error.h"
#include "database/person_finder.h"
#include "ui/dialogs.h"
#include "ui/finalcut.h"
#include "ui/modal_boxes.h"
#include "ui/model/person_selection_model.h"
#include "ui/widgets.h"

namespace kindrex::ui {
namespace {

namespace fs = std::filesystem;
using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;

// The record number box: Enter moves the focus on instead of being typed.
class RecordNumberBox final : public finalcut::FLineEdit {
 public:
  explicit RecordNumberBox(finalcut::FWidget* parent) : finalcut::FLineEdit(parent) {
    unsetShadow();
  }
  std::function<void()> onEnter;

 private:
  void onKeyPress(finalcut::FKeyEvent* event) override {
    // Enter is accepted, so the line edit never handles it. onEnter, set in Connect, moves the
    // focus to Generate Book.
    if (finalcut::isEnterKey(event->key())) {
      event->accept();
      if (onEnter) onEnter();
      return;
    }
    finalcut::FLineEdit::onKeyPress(event);
  }
};

// A display field: a text box that shows a value from its start (a name
// longer than the box keeps its first letters) and takes no focus.
class DisplayBox final : public finalcut::FLineEdit {
 public:
  explicit DisplayBox(finalcut::FWidget* parent) : finalcut::FLineEdit(parent) {
    unsetShadow();
    // Read-only and unfocusable, so Tab skips these boxes.
    setReadOnly(true);
    unsetFocusable();
  }
  void Show(std::string_view cp437) {
    // A read-only box keeps its cursor where it was; so the box is writable
    // while the text and the cursor are set.
    setReadOnly(false);
    setText(ScreenText(cp437));
    setCursorPosition(1);  // FINAL CUT counts this position from 1
    setReadOnly(true);
  }
};

// "Find by &Name...": the persons whose names hold the words typed, listed
// as the user types; the chosen one's record number is the answer.
class FindPersonDialog final : public FormDialog {
 public:
  FindPersonDialog(finalcut::FWidget* parent, const PersonSelectionModel& model)
      : FormDialog("Find Person by Name", FSize{74, 18}, parent), model_(model) {
    name_.unsetShadow();
    name_.setLabelText("&Name:");
    name_.setLabelOrientation(finalcut::FLineEdit::LabelOrientation::Left);
    name_.setGeometry(FPoint{9, 2}, FSize{40, 1});
    matches_.setGeometry(FPoint{2, 4}, FSize{70, 10});
    // OK goes through Choose, which fails when no row is current.
    AddOkCancel([this] { return Choose(); });
    // Each edit of the name repeats the search, so the list follows the typing.
    name_.addCallback("changed", [this] { Search(); });
    // Enter in the name box and a click in the list both close the dialog only when a row is
    // chosen.
    name_.addCallback("activate", [this] {
      if (Choose()) done(ResultCode::Accept);
    });
    matches_.addCallback("clicked", [this] {
      if (Choose()) done(ResultCode::Accept);
    });
    // Fills the list once before the first key, with an empty name.
    Search();
  }
  Rin chosen() const { return chosen_; }

 private:
  static constexpr std::size_t kMostShown = 500;

  void Search() {
    found_ = model_.SearchByName(FileText(name_.getText()));
    // Only the first 500 matches, in the order the search returns them, are kept and listed.
    if (found_.size() > kMostShown) found_.resize(kMostShown);
    matches_.clear();
    // The rows follow found_ one to one: row r is found_[r - 1].
    for (const PersonListing& person : found_) matches_.insert(ScreenText(ListingLine(person)));
    matches_.redraw();
  }
  bool Choose() {
    const std::size_t row = matches_.currentItem();  // from 1; 0 when the list is empty
    // Guards against a row outside found_ as well as an empty list.
    if (row == 0 || row > found_.size()) return false;
    chosen_ = found_[row - 1].rin;
    return true;
  }

  const PersonSelectionModel& model_;
  std::vector<PersonListing> found_;
  // 0 means nothing was chosen. FindByName treats it that way.
  Rin chosen_ = 0;
  finalcut::FLineEdit name_{this};
  finalcut::FListBox matches_{this};
};

class PersonSelectionDialog final : public FormDialog {
 public:
  PersonSelectionDialog(finalcut::FWidget* parent, fs::path dir, PersonSelectionModel& model)
      : FormDialog("Person Selection", FSize{80, 22}, parent), dir_(std::move(dir)), model_(model) {
    Layout();
    startingSystemNumber_.SetValue(model_.startingSystemNumber);
    startingNumber_.SetFileText(model_.startingNumberText);
    includeIntroductory_.SetValue(model_.includeIntroductory);
    recordNumber_.setText(ScreenText(model_.recordNumberText()));
    ShowPerson();
    ApplyEnabling();
    // The handlers are connected only after the controls are filled and the person is shown once.
    Connect();
    recordNumber_.setFocus();
  }
  // True when the book run is to start.
  bool generate() const { return generate_; }

 private:
  void Layout();
  void Connect();
  void ShowPerson();
  void ApplyEnabling();
  void GenerateBook();
  void FindByName();

  fs::path dir_;
  PersonSelectionModel& model_;
  bool generate_ = false;

  // Frames first (they draw only their borders), then the controls in tab order.
  Frame surnameFrame_{"Surname", this};
  Frame firstNameFrame_{"First Name", this};
  Frame middle1Frame_{"Middle 1 Name", this};
  Frame middle2Frame_{"Middle 2 Name", this};
  Frame birthDateFrame_{"Birth Date", this};
  Frame birthPlaceFrame_{"Birth Place", this};
  Frame fatherFrame_{"Father", this};
  Frame motherFrame_{"Mother", this};
  Frame spousesFrame_{"Spouse(s)", this};
  RecordNumberBox recordNumber_{this};
  CheckBox startingSystemNumber_{"&Starting System Number", this};
  TextBox startingNumber_{this};
  CheckBox includeIntroductory_{"&Include Introductory", this};
  finalcut::FButton generateBook_{"&Generate Book", this};
  finalcut::FButton cancel_{"Cancel", this};
  finalcut::FButton findByName_{"Find by &Name...", this};
  DisplayBox surname_{this};
  DisplayBox firstName_{this};
  DisplayBox middle1_{this};
  DisplayBox middle2_{this};
  finalcut::FLabel birthDate_{this};
  finalcut::FLabel birthPlace_{this};
  finalcut::FLabel father_{this};
  finalcut::FLabel mother_{this};
  finalcut::FLabel spouse1_{this};
  finalcut::FLabel spouse2_{this};
  finalcut::FLabel spouse3_{this};
};

void PersonSelectionDialog::Layout() {
  recordNumber_.setLabelText("&Record Number:");
  recordNumber_.setLabelOrientation(finalcut::FLineEdit::LabelOrientation::Left);
  recordNumber_.setGeometry(FPoint{18, 2}, FSize{10, 1});
  startingSystemNumber_.setGeometry(FPoint{35, 1}, FSize{26, 1});
  startingNumber_.setGeometry(FPoint{62, 1}, FSize{15, 1});
  includeIntroductory_.setGeometry(FPoint{35, 3}, FSize{24, 1});

  // The surname box holds the longest surname of the database (17
  // letters) whole.
  surnameFrame_.setGeometry(FPoint{1, 5}, FSize{21, 3});
  surname_.setGeometry(FPoint{2, 6}, FSize{19, 1});
  firstNameFrame_.setGeometry(FPoint{22, 5}, FSize{19, 3});
  firstName_.setGeometry(FPoint{23, 6}, FSize{17, 1});
  middle1Frame_.setGeometry(FPoint{41, 5}, FSize{19, 3});
  middle1_.setGeometry(FPoint{42, 6}, FSize{17, 1});
  middle2Frame_.setGeometry(FPoint{60, 5}, FSize{19, 3});
  middle2_.setGeometry(FPoint{61, 6}, FSize{17, 1});
  birthDateFrame_.setGeometry(FPoint{1, 8}, FSize{24, 3});
  birthDate_.setGeometry(FPoint{3, 9}, FSize{21, 1});
  birthPlaceFrame_.setGeometry(FPoint{25, 8}, FSize{53, 3});
  birthPlace_.setGeometry(FPoint{27, 9}, FSize{50, 1});
  fatherFrame_.setGeometry(FPoint{1, 11}, FSize{38, 3});
  father_.setGeometry(FPoint{3, 12}, FSize{35, 1});
  motherFrame_.setGeometry(FPoint{40, 11}, FSize{38, 3});
  mother_.setGeometry(FPoint{42, 12}, FSize{35, 1});
  spousesFrame_.setGeometry(FPoint{1, 14}, FSize{77, 5});
  spouse1_.setGeometry(FPoint{3, 15}, FSize{74, 1});
  spouse2_.setGeometry(FPoint{3, 16}, FSize{74, 1});
  spouse3_.setGeometry(FPoint{3, 17}, FSize{74, 1});
  generateBook_.setGeometry(FPoint{22, 19}, FSize{18, 1});
  cancel_.setGeometry(FPoint{44, 19}, FSize{12, 1});
  findByName_.setGeometry(FPoint{58, 19}, FSize{18, 1});
}

void PersonSelectionDialog::Connect() {
  // Every edit of the record number looks the person up again.
  recordNumber_.addCallback("changed", [this] { ShowPerson(); });
  // Enter in the record number box moves the focus to Generate Book instead of starting the book.
  recordNumber_.onEnter = [this] {
    generateBook_.setFocus();
    redraw();
  };
  startingSystemNumber_.addCallback("toggled", [this] {
    model_.startingSystemNumber = startingSystemNumber_.Value();
    ApplyEnabling();
  });
  includeIntroductory_.addCallback(
      "toggled", [this] { model_.includeIntroductory = includeIntroductory_.Value(); });
  generateBook_.addCallback("clicked", [this] { GenerateBook(); });
  cancel_.addCallback("clicked", [this] { done(ResultCode::Reject); });
  findByName_.addCallback("clicked", [this] { FindByName(); });
}

void PersonSelectionDialog::FindByName() {
  // Stays 0 unless a person was chosen.
  Rin rin = 0;
  {
    // Scoped so the find dialog is gone before BringBack redraws this one.
    FindPersonDialog find(this, model_);
    if (find.Run() == ResultCode::Accept) rin = find.chosen();
  }
  BringBack(*this);
  if (rin != 0) {
    // The number goes in as text, then ShowPerson is called directly to look the person up.
    recordNumber_.setText(std::to_string(rin));
    ShowPerson();
  }
  recordNumber_.setFocus();
  redraw();
}

void PersonSelectionDialog::ShowPerson() {
  const PersonSelectionModel::Change change =
      model_.ChangeRecordNumber(FileText(recordNumber_.getText()));
  if (change.replacementText) {
    recordNumber_.setText(ScreenText(*change.replacementText));
    recordNumber_.redraw();
  }
  // The display fields come from the model's result for the current number.
  const PersonDisplay& person = change.display;
  surname_.Show(person.surname);
  firstName_.Show(person.givenNames.first);
  middle1_.Show(person.givenNames.middle1);
  middle2_.Show(person.givenNames.middle2);
  // A person the book keeps private is marked beside the date.
  birthDate_.setText(ScreenText(person.birthDate) +
                     (person.privacy.empty() ? "" : "  " + person.privacy));
  birthPlace_.setText(ScreenText(person.birthPlace));
  father_.setText(ScreenText(person.father));
  mother_.setText(ScreenText(person.mother));
  // Only the first three spouses have lines here.
  spouse1_.setText(ScreenText(person.spouses[0]));
  spouse2_.setText(ScreenText(person.spouses[1]));
  spouse3_.setText(ScreenText(person.spouses[2]));
  redraw();
}

void PersonSelectionDialog::ApplyEnabling() {
  // Follows the Starting System Number box through the model's rule.
  startingNumber_.setEnable(model_.StartingNumberEnabled());
  startingNumber_.redraw();
}

void PersonSelectionDialog::GenerateBook() {
  // The starting number has no change handler, so it is read only here.
  model_.startingNumberText = startingNumber_.GetFileText();
  bool start = false;
  try {
    // A false result keeps the dialog open with the focus back on the record number.
    start = model_.GenerateBook(dir_);
  } catch (const KindrexError& error) {
    ShowMessage(this, "SETTINGS NOT SAVED", error.what());
    BringBack(*this);
    return;
  }
  // When the book cannot start, the user stays here to correct the record number.
  if (!start) {
    recordNumber_.setFocus();
    redraw();
    return;
  }
  generate_ = true;
  done(ResultCode::Accept);
}

}  // namespace

void ShowPersonSelection(finalcut::FWidget* parent, const fs::path& dir) {
  PersonSelectionModel model;
  try {
    // Load returns false when there are no data files. The lines naming the data folder are joined
    // into one message.
    if (!model.Load(dir)) {
      std::string text;
      for (const std::string& line : PersonSelectionModel::NoDataFilesLines(model.dataFolder())) {
        text += (text.empty() ? "" : "\n") + line;
      }
      ShowMessage(parent, PersonSelectionModel::kNoDataFilesTitle, text);
      return;
    }
  } catch (const KindrexError& error) {
    // A load error is shown under the same title, and no dialog opens.
    ShowMessage(parent, PersonSelectionModel::kNoDataFilesTitle, error.what());
    return;
  }
  bool generate = false;
  {
    PersonSelectionDialog dialog(parent, dir, model);
    dialog.exec();
    generate = dialog.generate();
  }
  // The model is closed whether or not the book is generated, before the run opens its status
  // window.
  model.Close();
  if (generate) RunBookWithStatus(parent, dir);
}

}  // namespace kindrex::ui
