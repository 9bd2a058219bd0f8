// The three configuration dialogs of the "&Option" menu: general, printing
// and page format. Each is a form over its presentation model: it fills its
// controls from the model loaded from KINDREX.INI, keeps the model up to
// date as the user changes a box or an option, applies the enabling rules,
// and on "Ok" saves the model's section.
#include <filesystem>
#include <memory>
#include <vector>

#include "common/error.h"
#include "common/files.h"
#include "database/private_list.h"
#include "ui/dialogs.h"
#include "ui/modal_boxes.h"
#include "ui/model/configuration_models.h"
#include "ui/model/privacy_model.h"
#include "ui/widgets.h"

namespace kindrex::ui {
namespace {

namespace fs = std::filesystem;
using finalcut::FPoint;
using finalcut::FSize;

// Places a check box of `caption` at `pos`, as wide as its caption.
void Place(CheckBox& box, FPoint pos) {
  // The width is the length of the box's text plus 3 columns; for a text of 18 characters, the box
  // is 21 columns wide.
  box.setGeometry(pos, FSize{box.getText().getLength() + 3, 1});
}

// Saves through `save`, telling the user when the settings file refuses;
// true when it was saved. The dialog stays open after a refusal.
template <typename Save>
bool SaveOrTell(finalcut::FDialog& dialog, Save save) {
  // Only KindrexError is caught here; any other exception from `save` passes out through the
  // dialog's Ok handler.
  try {
    save();
    return true;
  } catch (const KindrexError& error) {
    ShowMessage(&dialog, "SETTINGS NOT SAVED", error.what());
    // The message box comes first and BringBack after it; the false returned here is what the Ok
    // callback hands back to AddOkCancel.
    BringBack(dialog);
    return false;
  }
}

// "OPTIONS - Configuration General".
class GeneralDialog : public FormDialog {
 public:
  // model_ is a copy of `loaded`, so toggling boxes changes only this copy until Ok saves it.
  // Placement and frame membership come first, then the boxes take the model's values, then the
  // callbacks are attached.
  GeneralDialog(finalcut::FWidget* parent, const fs::path& dir,
                const GeneralConfigurationModel& loaded)
      : FormDialog("OPTIONS - Configuration General", FSize{49, 15}, parent), model_(loaded) {
    using M = GeneralConfigurationModel;
    // Capitalize sits alone on row 1; the include frame spans rows 3 to 5 with its three boxes on
    // row 4, and the abbreviate frame spans rows 7 to 9 with its two boxes on row 8.
    Place(capitalize_, FPoint{3, 1});
    includeFrame_.setGeometry(FPoint{1, 3}, FSize{47, 3});
    Place(rin_, FPoint{3, 4});
    Place(idNumber_, FPoint{16, 4});
    Place(mrin_, FPoint{34, 4});
    abbreviateFrame_.setGeometry(FPoint{1, 7}, FSize{47, 3});
    Place(titleField_, FPoint{3, 8});
    Place(placeFields_, FPoint{20, 8});
    includeFrame_.SetMembers({&rin_, &idNumber_, &mrin_});
    abbreviateFrame_.SetMembers({&titleField_, &placeFields_});

    // Each check box is paired with the model flag it shows, so one loop both fills it and keeps
    // the model in step.
    const std::pair<CheckBox*, M::Box> boxes[] = {
        {&capitalize_, M::kCapitalizeSurname},    {&rin_, M::kIncludeRin},
        {&idNumber_, M::kIncludeIdNumber},        {&mrin_, M::kIncludeMrin},
        {&titleField_, M::kAbbreviateTitleField}, {&placeFields_, M::kAbbreviateThirdFourthFields}};
    for (const auto& [box, which] : boxes) {
      // The value is set before the callback is added, so filling the box can never write back
      // into the model.
      box->SetValue(model_.Check(which));
      // The init-captures copy the structured bindings, which a lambda cannot capture by name
      // before C++20.
      box->addCallback("toggled",
                       [this, box = box, which = which] { model_.SetCheck(which, box->Value()); });
    }
    // `dir` is copied into the lambda, so the Ok handler does not rely on the constructor's
    // reference. SaveOrTell's result becomes the handler's result.
    AddOkCancel([this, dir] { return SaveOrTell(*this, [&] { model_.Save(dir); }); });
  }

