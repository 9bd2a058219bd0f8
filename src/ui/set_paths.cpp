// The set paths dialog ("&Set Paths..."): the data folder in use, chosen from
// a list that "Perform &Search" builds, and the folder of the report file.
#include <filesystem>
#include <string>

#include "common/cp437.h"
#include "common/error.h"
#include "ui/dialogs.h"
#include "ui/finalcut.h"
#include "ui/modal_boxes.h"
#include "ui/model/set_paths_model.h"
#include "ui/widgets.h"

namespace kindrex::ui {
namespace {

namespace fs = std::filesystem;
using finalcut::FPoint;
using finalcut::FSize;
using finalcut::FString;

// Folders are kept as typed (UTF-8), not in the code page.
std::string Utf8Of(const FString& text) {
  const std::wstring wide = text.toWString();
  return EncodeUtf8(std::u32string(wide.begin(), wide.end()));
}

// The data folder list: a drop-down list of the folders found. Its edit
// field is read-only, since only the list's entries are ever saved.
using FolderList = DropDownBox;

class SetPathsDialog final : public FormDialog {
 public:
  SetPathsDialog(finalcut::FWidget* parent, fs::path dir, const SetPathsModel& loaded)
      : FormDialog("Set Paths", FSize{78, 16}, parent), dir_(std::move(dir)), model_(loaded) {
    dataFolders_.setLabelText("&Data File Location:");
    dataFolders_.setLabelOrientation(finalcut::FComboBox::LabelOrientation::Above);
    dataFolders_.setGeometry(FPoint{3, 2}, FSize{55, 1});
    search_.setGeometry(FPoint{60, 2}, FSize{17, 1});
    outputFolder_.setLabelText("&Output File Location:");
    outputFolder_.setLabelOrientation(finalcut::FLineEdit::LabelOrientation::Above);
    outputFolder_.setGeometry(FPoint{3, 5}, FSize{54, 1});
    searchingLabel_.setAlignment(finalcut::Align::Right);
    searchingLabel_.setGeometry(FPoint{1, 8}, FSize{11, 1});
    progressBox_.setGeometry(FPoint{13, 7}, FSize{52, 3});
    progressText_.setGeometry(FPoint{14, 8}, FSize{47, 1});
    AddOkCancel([this] { return Save(); });
    for (finalcut::FWidget* widget : std::initializer_list<finalcut::FWidget*>{
             &searchingLabel_, &progressBox_, &progressText_}) {
      widget->hide();
    }

    ShowList();
    outputFolder_.setText(Utf8Text(model_.outputFolder));
    dataFolders_.addCallback("row-changed",
                             [this] { model_.Select(dataFolders_.getItemData<std::size_t>()); });
    search_.addCallback("clicked", [this] { Search(); });
    dataFolders_.setFocus();
  }

 private:
  void ShowList();
  void Search();
  bool Save();

  fs::path dir_;
  SetPathsModel model_;

  // The controls, in tab order ("Ok" and "Cancel" come last).
  FolderList dataFolders_{this};
  finalcut::FButton search_{"Perform &Search", this};
  TextBox outputFolder_{this};
  finalcut::FLabel searchingLabel_{"Searching:", this};
  Frame progressBox_{"", this};
  finalcut::FLabel progressText_{this};
};

void SetPathsDialog::ShowList() {
  dataFolders_.clear();
  const std::vector<std::string>& entries = model_.entries();
  // Each entry carries its index (a copy: the list keeps what it is given).
  for (std::size_t i = 0; i < entries.size(); ++i) {
    dataFolders_.insert(Utf8Text(entries[i]), std::size_t{i});
  }
  if (model_.selected()) {
    dataFolders_.setCurrentItem(*model_.selected() + 1);
    dataFolders_.setText(Utf8Text(entries[*model_.selected()]));
  }
  dataFolders_.redraw();
}

void SetPathsDialog::Search() {
  for (finalcut::FWidget* widget :
       std::initializer_list<finalcut::FWidget*>{&searchingLabel_, &progressBox_, &progressText_}) {
    widget->show();
  }
  progressText_.setText("");
  redraw();
  forceTerminalUpdate();
  try {
    model_.Search(dir_, MountPointOf(fs::absolute(dir_)), [this](const std::string& folder) {
      progressText_.setText(Utf8Text(ProgressText(folder)));
      progressText_.redraw();
      forceTerminalUpdate();
    });
  } catch (const KindrexError& error) {
    ShowMessage(this, "SETTINGS NOT SAVED", error.what());
    BringBack(*this);
  }
  for (finalcut::FWidget* widget :
       std::initializer_list<finalcut::FWidget*>{&searchingLabel_, &progressBox_, &progressText_}) {
    widget->hide();
  }
  ShowList();
  dataFolders_.setFocus();
  redraw();
}

bool SetPathsDialog::Save() {
  model_.outputFolder = Utf8Of(outputFolder_.getText());
  try {
    model_.Save(dir_);
    return true;
  } catch (const KindrexError& error) {
    ShowMessage(this, "SETTINGS NOT SAVED", error.what());
    BringBack(*this);
    return false;
  }
}

}  // namespace

void ShowSetPaths(finalcut::FWidget* parent, const fs::path& dir) {
  SetPathsModel model;
  if (!LoadOrTell(parent, model, dir)) return;
  SetPathsDialog dialog(parent, dir, model);
  dialog.exec();
}

}  // namespace kindrex::ui
