// kindrex: the command. `kindrex book` writes a book from the settings of a
// folder, `kindrex setup` prepares a folder, `kindrex demo` builds the demo.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/console_status.h"
#include "app/demo_family.h"
#include "app/person_commands.h"
#include "app/setup.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "gedcom/gedcom_import.h"
#include "generator/book_run.h"
#include "settings/privacy_options.h"
#include "settings/settings.h"
#include "ui/model/help_pages.h"
#include "ui/windowed_program.h"

namespace fs = std::filesystem;
using namespace kindrex;

namespace {

// "PRINT OTHER PAGES" on the terminal; without one the answer is OK.
bool AskBackPages(bool noBackPages) {
  // With --no-back-pages the held-back back pages are refused at once, before any look at the
  // terminal.
  if (noBackPages) return false;
  // With no terminal on standard input nobody can turn the paper or answer, so the answer is OK
  // and the back pages print.
  if (::isatty(STDIN_FILENO) == 0) return true;
  std::cerr << "PRINT OTHER PAGES: Turn paper over to print rest of Book.\n"
               "Press Enter for OK, or type c and Enter to cancel: "
            << std::flush;
  std::string answer;
  // End of input, such as Ctrl-D or a closed standard input, cancels just as typing c would.
  if (!std::getline(std::cin, answer)) return false;
  // Only the first character counts: an empty line is OK, "cancel" or "C" cancels, and "yes" or
  // "ok" is OK.
  return answer.empty() || (answer[0] != 'c' && answer[0] != 'C');
}

int RunBook(const fs::path& dir, bool noBackPages, bool quiet, BookRunOptions options,
            std::optional<LivingMode> living) {
  // The constructor installs the handlers for Ctrl-C, SIGTERM and SIGHUP, and the destructor puts
  // back the defaults, so a stop signal means Stop only while this function runs.
  ConsoleStatus status(quiet);
  // The lambda captures only the flag by value, so it stays usable for as long as the run keeps
  // it.
  BookRun run(dir, status, [noBackPages] { return AskBackPages(noBackPages); });
  // This is read before `options` is moved into the run on the next line; after the move it can no
  // longer be looked at.
  const bool bookOnStandardOutput = options.output && *options.output == kStandardOutputName;
  run.UseOptions(std::move(options));
  run.UseLivingMode(living);
  const BookRun::Result result = run.GenerateBook();
  // This clears the progress line first, so the outcome text starts at the left edge and not after
  // the redrawn status.
  status.Finish();
  // A stop reports on standard error even when quiet. The exit status is 128 plus the signal
  // number, so Ctrl-C (SIGINT, 2) gives 130; a stop with no signal recorded gives 128.
  if (result == BookRun::Result::kStopped) {
    std::cerr << "kindrex: " << EscapeForTerminal(run.OutcomeText(result)) << "\n";
    // The status of a program ended by that signal, as the shell reports it.
    return 128 + status.StopSignal();
  }
  // When quiet, a finished book ends with status 0 and no message.
  if (quiet) return 0;
  // A book on standard output keeps it to itself.
  (bookOnStandardOutput ? std::cerr : std::cout)
      << EscapeForTerminal(run.OutcomeText(result)) << "\n";
  return 0;
}

// Names are reported joined to `dir` as given, so a relative folder prints relative paths. A file
// that cannot be written makes WriteSetupFiles throw KindrexError, so this function only ever
// returns 0.
int RunSetup(const fs::path& dir, const std::optional<fs::path>& data) {
  const SetupResult result = WriteSetupFiles(dir, data);
  for (const std::string& name : result.written) {
    std::cout << "wrote " << EscapeForTerminal((dir / name).string()) << "\n";
  }
  for (const std::string& name : result.kept) {
    std::cout << "kept the existing " << EscapeForTerminal((dir / name).string()) << "\n";
  }
  return 0;
}

int RunDemo(const fs::path& dir) {
  const fs::path family = dir / "family";
  // The family comes from its GEDCOM file, through the importer.
  const fs::path gedcom = dir / "ashworth.ged";
  // The folder has to exist before the GEDCOM file can be written into it.
  fs::create_directories(dir);
  // An existing ashworth.ged is left alone, so edits to it survive a rerun. Only a missing one
  // gets the bundled text, with ashworth.ged.new passed alongside it.
  if (!fs::exists(gedcom)) WriteFileDurably(dir / "ashworth.ged.new", gedcom, DemoFamilyGedcom());
  // Every run imports from whatever ashworth.ged holds at that moment, not from the bundled text.
  const unsigned persons = static_cast<unsigned>(ImportGedcom(gedcom, family).persons);
  // The family folder becomes the selected data folder only if the settings file is written by
  // this call; an existing settings file is kept as it is.
  const SetupResult result = WriteSetupFiles(dir, family);
  // This is true only when this call wrote the settings file, so on a rerun the demo's choices
  // never overwrite settings the user has changed.
  const bool freshSettings = std::find(result.written.begin(), result.written.end(),
                                       std::string(kSettingsFileName)) != result.written.end();
  if (freshSettings) {
    // The demo's own choices, over the defaults.
    static constexpr std::pair<std::string_view, std::string_view> kDemoSettings[] = {
        {"CapitalizeSurname=", "1"},
        {"AbbreviateTitleField=", "1"},
        {"AbbreviateThird&FourthFields=", "1"},
        {"Preposition=", "5"},
        {"Index-IncludeBirthDeath=", "1"},
        {"Index-UseDotLeaders=", "1"},
        {"IndexType=", "9"},
        {"Notes=", "4"},
        {"Title=", "The Descendants of Captain Josiah Ashworth of Marblehead"},
        {"Header=", "1,The Ashworth Family"},
        {"IndexHeader=", "Index of Names"},
        {"RecordNumber=", "1"},
        {"IncludeIntroductory=", "1"}};
    // Each key, written with its '=', is set in turn on the settings text. The edited text is then
    // handed back for UpdateSettingsFile to store.
    UpdateSettingsFile(dir, [](std::string text) {
      for (const auto& [key, value] : kDemoSettings) SetSettingValue(text, key, value);
      return text;
    });
  }
  // The whole message is escaped, because both folder names come from the command line.
  std::cout << EscapeForTerminal("The demo family (" + std::to_string(persons) +
                                 " persons) is in " + family.string() + "; the settings are in " +
                                 (dir / std::string(kSettingsFileName)).string())
            << "\n";
  return 0;
}

int RunImport(const fs::path& file, const fs::path& into, bool select, bool lossy, bool truncate) {
  if (select) {
    // The settings are checked, or written, before anything is imported.
    CheckSettingsForSelect(".");
    if (!fs::exists(kSettingsFileName)) {
      std::cout << "No " << kSettingsFileName << " here: writing the default settings first.\n";
      // This writes the default settings into the current folder with no data folder. The
      // selection at the end then points them at `into`.
      RunSetup(".", std::nullopt);
    }
  }
  // The bar is drawn only when standard error is a terminal; anywhere else its carriage returns
  // would pile up in a log.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  // `shown` holds the last percentage drawn. Starting at -1 makes the first callback draw, even at
  // 0%.
  int shown = -1;
  ImportOptions options;
  options.lossy = lossy;
  options.truncate = truncate;
  const ImportSummary summary = ImportGedcom(
      file, into,
      [&](double done) {
        // The fraction is cut down to a whole number, not rounded: 0.999 shows 99%.
        const int percent = static_cast<int>(done * 100);
        // The bar is redrawn only when the whole percentage changes, so there is at most one write
        // per percent.
        if (!terminal || percent == shown) return;
        shown = percent;
        // The bar has 25 cells, one for each 4 percent: 50% fills 12 cells and leaves 13 spaces,
        // and 100% fills all 25.
        const int filled = percent / 4;
        std::cerr << "\r[" << std::string(static_cast<size_t>(filled), '#')
                  << std::string(static_cast<size_t>(25 - filled), ' ') << "] " << percent << "%"
                  << std::flush;
      },
      options);
  // This clears the bar's line before the report goes to standard output.
  if (terminal) std::cerr << "\r\x1b[K";
  std::cout << EscapeForTerminal("Imported " + file.string() + " into " + into.string() + ":\n" +
                                 summary.Report() +
                                 "The GEDCOM cross-references and record numbers are listed in " +
                                 summary.xrefFile.string() + ".\n");
  if (summary.privatePersons != 0) {
    std::cout << summary.privatePersons
              << (summary.privatePersons == 1 ? " person is" : " persons are")
              << " marked private (RESN privacy or confidential) in "
              << EscapeForTerminal(summary.privateFile.string()) << ".\n";
  }
  // The settings are changed only after the import has returned and its report has been printed.
  if (select) {
    SelectDataFolder(".", into);
    std::cout << "The settings file now selects " << EscapeForTerminal(into.string())
              << " as the data folder.\n";
  }
  return 0;
}

// The summary of the command `name` that the help pages also show.
std::string PurposeOf(std::string_view name) {
  // A name that kCommands does not list gives an empty summary, not an error.
  for (const ui::CommandSummary& command : ui::kCommands) {
    if (command.name == name) return std::string(command.purpose);
  }
  return {};
}

// Lets a check of an existing file or folder refuse a name without adding
// its own word to the value's description in --help.
template <typename Check>
CLI::Validator Quietly(const Check& check) {
  // The check still refuses bad names; the empty description only keeps it out of the help text.
  return check.description("");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kindrex 2.0: descendants books from a family-history database", "kindrex"};
  // At most one command may be given. With none, main falls through to the windowed program at its
  // end.
  app.require_subcommand(0, 1);

  auto* book = app.add_subcommand("book", PurposeOf("book"));
  std::string bookDir = ".";
  bool noBackPages = false;
  bool quiet = false;
  // A folder that does not exist is refused while parsing, before any command runs.
  book->add_option("--dir", bookDir,
                   "Folder of KINDREX.INI and the working files\n"
                   "(default: the current folder)")
      ->check(Quietly(CLI::ExistingDirectory))
      ->option_text("FOLDER");
  book->add_flag("--no-back-pages", noBackPages,
                 "Two-sided printing: do not print the held-back\n"
                 "back pages");
  book->add_flag("--quiet", quiet, "Print nothing but errors");
  std::string bookOutput, bookFormat, bookPaper;
  book->add_option("--output", bookOutput,
                   "Write the book to this file instead of the report\n"
                   "file or printer of the settings; .pdf makes a PDF,\n"
                   ".html or .htm a web page, other names a text book;\n"
                   "- writes it to standard output (text unless\n"
                   "--format says otherwise)")
      ->option_text("FILE");
  // Only text, pdf and html get through, so FormatNamed below always receives one of these three
  // words.
  book->add_option("--format", bookFormat, "The book's format, whatever the file's name says")
      ->check(CLI::IsMember({"text", "pdf", "html"}).description(""))
      ->option_text("text|pdf|html");
  book->add_option("--paper", bookPaper,
                   "The paper of a PDF book: a4, letter, or another\n"
                   "name libpaper knows (default: the system's paper,\n"
                   "/etc/papersize)")
      ->option_text("NAME");
  std::string bookLiving;
  // Only these four words get through the check, so LivingModeNamed below always receives one of
  // them.
  book->add_option("--living", bookLiving,
                   "What the book shows of the living: all, names\n"
                   "(the name only), living (Living SURNAME) or omit\n"
                   "(default: LivingPersons= of the settings, else all\n"
                   "for a text book and names for PDF and web pages)")
      ->check(CLI::IsMember({"all", "names", "living", "omit"}).description(""))
      ->option_text("MODE");
  std::string bookPerson;
  book->add_option("--person", bookPerson,
                   "Start from this person: a record number (RIN),\n"
                   "a GEDCOM cross-reference (@I12@) or words of\n"
                   "the name; saved as RecordNumber= in the settings")
      ->option_text("RIN|NAME");
  book->footer(
      "Without --output the book goes where File > Print... of the windowed program\n"
      "says (Location= of [OutPutSelection]). Ctrl-C stops it, keeping the pages\n"
      "written so far in NAME.part.EXT for a book NAME.EXT, as Printout.part.Rpt or\n"
      "Book.part.pdf (a pipe or a device keeps what it got).");

  auto* setup = app.add_subcommand("setup", PurposeOf("setup"));
  std::string setupDir = ".";
  std::string dataFolder;
  setup
      ->add_option("folder", setupDir,
                   "Folder to prepare, created when missing\n"
                   "(default: the current folder); files already\n"
                   "there are kept")
      ->option_text(" ");
  setup->add_option("--data", dataFolder, "Folder of the family database to select")
      ->check(Quietly(CLI::ExistingDirectory))
      ->option_text("FOLDER");

  auto* demo = app.add_subcommand("demo", PurposeOf("demo"));
  // Without a folder argument the demo goes into ./demo, relative to the current folder.
  std::string demoDir = "demo";
  demo->add_option("folder", demoDir,
                   "Folder for the demo, created when missing\n"
                   "(default: demo)")
      ->option_text(" ");

  auto* import = app.add_subcommand("import-gedcom", PurposeOf("import-gedcom"));
  std::string gedcomFile, importDir;
  bool selectImported = false;
  import->add_option("file", gedcomFile, "The GEDCOM file (.ged)")
      ->required()
      ->check(Quietly(CLI::ExistingFile))
      ->option_text("(required)");
  import->add_option("--into", importDir, "Folder for the database files")
      ->required()
      ->option_text("FOLDER (required)");
  import->add_flag("--select", selectImported,
                   "Make the folder the data folder of KINDREX.INI\n"
                   "in the current folder (written with the default\n"
                   "settings when missing)");
  bool lossy = false;
  import->add_flag("--lossy", lossy,
                   "Leave out what the database has no field for\n"
                   "(other names, family notes, the exact text of\n"
                   "simplified dates) instead of keeping it in the\n"
                   "notes");
  bool truncate = false;
  import->add_flag("--truncate", truncate,
                   "Import what fits when the file holds more persons,\n"
                   "families, words or notes than a database can\n"
                   "(65,535 of each), leaving out the rest; without\n"
                   "it such a file is refused");

  auto* persons = app.add_subcommand("persons", PurposeOf("persons"));
  std::string personsDir = ".";
  std::vector<std::string> personWords;
  persons
      ->add_option("--dir", personsDir,
                   "Folder of KINDREX.INI (its selected database),\n"
                   "or a database folder (default: the current one)")
      ->check(Quietly(CLI::ExistingDirectory))
      ->option_text("FOLDER");
  persons
      ->add_option("name", personWords,
                   "Words of the name to look for (any case, with\n"
                   "or without accents); none lists everybody")
      ->option_text(" ");

  // This is the program's own --dir, used only by the windowed program. Each command has its own
  // --dir.
  std::string windowDir = ".";
  app.add_option("--dir", windowDir, "Folder of KINDREX.INI (default: the current one)")
      ->check(Quietly(CLI::ExistingDirectory))
      ->option_text("FOLDER");
  app.footer(
      "Without a command, kindrex starts the windowed program.\n"
      "kindrex COMMAND --help tells more about a command.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // The messages of the command line quote the names given on it.
    std::ostringstream out, err;
    // app.exit writes the help or the error message into these streams and returns the status to
    // exit with. --help arrives here too, because CLI11 reports it as a parse error with status 0.
    const int status = app.exit(error, out, err);
    std::cout << EscapeForTerminal(out.str());
    std::cerr << EscapeForTerminal(err.str());
    return status;
  }

  try {
    // Only one command can be parsed, so at most one of these branches runs.
    if (book->parsed()) {
      // The starting person is settled before the run begins. A choice that names nobody, or
      // several persons, throws KindrexError and so produces no book.
      if (!bookPerson.empty()) ChooseStartingPerson(bookDir, bookPerson);
      BookRunOptions options;
      // The standard-output name is kept as it is. Any other name is made absolute now, against
      // the current folder and not against --dir.
      if (bookOutput == kStandardOutputName) {
        options.output = fs::path(kStandardOutputName);
      } else if (!bookOutput.empty()) {
        options.output = fs::absolute(bookOutput);
      }
      if (!bookFormat.empty()) options.format = FormatNamed(bookFormat);
      options.paper = bookPaper;
      // An empty --living passes nullopt, which leaves the choice to the settings.
      return RunBook(bookDir, noBackPages, quiet, std::move(options),
                     bookLiving.empty() ? std::nullopt : LivingModeNamed(bookLiving));
    }
    if (persons->parsed()) return RunPersons(personsDir, personWords);
    if (setup->parsed()) {
      return RunSetup(setupDir,
                      dataFolder.empty() ? std::nullopt : std::optional<fs::path>(dataFolder));
    }
    if (demo->parsed()) return RunDemo(demoDir);
    if (import->parsed()) return RunImport(gedcomFile, importDir, selectImported, lossy, truncate);
  } catch (const KindrexError& error) {
    std::cerr << "kindrex: " << EscapeForTerminal(error.what()) << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "kindrex: unexpected failure: " << EscapeForTerminal(error.what()) << "\n";
    return 1;
  }
  // Only the program name reaches the windowed program; the arguments parsed above are not passed
  // on, and the folder goes in as windowDir.
  char* programName[] = {argv[0], nullptr};
  return RunWindowedProgram(1, programName, windowDir);
}