 private:
  // Declared before every widget, the model is built before them and destroyed after them, while
  // the widgets' callbacks refer to it.
  GeneralConfigurationModel model_;
  Frame includeFrame_{"Include in &Book", this};
  Frame abbreviateFrame_{"&Abbreviate", this};
  CheckBox capitalize_{"&Capitalize SURNAME", this};
  CheckBox rin_{"&RIN", this};
  CheckBox idNumber_{"&ID Number", this};
  CheckBox mrin_{"&MRIN", this};
  CheckBox titleField_{"&Title Field", this};
  CheckBox placeFields_{"Third and &Fourth Fields", this};
};

// An option group: a titled frame of option buttons, numbered as the
// settings file stores them.
class OptionGroup {
 public:
  // frame_ is declared first, so it exists before the body makes it the parent of each button.
  OptionGroup(const finalcut::FString& title, finalcut::FWidget* parent,
              const std::vector<std::pair<finalcut::FString, int>>& buttons)
      : frame_(title, parent) {
    // Buttons are stacked one per row from row 1 of the frame; a group of three takes rows 1, 2
    // and 3.
    int row = 1;
    for (const auto& [caption, number] : buttons) {
      // buttons_ owns the buttons, and pointers_ holds the same buttons in the same order for
      // CheckOption and OnChosen. Members are destroyed in reverse order, so the buttons go before
      // their parent frame.
      auto button = std::make_unique<OptionButton>(caption, &frame_, number);
      button->setGeometry(FPoint{1, row++}, FSize{caption.getLength() + 3, 1});
      pointers_.push_back(button.get());
      buttons_.push_back(std::move(button));
    }
  }
  finalcut::FButtonGroup& Frame() { return frame_; }
  void SetGeometry(FPoint pos, FSize size) { frame_.setGeometry(pos, size); }
  // This selects the button whose stored number equals `number`, searching through pointers_.
  void Check(int number) { CheckOption(pointers_, number); }
  // Calls `chosen` with the button's number when the user selects a button.
  template <typename Chosen>
  void OnChosen(Chosen chosen) {
    // Every call adds one more callback to each button; `chosen` is copied into each of them.
    for (OptionButton* button : pointers_) {
      button->addCallback("toggled", [button, chosen] {
        // toggled is handled on every button, but only a button that is now checked reports its
        // number, so the button being unchecked by the same choice reports nothing.
        if (button->isChecked()) chosen(button->Number());
      });
    }
  }

 private:
  finalcut::FButtonGroup frame_;
  std::vector<std::unique_ptr<OptionButton>> buttons_;
  std::vector<OptionButton*> pointers_;
};

// "OPTIONS - Configuration Printing".
class PrintingDialog : public FormDialog {
  using M = PrintingConfigurationModel;

