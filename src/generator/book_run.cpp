// The book run: set-up, one section per starting person, and the finish.
#include "generator/book_run.h"

#include <unistd.h>

#include "common/clock.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "database/imported_from.h"
#include "database/person_finder.h"
#include "document/control_free_document.h"
#include "generator/protected_files.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// The working files of a section.
constexpr std::string_view kSectionFileNames[] = {kIndexStoreName, kWorkFileName, kPrintTmpName,
                                                  kIndexScratchName, kStartListScratchName};

void RemoveIfExists(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

BookRun::BookRun(fs::path dir, RunStatus& status, std::function<bool()> confirmBackPages)
    : dir_(std::move(dir)), status_(status), confirmBackPages_(std::move(confirmBackPages)) {}

BookRun::~BookRun() {
  if (bookOutput_) bookOutput_->Discard();
  try {
    ResetWorkingFiles(true);
  } catch (...) {
  }
}

fs::path BookRun::InDir(std::string_view name) const { return dir_ / std::string(name); }

fs::path BookRun::InWorkingFolder(std::string_view name) const { return *workingFolder_ / name; }

BookRun::Result BookRun::GenerateBook() {
  try {
    SetUp();
    for (std::size_t section = 0; section < walker_->Sections().size(); ++section) {
      if (WriteSection(section) == Result::kStopped) {
        KeepPartialBook();
        ResetWorkingFiles(true);
        return Result::kStopped;
      }
    }
    database_.CheckUnchanged();
    CloseBookOutput();
    ResetWorkingFiles(true);
    const std::string finished = TimeText(CurrentTime());
    status_.Show("LABEL12", finished);
    status_.Show("COMMAND1", "Done");
    return Result::kFinished;
  } catch (...) {
    status_.ShowWaitWindow(false);
    document_.reset();
    if (bookOutput_) bookOutput_->Discard();
    bookOutput_.reset();
    ResetWorkingFiles(true);
    throw;
  }
}

void BookRun::ResetWorkingFiles(bool finalCleanup) {
  if (walker_) walker_->CloseWorkFile();
  if (index_) index_->Close();
  if (workingFolder_) {
    for (std::string_view name : kSectionFileNames) RemoveIfExists(InWorkingFolder(name));
  }
  if (!finalCleanup) return;
  walker_.reset();
  entries_.reset();
  document_.reset();
  if (bookOutput_) {
    std::unique_ptr<ByteSink> output = std::move(bookOutput_);
    output->Close();
  }
  PassOnDatabaseWarnings();
  database_.Close();
  workingFolder_.reset();
}

void BookRun::SetUp() {
  status_.ShowWaitWindow(true);
  settings_ = Settings(LoadSettingsText(dir_));

  // Everything that can refuse the run is checked before any file is written.
  book_ = BookOptions::Read(settings_);
  for (const std::string& warning : book_.warnings) status_.Warn(warning);
  ChooseFormat();
  ValidateDocumentSettings(format_, settings_, options_.paper);
  words_ = std::make_unique<BookWords>(book_, database_);
  words_->LoadAbbreviationLists(dir_);
  const auto folder = MarkedDataFolder(settings_.Text());
  if (!folder) {
    throw KindrexError(
        "No family database is selected: no \"DataFileLocation=\" line of [SetPaths] in " +
        InDir(kSettingsFileName).string() +
        " carries the mark \"*\". Choose one with Set Paths, or run 'kindrex setup --data "
        "FOLDER' in a new folder.");
  }
  dataFolder_ = fs::path(dir_) / *folder;
  database_.Open(dataFolder_);
  const Rin selected = SelectedRin();
  // The text book keeps what it always showed; a PDF or a web page, which
  // travel further, show the living by name only.
  const PrivacyOptions privacy = PrivacyOptions::Read(settings_);
  const LivingMode living = livingMode_.value_or(
      privacy.mode.value_or(format_ == BookFormat::kText ? LivingMode::kAll : LivingMode::kNames));
  privacy_ = std::make_unique<BookPrivacy>(database_, living, privacy.thresholds,
                                           YearOf(CurrentTime()), PrivateList::Load(dataFolder_));
  words_->UsePrivacy(privacy_.get());
  ageAtDeath_ = privacy.ageAtDeath;
  WarnOfUnmarkedFamilyItems();

  OpenBookOutput();
  std::vector<std::string_view> workingFiles(std::begin(kSectionFileNames),
                                             std::end(kSectionFileNames));
  workingFiles.push_back(kEndOfLineFileName);
  workingFolder_ = std::make_unique<WorkingFolder>(dir_, std::move(workingFiles));
  const BookTarget target{bookOutput_.get(),      printer_,
                          workingFolder_->Path(), confirmBackPages_,
                          book_.firstPageNumber,  options_.paper};
  document_ = documentMaker_ ? documentMaker_(settings_, status_, target)
                             : MakeBookDocument(format_, settings_, status_, target);
  // The text of the data reaches the renderer without bytes a printer obeys.
  document_ = std::make_unique<ControlFreeDocument>(std::move(document_));
  // The document gives every mention its page as it stores it.
  index_ = std::make_unique<BookIndex>(status_, [] { return 0; });
  numbering_ = std::make_unique<Numbering>(book_.numbering, book_.startingNumber,
                                           book_.generationSeparatorOn, book_.generationSeparator);
  entries_ =
      std::make_unique<EntryWriter>(book_, *words_, database_, *document_, *numbering_, dir_);
  entries_->UsePrivacy(privacy_.get());
  entries_->ShowAgeAtDeath(ageAtDeath_);
  walker_ = std::make_unique<GenerationWalker>(book_, *words_, *document_, status_, *entries_);
  walker_->PlanSections(database_, workingFolder_->Path(), selected);
  PassOnDatabaseWarnings();
}

Rin BookRun::SelectedRin() const {
  // Messages quote the value as it stands in the file.
  const std::string& typed = settings_.Get("RecordNumber=");
  const long value = NumberAtStart(typed);
  if (value <= 0) {
    throw KindrexError(
        "No starting person is selected: \"RecordNumber=\" of [PersonSelection] is " +
        (typed.empty() ? std::string("empty") : "\"" + typed + "\"") +
        ". Choose the person the book starts with in the windowed program (File > Print..., "
        "Select RIN), or give it with 'kindrex book --person RIN|NAME'.");
  }
  if (value > 65535 || !database_.HasIndividual(static_cast<Rin>(value))) {
    throw KindrexError("\"RecordNumber=" + typed +
                       "\" is beyond the family database, which holds " +
                       std::to_string(database_.IndividualCount()) + " persons.");
  }
  return static_cast<Rin>(value);
}

void BookRun::ChooseFormat() {
  const ReportLocation& location = book_.location;
  // A file named for this run takes the place of the report file or printer.
  printer_ = !location.ToFile() && !options_.output;
  if (printer_) {
    format_ = options_.format.value_or(BookFormat::kText);
    if (format_ != BookFormat::kText) {
      throw KindrexError("The book goes to printer port " + location.port +
                         ", which prints the text book; name a file to write a " +
                         std::string(FormatTitle(format_)) + " book.");
    }
  } else {
    format_ = options_.format.value_or(
        FormatOfFile(options_.output ? *options_.output : fs::path(location.fileName)));
  }
  if (!options_.paper.empty() && format_ != BookFormat::kPdf) {
    throw KindrexError("A paper is named (" + options_.paper + "), but the book is " +
                       std::string(FormatTitle(format_)) + ", not PDF.");
  }
}

void BookRun::OpenBookOutput() {
  const ReportLocation& location = book_.location;
  if (printer_) {
    // A port that stands for a file must not name one of the run's files.
    const std::optional<fs::path> file = PrinterSink::FileOf(location.port);
    if (file) RefuseProtectedOutput(*file, dir_, dataFolder_);
    auto printer = std::make_unique<PrinterSink>(location.port);
    destination_ = "printer port " + location.port + " (" + printer->Target() + ")";
    bookOutput_ = std::move(printer);
    return;
  }
  if (options_.output && *options_.output == kStandardOutputName) {
    RefuseProtectedDescriptor(STDOUT_FILENO, "standard output", dir_, dataFolder_);
    if (format_ == BookFormat::kPdf && ::isatty(STDOUT_FILENO) != 0) {
      throw KindrexError(
          "The PDF book would go to the terminal. Send standard output to a file or a pipe "
          "(kindrex book --output - > book.pdf), or name the file with --output.");
    }
    bookOutput_ = DestinationSink::StandardOutput();
    destination_ = "standard output";
    streamed_ = true;
    return;
  }
  fs::path path;
  if (options_.output) {
    path = *options_.output;
  } else {
    fs::path folder = settings_.Get("OutPutFileLocation=");
    if (location.fileName.empty()) {
      throw KindrexError("No report file is named in \"Location=\" of [OutPutSelection].");
    }
    path = (folder.empty() ? dir_ : dir_ / folder) / location.fileName;
  }
  RefuseProtectedOutput(path, dir_, dataFolder_);
  auto output = std::make_unique<DestinationSink>(path, "report file");
  destination_ = fs::absolute(output->Target()).lexically_normal().string();
  streamed_ = output->Streamed();
  bookOutput_ = std::move(output);
}

BookRun::Result BookRun::WriteSection(std::size_t sectionPosition) {
  ResetWorkingFiles(false);
  index_->CreateIndexStore(InWorkingFolder(kIndexStoreName));
  walker_->OpenWorkFile(InWorkingFolder(kWorkFileName));
  entries_->StartSection();

  status_.Show("LABEL2", TimeText(CurrentTime()));
  status_.ShowWaitWindow(false);

  const Rin rin = walker_->Sections()[sectionPosition].rin;
  const CurrentPerson first = words_->LoadPerson(rin);

  document_->StartSection(SectionStart{static_cast<int>(sectionPosition) + 1, rin,
                                       first.givenNames + " " + first.surname, index_.get()});
  if (!book_.title.empty()) {
    document_->TitlePage(
        book_.title, privacy_->Mode() == LivingMode::kAll ? "" : LivingModeText(privacy_->Mode()));
  }
  if (book_.includeIntroductory) WriteIntroductoryText();
  document_->StartBody();

  // The first person's number: the RIN or ID in those systems; in the others
  // the starting number for the first section and 1 for the further ones.
  std::string number = "1";
  int generationIndex = 1;
  if (book_.numbering == NumberingSystem::kRinNumber) {
    number = std::to_string(rin);
  } else if (book_.numbering == NumberingSystem::kIdNumber) {
    number = IdText(first.individual);
  } else if (sectionPosition == 0) {
    number = book_.startingNumber;
    const bool henry = book_.numbering == NumberingSystem::kHenryModified ||
                       book_.numbering == NumberingSystem::kHenryMormem;
    if (henry) generationIndex = CountDigits(number);
  }

  entries_->Mention(rin, number, first.surname, first.givenNames, first.title, first.birthYear,
                    first.deathYear);
  if (!walker_->Walk(first, number, generationIndex)) return Result::kStopped;

  if (!document_->Index(*index_)) return Result::kStopped;
  document_->EndSection();
  return Result::kFinished;
}

void BookRun::WriteIntroductoryText() {
  std::string_view name;
  switch (book_.numbering) {
    case NumberingSystem::kRegister:
      name = "ModReg.Txt";
      break;
    case NumberingSystem::kHenryModified:
      name = "HenNum.Txt";
      break;
    case NumberingSystem::kHenryMormem:
      name = "MorHen.Txt";
      break;
    default:
      return;
  }
  // A missing introductory text is simply left out.
  const auto path = FindFileNoCase(dir_, name);
  if (!path) return;
  document_->Introduction(TextLines(ReadWholeFile(*path, "introductory text")));
}

void BookRun::KeepPartialBook() {
  // The document ends what it has begun, so that the pages written so far
  // make a whole file; an earlier finished book under the name stays as it was.
  document_->Close(false);
  document_.reset();
  std::unique_ptr<ByteSink> output = std::move(bookOutput_);
  if (const std::optional<fs::path> partial = output->KeepPartial()) {
    destination_ = fs::absolute(*partial).lexically_normal().string();
  }
}

std::string BookRun::OutcomeText(Result result) const {
  if (result == Result::kFinished) {
    // The way of showing the living comes first, so that the sentence ends
    // with where the book is, as every outcome does.
    const LivingMode living = Living();
    const std::string where = streamed_ ? "went to " : "is in ";
    if (living == LivingMode::kAll) return "The book " + where + destination_;
    return LivingModeText(living) + "; the book " + where + destination_;
  }
  if (printer_ || streamed_) return "Stopped: the pages written so far went to " + destination_;
  return "Stopped: the pages written so far are in " + destination_;
}

void BookRun::WarnOfUnmarkedFamilyItems() {
  // An import marks the items a family gives both partners' notes with their
  // marriage, so that a private marriage keeps them; an import by an earlier
  // version (a cross-reference list, but no record of its GEDCOM file) did
  // not, and its private marriages' notes would show in the other entry.
  if (privacy_->Mode() == LivingMode::kAll || !FindFileNoCase(dataFolder_, kXrefFile) ||
      FindFileNoCase(dataFolder_, kImportedFromFile)) {
    return;
  }
  status_.Warn("The family database in " + dataFolder_.string() +
               " was imported by an earlier version of Kindrex, which did not mark the notes a "
               "family gives both partners: the note or exact date of a private marriage may "
               "show in the other partner's entry. Import the GEDCOM file again.");
}

void BookRun::PassOnDatabaseWarnings() {
  for (const std::string& warning : database_.TakeWarnings()) status_.Warn(warning);
}

void BookRun::CloseBookOutput() {
  document_->Close(true);
  document_.reset();
  std::unique_ptr<ByteSink> output = std::move(bookOutput_);
  output->Close();
}

}  // namespace kindrex
