// The set paths dialog ("&Set Paths..."): the data folder in use, chosen from
// a list that the user adds to (a folder typed, or the folders that "Perform
// &Search" finds under a folder), and the folder of the report file.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

#include "common/cp437.h"
#include "common/error.h"
#include "ui/dialogs.h"
#include "ui/finalcut.h"
#include "ui/modal_boxes.h"
#include "ui/model/set_paths_model.h"
#include "ui/model/status_board.h"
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

// What a search on its own thread tells the window, and the window's request
// to stop it.
struct SearchState {
  std::mutex mutex;
  std::string folder;  // being searched
  long searched = 0;   // folders searched so far
  std::atomic<bool> stop{false};
};

// "Perform Search": the folder being searched and the count of folders
// searched, until the search ends or the user stops it (Stop or Esc).
class SearchWindow final : public FormDialog {
 public:
  SearchWindow(finalcut::FWidget* parent, const std::string& root, SearchState& state,
               BackgroundRun& run)
      : FormDialog("Perform Search", FSize{64, 9}, parent), state_(state), run_(run) {
    under_.setText(Utf8Text("Family databases under " + ShortenPath(root, 36)));
    under_.setGeometry(FPoint{2, 1}, FSize{60, 1});
    folder_.setGeometry(FPoint{2, 3}, FSize{60, 1});
    count_.setGeometry(FPoint{2, 4}, FSize{60, 1});
    stop_.setGeometry(FPoint{26, 6}, FSize{10, 1});
    stop_.addCallback("clicked", [this] { Stop(); });
    timer_ = addTimer(100);
  }
  ~SearchWindow() override { delTimer(timer_); }

 private:
  void Stop() {
    state_.stop = true;
    count_.setText("Stopping...");
    count_.redraw();
  }
  void onKeyPress(finalcut::FKeyEvent* event) override {
    if (finalcut::isEscapeKey(event->key())) {
      event->accept();
      Stop();
      return;
    }
    FormDialog::onKeyPress(event);
  }
  void onTimer(finalcut::FTimerEvent*) override {
    if (run_.State() != BackgroundRun::Outcome::kRunning) {
      done(ResultCode::Accept);
      return;
    }
    if (state_.stop) return;
    std::string folder;
    long searched = 0;
    {
      const std::lock_guard lock(state_.mutex);
      folder = state_.folder;
      searched = state_.searched;
    }
    folder_.setText(Utf8Text("Searching: " + ShortenPath(folder, 49)));
    count_.setText(Utf8Text("Folders searched: " + std::to_string(searched)));
    folder_.redraw();
    count_.redraw();
  }

  SearchState& state_;
  BackgroundRun& run_;
  int timer_ = 0;
  finalcut::FLabel under_{this};
  finalcut::FLabel folder_{this};
  finalcut::FLabel count_{this};
  finalcut::FButton stop_{"&Stop", this};
};

class SetPathsDialog final : public FormDialog {
 public:
  SetPathsDialog(finalcut::FWidget* parent, fs::path dir, const SetPathsModel& loaded)
      : FormDialog("Set Paths", FSize{78, 16}, parent), dir_(std::move(dir)), model_(loaded) {
    dataFolders_.setLabelText("&Data File Location:");
    dataFolders_.setLabelOrientation(finalcut::FComboBox::LabelOrientation::Above);
    dataFolders_.setGeometry(FPoint{3, 2}, FSize{55, 1});
    folder_.setLabelText("&Folder to add, or to search from:");
    folder_.setLabelOrientation(finalcut::FLineEdit::LabelOrientation::Above);
    folder_.setGeometry(FPoint{3, 5}, FSize{43, 1});
    add_.setGeometry(FPoint{48, 5}, FSize{8, 1});
    search_.setGeometry(FPoint{59, 5}, FSize{17, 1});
    outputFolder_.setLabelText("&Output File Location:");
    outputFolder_.setLabelOrientation(finalcut::FLineEdit::LabelOrientation::Above);
    outputFolder_.setGeometry(FPoint{3, 8}, FSize{54, 1});
    AddOkCancel([this] { return Save(); });

    ShowList();
    folder_.setText(EditableText(DefaultSearchFolder()));
    outputFolder_.setText(EditableText(model_.outputFolder));
    dataFolders_.addCallback("row-changed",
                             [this] { model_.Select(dataFolders_.getItemData<std::size_t>()); });
    add_.addCallback("clicked", [this] { AddFolder(); });
    search_.addCallback("clicked", [this] { Search(); });
    dataFolders_.setFocus();
  }

 private:
  void ShowList();
  void AddFolder();
  void Search();
  bool Save();
  void Tell(std::string_view title, std::string_view text) {
    ShowMessage(this, title, text);
    BringBack(*this);
  }

  fs::path dir_;
  SetPathsModel model_;

  // The controls, in tab order ("Ok" and "Cancel" come last).
  DropDownBox dataFolders_{this};  // read-only: only the list's entries are saved
  TextBox folder_{this};
  finalcut::FButton add_{"&Add", this};
  finalcut::FButton search_{"Perform &Search", this};
  TextBox outputFolder_{this};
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

void SetPathsDialog::AddFolder() {
  try {
    model_.Select(model_.AddFolder(CheckDataFolder(dir_, Utf8Of(folder_.getText()))));
  } catch (const KindrexError& error) {
    Tell("NO FAMILY DATABASE", error.what());
    folder_.setFocus();  // to mend the folder
    redraw();
    return;
  }
  ShowList();
  dataFolders_.setFocus();
  redraw();
}

void SetPathsDialog::Search() {
  std::string root = ResolveFolder(dir_, Utf8Of(folder_.getText()));
  if (root.empty()) root = DefaultSearchFolder();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    Tell("PERFORM SEARCH", "There is no folder " + root + ".");
    folder_.setFocus();
    redraw();
    return;
  }
  SearchState state;
  std::size_t added = 0;
  BackgroundRun run([&] {
    added = model_.Search(root, [&state](const std::string& folder) {
      const std::lock_guard lock(state.mutex);
      state.folder = folder;
      ++state.searched;
      return !state.stop.load();
    });
    return !state.stop.load();
  });
  {
    SearchWindow window(this, root, state, run);
    window.Run();
  }
  state.stop = true;  // the window may have been closed another way
  run.Join();
  BringBack(*this);
  ShowList();
  dataFolders_.setFocus();
  redraw();
  if (run.State() == BackgroundRun::Outcome::kFailed) {
    Tell("PERFORM SEARCH", run.FailureMessage());
  } else if (run.State() == BackgroundRun::Outcome::kFinished) {
    Tell("PERFORM SEARCH",
         added == 0
             ? "No family database was found under " + root + " that is not in the list already."
         : added == 1
             ? "One new family database was found under " + root + "; it is at the end of the list."
             : std::to_string(added) + " new family databases were found under " + root +
                   "; they are at the end of the list.");
  }
}

bool SetPathsDialog::Save() {
  model_.outputFolder = Utf8Of(outputFolder_.getText());
  try {
    model_.Save(dir_);
    return true;
  } catch (const KindrexError& error) {
    Tell("SETTINGS NOT SAVED", error.what());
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