 public:
  // As in the general dialog, the model is a copy. The drop list and the two text boxes get no
  // callbacks; their contents reach the model only when Ok is pressed.
  PrintingDialog(finalcut::FWidget* parent, const fs::path& dir,
                 const PrintingConfigurationModel& loaded)
      : FormDialog("OPTIONS - Configuration Printing", FSize{78, 18}, parent), model_(loaded) {
    printer_.setLabelText("Type of &Printer:");
    printer_.setLabelOrientation(finalcut::FComboBox::LabelOrientation::Left);
    printer_.setGeometry(FPoint{20, 1}, FSize{27, 1});
    // The controls form two bands, rows 3 to 7 and rows 8 to 12. Option groups 17 wide sit at
    // column 1, frames 43 wide at column 18, and groups 16 wide at column 61. Each text box shares
    // the row of its check box.
    indexColumns_.SetGeometry(FPoint{1, 3}, FSize{17, 5});
    indexOtherFrame_.setGeometry(FPoint{18, 3}, FSize{43, 5});
    Place(dotLeaders_, FPoint{19, 4});
    Place(birthDeath_, FPoint{19, 5});
    Place(searchCheck_, FPoint{19, 6});
    searchText_.setGeometry(FPoint{54, 6}, FSize{4, 1});
    indexType_.SetGeometry(FPoint{61, 3}, FSize{16, 5});
    preposition_.SetGeometry(FPoint{1, 8}, FSize{17, 5});
    otherFrame_.setGeometry(FPoint{18, 8}, FSize{43, 5});
    Place(separatorCheck_, FPoint{19, 9});
    separatorText_.setGeometry(FPoint{51, 9}, FSize{4, 1});
    Place(dateFirst_, FPoint{19, 10});
    numberAt_.SetGeometry(FPoint{61, 8}, FSize{16, 5});
    indexOtherFrame_.SetMembers({&dotLeaders_, &birthDeath_, &searchCheck_, &searchText_});
    otherFrame_.SetMembers({&separatorCheck_, &separatorText_, &dateFirst_});

    printer_.Select(model_.printer);
    dotLeaders_.SetValue(model_.dotLeaders);
    birthDeath_.SetValue(model_.birthDeath);
    searchCheck_.SetValue(model_.searchCharacter.check);
    searchText_.SetFileText(model_.searchCharacter.text);
    separatorCheck_.SetValue(model_.separator.check);
    separatorText_.SetFileText(model_.separator.text);
    dateFirst_.SetValue(model_.dateFirst);
    // Each group checks the button whose number the model reports as selected in that group.
    indexColumns_.Check(model_.Selected(M::Group::kIndexColumns));
    indexType_.Check(model_.Selected(M::Group::kIndexType));
    preposition_.Check(model_.Selected(M::Group::kPreposition));
    numberAt_.Check(model_.Selected(M::Group::kNumberAt));

    // All four groups share one handler. SelectOption receives only the number, not the group, so
    // the number alone identifies the option.
    for (OptionGroup* group : {&indexColumns_, &indexType_, &preposition_, &numberAt_}) {
      group->OnChosen([this](int number) {
        model_.SelectOption(number);
        // A choice can change whether the index controls are enabled, so enabling is applied again
        // after every option choice.
        ApplyEnabling();
      });
    }
    dotLeaders_.addCallback("toggled", [this] { model_.dotLeaders = dotLeaders_.Value(); });
    birthDeath_.addCallback("toggled", [this] { model_.birthDeath = birthDeath_.Value(); });
    searchCheck_.addCallback("toggled", [this] {
      model_.searchCharacter.check = searchCheck_.Value();
      // This check box decides whether its text box is enabled, so enabling follows the toggle.
      ApplyEnabling();
    });
    separatorCheck_.addCallback("toggled", [this] {
      model_.separator.check = separatorCheck_.Value();
      ApplyEnabling();
    });
    dateFirst_.addCallback("toggled", [this] { model_.dateFirst = dateFirst_.Value(); });
    // This runs once here, so that the controls start out enabled or disabled according to the
    // loaded model.
    ApplyEnabling();

    AddOkCancel([this, dir] {
      // Only these three controls are copied into the model here; every other control already
      // updated it when it changed.
      model_.printer = printer_.Selected();
      model_.searchCharacter.text = searchText_.GetFileText();
      model_.separator.text = separatorText_.GetFileText();
      return SaveOrTell(*this, [&] { model_.Save(dir); });
    });
  }

