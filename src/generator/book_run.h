// The book run: from the settings and the family database to the finished
// book, one section per starting person, with its working files in a folder
// of its own (see WorkingFolder).
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/run_status.h"
#include "database/family_database.h"
#include "document/book_document.h"
#include "generator/book_privacy.h"
#include "generator/book_words.h"
#include "generator/entry_writer.h"
#include "generator/generation_walker.h"
#include "generator/numbering.h"
#include "generator/working_folder.h"
#include "output/book_format.h"
#include "output/book_index.h"
#include "output/byte_sink.h"
#include "settings/book_options.h"
#include "settings/settings.h"

namespace kindrex {

// The working files of a run, deleted at the start of every section and at
// the end of the run.
inline constexpr std::string_view kIndexStoreName = "BookNdx.BDB";

// The output that stands for standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// What a run is asked for beyond its settings: a file to write instead of
// the report file of "Location=" (kStandardOutputName: standard output), a
// format instead of the one the file's name gives, and the paper of a PDF.
struct BookRunOptions {
  std::optional<std::filesystem::path> output;
  std::optional<BookFormat> format;
  std::string paper;
};

class BookRun {
 public:
  enum class Result { kFinished, kStopped };

  // `dir` holds KINDREX.INI, the lists and texts, and the run's working
  // folder. `confirmBackPages` answers "PRINT OTHER PAGES" (true = OK).
  BookRun(
      std::filesystem::path dir, RunStatus& status,
      std::function<bool()> confirmBackPages = [] { return true; });
  ~BookRun();
  BookRun(const BookRun&) = delete;
  BookRun& operator=(const BookRun&) = delete;

  // Writes the whole book. Throws KindrexError with a message for the user
  // when the run cannot be made; no working file is left behind either way.
  Result GenerateBook();

  // Makes the document the book is written to; by default the one of the
  // book's format. Tests record the calls through it.
  using DocumentMaker = std::function<std::unique_ptr<BookDocument>(
      const Settings& settings, RunStatus& status, const BookTarget& target)>;
  void UseDocumentMaker(DocumentMaker maker) { documentMaker_ = std::move(maker); }

  void UseOptions(BookRunOptions options) { options_ = std::move(options); }
  // What the book shows of the living, instead of "LivingPersons=" of the settings.
  void UseLivingMode(std::optional<LivingMode> mode) { livingMode_ = mode; }

  // Where the book went: the report file (for a symbolic link, the file it
  // leads to), the pipe or device, "standard output", or the printer port's
  // name; after a stop, the file that holds the pages written so far (the
  // report file's PartialBookName(), the report file itself left as it was).
  const std::string& Destination() const { return destination_; }
  // What the book showed of the living (known once the run has begun).
  LivingMode Living() const { return privacy_ ? privacy_->Mode() : LivingMode::kAll; }

  // What the user is told at the end of a run with `result`.
  std::string OutcomeText(Result result) const;

  // Closes and deletes the working files of a section; with `finalCleanup`
  // also the book output and the working folder with the list of starting
  // persons.
  void ResetWorkingFiles(bool finalCleanup);

 private:
  void SetUp();
  Rin SelectedRin() const;
  void ChooseFormat();
  void OpenBookOutput();
  void KeepPartialBook();
  Result WriteSection(std::size_t sectionPosition);
  void WriteIntroductoryText();
  void CloseBookOutput();
  // Tells the status of the damage found in the database since the last call.
  // Warns when the book keeps the living private but the database comes from
  // an import whose family notes are not marked with their marriage.
  void WarnOfUnmarkedFamilyItems();
  void PassOnDatabaseWarnings();
  std::filesystem::path InDir(std::string_view name) const;
  std::filesystem::path InWorkingFolder(std::string_view name) const;

  std::filesystem::path dir_;
  RunStatus& status_;
  std::function<bool()> confirmBackPages_;
  DocumentMaker documentMaker_;
  BookRunOptions options_;
  std::optional<LivingMode> livingMode_;

  Settings settings_;
  BookOptions book_;
  BookFormat format_ = BookFormat::kText;
  std::filesystem::path dataFolder_;
  FamilyDatabase database_;
  std::unique_ptr<BookPrivacy> privacy_;
  bool ageAtDeath_ = false;
  std::unique_ptr<BookWords> words_;
  std::unique_ptr<WorkingFolder> workingFolder_;
  std::unique_ptr<ByteSink> bookOutput_;
  std::unique_ptr<BookDocument> document_;
  std::unique_ptr<BookIndex> index_;
  std::unique_ptr<Numbering> numbering_;
  std::unique_ptr<EntryWriter> entries_;
  std::unique_ptr<GenerationWalker> walker_;
  std::string destination_;
  bool printer_ = false;
  bool streamed_ = false;  // to a pipe, a device or standard output
};

}  // namespace kindrex
