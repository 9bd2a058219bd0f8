// The book run: set-up, one section per starting person, and the finish.
#include "generator/book_run.h"

#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "generator/protected_files.h"
#include "output/clock.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// The comma-separated fields of "Location=": kind, report file name, port.
struct Location {
  int kind = 0;
  std::string fileName;
  std::string port;
};

Location ParseLocation(const std::string& value) {
  Location location;
  location.kind = value.empty() ? 0 : static_cast<int>(NumberAtStart(value.substr(0, 1)));
  const size_t first = value.find(',');
  if (first == std::string::npos) return location;
  const size_t second = value.find(',', first + 1);
  location.fileName = value.substr(first + 1, second == std::string::npos
                                                  ? std::string::npos
                                                  : second - first - 1);
  if (second != std::string::npos) location.port = value.substr(second + 1);
  return location;
}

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

BookRun::Result BookRun::GenerateBook() {
  try {
    SetUp();
    for (std::size_t section = 0; section < startList_.size(); ++section) {
      if (WriteSection(section) == Result::kStopped) {
        KeepPartialBook();
        ResetWorkingFiles(true);
        return Result::kStopped;
      }
    }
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
  workFile_.Close();
  if (index_) index_->Close();
  for (std::string_view name :
       {kIndexStoreName, kWorkFileName, kPrintTmpName, kIndexScratchName, kStartListScratchName}) {
    RemoveIfExists(InDir(name));
  }
  if (!finalCleanup) return;
  document_.reset();
  if (bookOutput_) {
    std::unique_ptr<ByteSink> output = std::move(bookOutput_);
    output->Close();
  }
  database_.Close();
  RemoveIfExists(InDir(kEndOfLineFileName));
}

void BookRun::SetUp() {
  status_.ShowWaitWindow(true);
  settings_ = Settings(LoadSettingsText(dir_));
  words_ = std::make_unique<BookWords>(settings_, database_);
  words_->SetUpBookWords();

  RemoveIfExists(InDir(kEndOfLineFileName));
  ResetWorkingFiles(false);
  endOfLine_ = settings_.Number("EndofLineIndividuals=") != 0;

  // Everything that can refuse the run is checked before any file is written.
  ChooseFormat();
  ValidateDocumentSettings(format_, settings_, options_.paper);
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
  std::optional<long> firstPageNumber;
  generationLimit_ = 0;
  if (!endOfLine_) {
    if (settings_.Flag("SelectStartingPageNumber=") != 0) {
      firstPageNumber = settings_.BoundedFlagNumber("SelectStartingPageNumber=", 1, kMaxPageNumber,
                                                    OutOfRange::kRefuse);
    }
    if (settings_.Flag("NumberofGenerations=") != 0) {
      generationLimit_ = static_cast<int>(settings_.BoundedFlagNumber(
          "NumberofGenerations=", 0, kMaxGenerationLimit, OutOfRange::kRefuse));
    }
  }

  OpenBookOutput();
  const BookTarget target{bookOutput_.get(), printer_,        dir_,
                         confirmBackPages_,  firstPageNumber, options_.paper};
  document_ = documentMaker_ ? documentMaker_(settings_, status_, target)
                             : MakeBookDocument(format_, settings_, status_, target);
  // The document gives every mention its page as it stores it.
  index_ = std::make_unique<BookIndex>(status_, [] { return 0; });

  systemName_ = TrimRight(settings_.Get("Numbering="));
  system_ = NumberingSystemNamed(systemName_);
  startNumber_ = "1";
  if (!endOfLine_ && settings_.Flag("StartingSystemNumber=") != 0) {
    startNumber_ = TrimRight(settings_.FlagText("StartingSystemNumber="));
  }
  numberCentred_ = settings_.Number("NumberAt=") == 10;
  const std::string separator = TrimRight(settings_.Get("Use3GenerationSeperator="));
  numbering_ = std::make_unique<Numbering>(
      system_, startNumber_, settings_.Flag("Use3GenerationSeperator=") != 0,
      separator.empty() ? ' ' : separator.back());
  childAncestors_.clear();

  startList_ = BuildStartList(database_, dir_, selected, endOfLine_);
}

Rin BookRun::SelectedRin() const {
  const long value = NumberAtStart(settings_.Get("RecordNumber="));
  if (value <= 0) {
    throw KindrexError(
        "No starting person is selected: \"RecordNumber=\" of [PersonSelection] is " +
        (settings_.Get("RecordNumber=").empty() ? std::string("empty")
                                                : settings_.Get("RecordNumber=")) +
        ". Choose the person the book starts with in the windowed program (File > Print..., "
        "Select RIN), or give it with 'kindrex book --person RIN|NAME'.");
  }
  if (value > 65535 || !database_.HasIndividual(static_cast<Rin>(value))) {
    throw KindrexError("\"RecordNumber=" + std::to_string(value) +
                       "\" is beyond the family database, which holds " +
                       std::to_string(database_.IndividualCount()) + " persons.");
  }
  return static_cast<Rin>(value);
}

void BookRun::ChooseFormat() {
  const Location location = ParseLocation(settings_.Get("Location="));
  // A file named for this run takes the place of the report file or printer.
  printer_ = location.kind != 1 && !options_.output;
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
  const Location location = ParseLocation(settings_.Get("Location="));
  if (printer_) {
    // A port that stands for a file must not name one of the run's files.
    const std::optional<fs::path> file = PrinterSink::FileOf(location.port);
    if (file) RefuseProtectedOutput(*file, dir_, dataFolder_);
    auto printer = std::make_unique<PrinterSink>(location.port);
    destination_ = "printer port " + location.port + " (" + printer->Target() + ")";
    bookOutput_ = std::move(printer);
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
  bookOutput_ = std::make_unique<FileSink>(path, "report file", true);
  destination_ = fs::absolute(path).lexically_normal().string();
}

BookRun::Result BookRun::WriteSection(std::size_t sectionPosition) {
  ResetWorkingFiles(false);
  index_->CreateIndexStore(InDir(kIndexStoreName));
  workFile_.Create(InDir(kWorkFileName));
  mentioned_.reset();

  status_.Show("LABEL2", TimeText(CurrentTime()));
  status_.ShowWaitWindow(false);

  workPosition_ = 0;
  const Rin rin = startList_[sectionPosition].rin;
  currentRin_ = rin;
  currentAncestors_.clear();
  current_ = words_->LoadPerson(rin);

  document_->StartSection(SectionStart{static_cast<int>(sectionPosition) + 1, rin,
                                       current_.givenNames + " " + current_.surname, index_.get()});
  const std::string title = settings_.Get("Title=");
  if (!title.empty()) document_->TitlePage(title);
  if (settings_.Number("IncludeIntroductory=") != 0) WriteIntroductoryText();
  document_->StartBody();

  if (system_ == NumberingSystem::kRinNumber) {
    systemNumber_ = std::to_string(rin);
    generationIndex_ = 1;
  } else if (system_ == NumberingSystem::kIdNumber) {
    systemNumber_ = IdText(current_.individual);
    generationIndex_ = 1;
  } else if (sectionPosition == 0) {
    systemNumber_ = startNumber_;
    const bool henry =
        system_ == NumberingSystem::kHenryModified || system_ == NumberingSystem::kHenryMormem;
    generationIndex_ = henry ? CountDigits(startNumber_) : 1;
  } else {
    systemNumber_ = "1";
    generationIndex_ = 1;
  }

  MarkMention(rin, systemNumber_, current_.surname, current_.givenNames, current_.title,
              current_.birthYear, current_.deathYear);

  lastHeadingWord_.clear();
  generationsPrinted_ = 0;
  pageBreakPending_ = false;

  if (GenerationLoop() == Result::kStopped) return Result::kStopped;

  if (!document_->Index(*index_)) return Result::kStopped;
  document_->EndSection();
  return Result::kFinished;
}

void BookRun::WriteIntroductoryText() {
  std::string_view name;
  switch (system_) {
    case NumberingSystem::kRegister: name = "ModReg.Txt"; break;
    case NumberingSystem::kHenryModified: name = "HenNum.Txt"; break;
    case NumberingSystem::kHenryMormem: name = "MorHen.Txt"; break;
    default: return;
  }
  // A missing introductory text is simply left out.
  const auto path = FindFileNoCase(dir_, name);
  if (!path) return;
  document_->Introduction(TextLines(ReadWholeFile(*path, "introductory text")));
}

BookRun::Result BookRun::GenerationLoop() {
  for (;;) {
    if (generationIndex_ <= 0) generationIndex_ = 1;
    const std::string word = GenerationWord(generationIndex_);
    if (word != lastHeadingWord_) {
      if (generationLimit_ != 0 && generationLimit_ == generationsPrinted_) break;
      const std::string heading = word + " GENERATION";
      document_->GenerationHeading(heading, generationsPrinted_ + 1, pageBreakPending_);
      status_.Show("LABEL6", heading);
      lastHeadingWord_ = word;
      ++generationsPrinted_;
    }

    if (status_.StopRequested()) return Result::kStopped;

    std::string processing = current_.givenNames + " " + current_.surname;
    if (!current_.title.empty()) processing += ", " + current_.title + " ";
    processing += "-" + std::to_string(current_.rin);
    status_.Show("LABEL8", processing);

    document_->StartEntry(
        EntryStart{systemNumber_, currentRin_, generationsPrinted_, numberCentred_});
    WritePersonHeading(HeadingMode::kMain, currentRin_, 0);
    childrenListedSoFar_ = 0;
    WriteMarriages();

    if (!endedWithPeriod_) WriteText(".");

    WriteNotes(currentRin_);
    WriteChildren(currentRin_);
    document_->EndEntry();
    pageBreakPending_ = settings_.Number("PageBreakAfterEachGeneration=") != 0;

    if (!TakeNextPerson()) break;
  }
  return Result::kFinished;
}

bool BookRun::TakeNextPerson() {
  WorkRecord record;
  do {
    ++workPosition_;
    if (workPosition_ > workFile_.Count()) return false;
    record = workFile_.Read(workPosition_);
  } while (record.skipFlag == 'Y');
  systemNumber_ = record.number;
  generationIndex_ = record.generation;
  currentRin_ = record.rin;
  currentAncestors_ = record.ancestors;
  current_ = words_->LoadPerson(record.rin);
  return true;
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
  if (result == Result::kFinished) return "The book is in " + destination_;
  if (printer_) return "Stopped: the pages written so far went to " + destination_;
  return "Stopped: the pages written so far are in " + destination_;
}

void BookRun::CloseBookOutput() {
  document_->Close(true);
  document_.reset();
  std::unique_ptr<ByteSink> output = std::move(bookOutput_);
  output->Close();
}

void BookRun::WritePhrase(const std::vector<TextRun>& phrase) {
  std::string_view last;
  for (const TextRun& run : phrase) {
    if (!run.text.empty()) last = run.text;
  }
  endedWithPeriod_ = !last.empty() && last.back() == '.';
  document_->WritePhrase(phrase);
}

void BookRun::WriteText(std::string_view text, TextStyle style, Rin person) {
  WritePhrase({TextRun{std::string(text), style, person}});
}

void BookRun::MarkMention(Rin rin, const std::string& reference, const std::string& surname,
                          const std::string& givenNames, const std::string& title, int birthYear,
                          int deathYear) {
  mentioned_.set(rin);
  document_->Mark(IndexMark{rin, reference, surname, givenNames, title, birthYear, deathYear});
}

}  // namespace kindrex