 private:
  // This reads only the model, so it must run after the model has taken the change. The search
  // text box needs both the index rule and its own rule. Each text box is redrawn after setEnable
  // so that the change shows.
  void ApplyEnabling() {
    const bool indexFrames = model_.IndexFramesEnabled();
    indexOtherFrame_.SetFrameEnabled(indexFrames);
    SetGroupEnabled(indexType_.Frame(), indexFrames);
    searchText_.setEnable(indexFrames && model_.SearchCharacterEnabled());
    separatorText_.setEnable(model_.SeparatorEnabled());
    searchText_.redraw();
    separatorText_.redraw();
  }

  PrintingConfigurationModel model_;
  // The frames of check boxes come first, so that their controls draw over
  // them; the option groups stand in the tab order.
  Frame indexOtherFrame_{"Index Other", this};
  Frame otherFrame_{"Other Printing Options", this};
  // Select and Selected work on the list built from M::Printers().
  DropList printer_{M::Printers(), this};
  OptionGroup indexColumns_{
      "Index &Columns",
      this,
      {{"&1 Column", M::kOneColumn}, {"&2 Columns", M::kTwoColumns}, {"No Inde&x", M::kNoIndex}}};
  CheckBox dotLeaders_{"Use &Dot Leaders", this};
  CheckBox birthDeath_{"Include Birth &/ Deaths", this};
  CheckBox searchCheck_{"Use SU&RNAME Search Character", this};
  TextBox searchText_{this};
  OptionGroup indexType_{
      "Index Type",
      this,
      {{"&System #", M::kSystemNumber}, {"Pa&ge #", M::kPageNumber}, {"&Both", M::kBothNumbers}}};
  OptionGroup preposition_{
      "Preposition",
      this,
      {{"&None", M::kPrepositionNone}, {"&In", M::kPrepositionIn}, {"&At", M::kPrepositionAt}}};
  CheckBox separatorCheck_{"Use &3 Generation Seperator", this};
  TextBox separatorText_{this};
  CheckBox dateFirst_{"&Use Date First instead of Place First", this};
  OptionGroup numberAt_{
      "Number At", this, {{"&Top", M::kNumberAtTop}, {"&Left", M::kNumberAtLeft}}};
};

// "OPTIONS - Page Format".
class PageFormatDialog : public FormDialog {
 public:
  // This dialog has no option groups. Only its four check boxes update the model as they change;
  // the text boxes and drop lists are copied into it on Ok.
  PageFormatDialog(finalcut::FWidget* parent, const fs::path& dir, const PageFormatModel& loaded)
      : FormDialog("OPTIONS - Page Format", FSize{78, 19}, parent), model_(loaded) {
    // Page Settings spans rows 1 to 9 and holds the Margins and Blank Lines frames on rows 2 to 5,
    // with page size on row 7. Type Size sits below it on rows 10 to 13, and the include frame
    // fills the right side from column 38.
    pageSettings_.setGeometry(FPoint{1, 1}, FSize{36, 9});
    margins_.setGeometry(FPoint{2, 2}, FSize{16, 4});
    blankLines_.setGeometry(FPoint{19, 2}, FSize{17, 4});
    typeSize_.setGeometry(FPoint{1, 10}, FSize{36, 4});
    includeFrame_.setGeometry(FPoint{38, 1}, FSize{39, 11});

    PlaceText(left_, "&Left:", FPoint{11, 3}, 5);
    PlaceText(right_, "&Right:", FPoint{11, 4}, 5);
    PlaceText(top_, "&Top:", FPoint{29, 3}, 5);
    PlaceText(bottom_, "&Bottom:", FPoint{29, 4}, 5);
    PlaceText(pageSize_, "Page &Size:", FPoint{15, 7}, 6);
    // Each tuple is copied: the drop list pointer, its caption and its row, row 11 for adult and
    // row 12 for child, inside the Type Size frame.
    for (auto [list, caption, row] :
         {std::tuple{&adult_, "&Adult Section:", 11}, std::tuple{&child_, "&Child Section:", 12}}) {
      list->setLabelText(caption);
      list->setLabelOrientation(finalcut::FComboBox::LabelOrientation::Left);
      list->setGeometry(FPoint{18, row}, FSize{18, 1});
    }
    // The header and footer boxes stand at column 39, each with its text box at column 51 on the
    // same row.
    Place(header_, FPoint{39, 2});
    headerText_.setGeometry(FPoint{51, 2}, FSize{25, 1});
    Place(footer_, FPoint{39, 3});
    footerText_.setGeometry(FPoint{51, 3}, FSize{25, 1});
    Place(timeInHeader_, FPoint{39, 5});
    Place(dateInHeader_, FPoint{39, 6});
    PlaceText(title_, "Boo&k Title:", FPoint{54, 8}, 22);
    PlaceText(indexHeader_, "&Index Header:", FPoint{54, 9}, 22);
    pageSettings_.SetMembers({&left_, &right_, &top_, &bottom_, &pageSize_});
    // Left and right are also in the Page Settings list above; top and bottom likewise.
    margins_.SetMembers({&left_, &right_});
    blankLines_.SetMembers({&top_, &bottom_});
    typeSize_.SetMembers({&adult_, &child_});
    includeFrame_.SetMembers({&header_, &headerText_, &footer_, &footerText_, &timeInHeader_,
                              &dateInHeader_, &title_, &indexHeader_});

    left_.SetFileText(model_.leftMargin);
    right_.SetFileText(model_.rightMargin);
    top_.SetFileText(model_.topBlankLines);
    bottom_.SetFileText(model_.bottomBlankLines);
    pageSize_.SetFileText(model_.pageSize);
    adult_.Select(model_.adultTypeSize);
    child_.Select(model_.childTypeSize);
    header_.SetValue(model_.header.check);
    headerText_.SetFileText(model_.header.text);
    footer_.SetValue(model_.footer.check);
    footerText_.SetFileText(model_.footer.text);
    timeInHeader_.SetValue(model_.timeInHeader);
    dateInHeader_.SetValue(model_.dateInHeader);
    title_.SetFileText(model_.title);
    indexHeader_.SetFileText(model_.indexHeader);

    // The header check governs three controls, so enabling is applied again after each toggle.
    header_.addCallback("toggled", [this] {
      model_.header.check = header_.Value();
      ApplyEnabling();
    });
    footer_.addCallback("toggled", [this] {
      model_.footer.check = footer_.Value();
      ApplyEnabling();
    });
    timeInHeader_.addCallback("toggled", [this] { model_.timeInHeader = timeInHeader_.Value(); });
    dateInHeader_.addCallback("toggled", [this] { model_.dateInHeader = dateInHeader_.Value(); });
    // This sets the starting enabled state from the loaded model, after the callbacks are
    // attached.
    ApplyEnabling();

    // The text boxes and drop lists are copied into the model before the save, since nothing
    // copied them while the user typed.
    AddOkCancel([this, dir] {
      model_.leftMargin = left_.GetFileText();
      model_.rightMargin = right_.GetFileText();
      model_.topBlankLines = top_.GetFileText();
      model_.bottomBlankLines = bottom_.GetFileText();
      model_.pageSize = pageSize_.GetFileText();
      model_.adultTypeSize = adult_.Selected();
      model_.childTypeSize = child_.Selected();
      model_.header.text = headerText_.GetFileText();
      model_.footer.text = footerText_.GetFileText();
      model_.title = title_.GetFileText();
      model_.indexHeader = indexHeader_.GetFileText();
      return SaveOrTell(*this, [&] { model_.Save(dir); });
    });
  }

 private:
  // A text box at `pos` with its label right-aligned before it.
  static void PlaceText(TextBox& box, const char* caption, FPoint pos, std::size_t width) {
    box.SetLabel(caption);
    box.setGeometry(pos, FSize{width, 1});
  }

  void ApplyEnabling() {
    // The header rule covers its text box and both the time and date boxes; the footer text box
    // follows its own rule.
    const bool headerControls = model_.HeaderControlsEnabled();
    // The element type is spelled out because the pointers differ in type, TextBox* and CheckBox*,
    // and a braced list of them could not be deduced.
    for (finalcut::FWidget* control :
         std::initializer_list<finalcut::FWidget*>{&headerText_, &timeInHeader_, &dateInHeader_}) {
      control->setEnable(headerControls);
      control->redraw();
    }
    footerText_.setEnable(model_.FooterTextEnabled());
    footerText_.redraw();
  }

  PageFormatModel model_;
  Frame pageSettings_{"Page Settings", this};
  Frame margins_{"Margins", this};
  Frame blankLines_{"Blank Lines", this};
  Frame typeSize_{"Type Size", this};
  Frame includeFrame_{"Include in Book", this};
  TextBox left_{this};
  TextBox right_{this};
  TextBox top_{this};
  TextBox bottom_{this};
  TextBox pageSize_{this};
  DropList adult_{PageFormatModel::TypeSizes(), this};
  DropList child_{PageFormatModel::TypeSizes(), this};
  CheckBox header_{"&Header", this};
  TextBox headerText_{this};
  CheckBox footer_{"&Footer", this};
  TextBox footerText_{this};
  CheckBox timeInHeader_{"Ti&me in Header", this};
  CheckBox dateInHeader_{"&Date in Header", this};
  TextBox title_{this};
  TextBox indexHeader_{this};
};

// "OPTIONS - Privacy": what the book shows of the living, the thresholds of
// the living rule, the age at death, and the list of persons marked private.
class PrivacyDialog : public FormDialog {
  using M = PrivacyModel;

 public:
  // dir_ is kept because EditList needs the folder as well as the Ok handler.
  PrivacyDialog(finalcut::FWidget* parent, const fs::path& dir, const PrivacyModel& loaded)
      : FormDialog("OPTIONS - Privacy", FSize{62, 15}, parent), model_(loaded), dir_(dir) {
    mode_.SetGeometry(FPoint{1, 1}, FSize{22, 7});
    rulesFrame_.setGeometry(FPoint{24, 1}, FSize{37, 7});
    // The four labelled boxes take rows 2 to 5 at column 51, each 6 wide, inside the rules frame
    // on rows 1 to 7.
    const std::pair<TextBox*, const char*> boxes[] = {{&livingYears_, "Longest &life:"},
                                                      {&parentMin_, "&Youngest parent:"},
                                                      {&parentMax_, "Oldest &parent:"},
                                                      {&gap_, "Spouse, sibling &gap:"}};
    int row = 2;
    for (const auto& [box, label] : boxes) {
      box->SetLabel(label);
      box->setGeometry(FPoint{51, row++}, FSize{6, 1});
    }
    rulesFrame_.SetMembers({&livingYears_, &parentMin_, &parentMax_, &gap_});
    Place(ageAtDeath_, FPoint{3, 9});
    editList_.setGeometry(FPoint{30, 9}, FSize{24, 1});

    mode_.Check(model_.mode);
    // The mode buttons are numbered with the M::Mode values listed below, so the cast turns a
    // button number back into its mode.
    mode_.OnChosen([this](int number) { model_.mode = static_cast<M::Mode>(number); });
    livingYears_.SetFileText(model_.livingYears);
    parentMin_.SetFileText(model_.parentAgeMin);
    parentMax_.SetFileText(model_.parentAgeMax);
    gap_.SetFileText(model_.partnerGap);
    ageAtDeath_.SetValue(model_.ageAtDeath);
    ageAtDeath_.addCallback("toggled", [this] { model_.ageAtDeath = ageAtDeath_.Value(); });
    // Editing the list does not go through Ok or Cancel; the list file is changed as soon as the
    // editor writes it.
    editList_.addCallback("clicked", [this] { EditList(); });

    AddOkCancel([this] {
      model_.livingYears = livingYears_.GetFileText();
      model_.parentAgeMin = parentMin_.GetFileText();
      model_.parentAgeMax = parentMax_.GetFileText();
      model_.partnerGap = gap_.GetFileText();
      // A problem found in the typed values stops the save before the settings file is touched.
      // Returning false here matches SaveOrTell's result on a refusal.
      if (const std::optional<std::string> problem = model_.Problem()) {
        ShowMessage(this, "SETTINGS NOT SAVED", *problem);
        BringBack(*this);
        return false;
      }
      return SaveOrTell(*this, [&] { model_.Save(dir_); });
    });
  }

 private:
  // Opens Private.Ini of the data folder in the user's editor (written with
  // its explaining lines when there is none yet), then checks what was written.
  void EditList() {
    // This stays empty when PrivateListPath finds no data folder.
    std::optional<fs::path> list;
    try {
      list = M::PrivateListPath(dir_);
      if (list && !fs::exists(*list)) {
        // fs::path(*list) += ".new" appends to a copy, so *list keeps its name: ".../Private.Ini"
        // gets the temporary ".../Private.Ini.new". The list written is PrivateListText of an
        // empty list.
        WriteFileDurably(fs::path(*list) += ".new", *list, PrivateListText({}));
      }
    } catch (const KindrexError& error) {
      ShowMessage(this, "PRIVATE LIST", error.what());
      BringBack(*this);
      return;
    }
    if (!list) {
      ShowMessage(this, "PRIVATE LIST", "No data folder is selected: choose one with Set Paths.");
    } else if (!EditInTerminal(this, *list)) {
      ShowMessage(this, "PRIVATE LIST",
                  "No editor could be started (set EDITOR); the list is " + list->string() + ".");
    } else {
      try {
        // After editing, the list is loaded from its folder only to check it. The loaded list is
        // dropped, and only an error from loading is shown.
        PrivateList::Load(list->parent_path());
      } catch (const KindrexError& error) {
        ShowMessage(this, "PRIVATE LIST", error.what());
      }
    }
    // Each of the three outcomes above reaches this line.
    BringBack(*this);
  }

  PrivacyModel model_;
  fs::path dir_;
  Frame rulesFrame_{"Living Rule, in Years", this};
  OptionGroup mode_{"Living Persons",
                    this,
                    {{"By &format", M::kByFormat},
                     {"&All", M::kAll},
                     {"&Names only", M::kNames},
                     {"As Li&ving", M::kLiving},
                     {"&Omit", M::kOmit}}};
  TextBox livingYears_{this};
  TextBox parentMin_{this};
  TextBox parentMax_{this};
  TextBox gap_{this};
  CheckBox ageAtDeath_{"Age at &death", this};
  finalcut::FButton editList_{"&Edit Private List...", this};
};

// Loads the model, then shows the dialog over it modally.
template <typename Dialog, typename Model>
void ShowDialog(finalcut::FWidget* parent, const fs::path& dir) {
  // The model is default-built, then filled by LoadOrTell; when that fails, no dialog is made.
  Model model;
  if (!LoadOrTell(parent, model, dir)) return;
  // The dialog copies the model, and as a local it is destroyed once Run returns.
  Dialog dialog(parent, dir, model);
  dialog.Run();
}

}  // namespace

// Each public entry point only picks its dialog and model pair for ShowDialog.
void ShowGeneralConfiguration(finalcut::FWidget* parent, const fs::path& dir) {
  ShowDialog<GeneralDialog, GeneralConfigurationModel>(parent, dir);
}

void ShowPrintingConfiguration(finalcut::FWidget* parent, const fs::path& dir) {
  ShowDialog<PrintingDialog, PrintingConfigurationModel>(parent, dir);
}

void ShowPageFormat(finalcut::FWidget* parent, const fs::path& dir) {
  ShowDialog<PageFormatDialog, PageFormatModel>(parent, dir);
}

void ShowPrivacy(finalcut::FWidget* parent, const fs::path& dir) {
  ShowDialog<PrivacyDialog, PrivacyModel>(parent, dir);
}

}  // namespace kindrex::ui
