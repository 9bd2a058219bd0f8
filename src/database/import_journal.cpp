// An import's files staged, journaled and put in place together: see
// import_journal.h.
#include "database/import_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "common/files.h"
#include "common/text.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalHeader = "KINDREX IMPORT JOURNAL";
constexpr std::string_view kJournalEnd = "END";

bool IsImportedFile(std::string_view name) {
  return std::find(kImportedFiles.begin(), kImportedFiles.end(), name) != kImportedFiles.end();
}

void Step(const ImportStepHook& hook, const std::string& step) {
  if (hook) hook(step);
}

// Makes the names created, renamed or removed in `folder` durable.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Whether the open folder `fd` is still the one at `path`.
bool StillAt(int fd, const fs::path& path) {
  struct stat opened = {};
  struct stat named = {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

KindrexError CannotFinish(const fs::path& folder, const std::string& why) {
  return KindrexError("The import into " + FolderName(folder) +
                      " that was stopped part-way cannot be finished (" + why +
                      "): the database there may be a mix of two. Import the GEDCOM file again.");
}

// Puts the staged files of `entries` in place (those not yet moved), then
// removes the journal and the staging folder.
void Complete(const fs::path& folder, const fs::path& staging,
              const std::vector<JournalEntry>& entries, const ImportStepHook& hook) {
  for (const JournalEntry& entry : entries) {
    const fs::path staged = staging / entry.name;
    std::error_code ec;
    if (!fs::is_regular_file(staged, ec)) {
      // Moved already, unless the staged file was lost.
      if (!fs::is_regular_file(folder / entry.name, ec)) {
        throw CannotFinish(folder, "neither the staged nor the new " + entry.name + " is there");
      }
      continue;
    }
    if (fs::file_size(staged, ec) != entry.bytes || ec) {
      throw CannotFinish(folder, "the staged " + entry.name + " is not whole");
    }
    // A file of the old database whose name differs in case only goes first,
    // or it would stay beside the new one.
    while (const auto old = FindFileNoCase(folder, entry.name)) {
      if (old->filename() == entry.name) break;
      if (!fs::remove(*old, ec) || ec) {
        throw CannotFinish(folder, "cannot remove " + old->string() + ": " + ec.message());
      }
      Step(hook, "removed " + old->filename().string());
    }
    if (::rename(staged.c_str(), (folder / entry.name).c_str()) != 0) {
      throw CannotFinish(folder,
                         "cannot move " + entry.name + " into place: " + std::strerror(errno));
    }
    Step(hook, "installed " + entry.name);
  }
  SyncFolder(folder);
  std::error_code ec;
  fs::remove(staging / kImportJournalFile, ec);
  SyncFolder(staging);
  Step(hook, "journal removed");
  fs::remove_all(staging, ec);
  SyncFolder(folder);
  Step(hook, "staging folder removed");
}

// Reads the entries of a journal; what is wrong with it, or "" when whole.
std::string ReadJournal(std::string_view text, std::vector<JournalEntry>& entries) {
  const std::vector<std::string> lines = TextLines(text);
  if (lines.empty() || lines.front() != kJournalHeader) return "it has no heading";
  if (lines.size() < 3 || lines.back() != kJournalEnd) return "it is not whole";
  for (size_t n = 1; n + 1 < lines.size(); ++n) {
    const std::string& line = lines[n];
    const size_t tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    if (tab == std::string::npos || !IsImportedFile(name)) {
      return "line " + std::to_string(n + 1) + " names no file of a family database";
    }
    const std::string_view size = std::string_view(line).substr(tab + 1);
    if (size.empty() || size.size() > 15 ||
        !std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return "line " + std::to_string(n + 1) + " has no size";
    }
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const JournalEntry& e) { return e.name == name; })) {
      return name + " is named twice";
    }
    entries.push_back({name, std::stoull(std::string(size))});
  }
  return "";
}

// Finishes or throws away what the staging folder holds; the caller holds its lock.
void Recover(const fs::path& folder, const fs::path& staging) {
  const fs::path journal = staging / kImportJournalFile;
  std::error_code ec;
  if (!fs::exists(journal, ec)) {
    // Stopped before its journal: the old database is whole.
    fs::remove_all(staging, ec);
    return;
  }
  std::string text;
  try {
    text = ReadWholeFile(journal, "the import journal");
  } catch (const KindrexError& error) {
    throw CannotFinish(folder, error.what());
  }
  std::vector<JournalEntry> entries;
  if (const std::string why = ReadJournal(text, entries); !why.empty()) {
    throw CannotFinish(folder, "its journal " + journal.string() + " is damaged: " + why);
  }
  Complete(folder, staging, entries, {});
}

}  // namespace

std::string ImportJournalText(const std::vector<JournalEntry>& entries) {
  std::string text = std::string(kJournalHeader) + "\n";
  for (const JournalEntry& entry : entries) {
    text += entry.name + "\t" + std::to_string(entry.bytes) + "\n";
  }
  return text + std::string(kJournalEnd) + "\n";
}

std::vector<JournalEntry> ParseImportJournal(std::string_view text, std::string_view where) {
  std::vector<JournalEntry> entries;
  if (const std::string why = ReadJournal(text, entries); !why.empty()) {
    throw KindrexError("The import journal " + std::string(where) + " is damaged: " + why + ".");
  }
  return entries;
}

void FinishInterruptedImport(const fs::path& folder) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  const fs::path staging = dir / kImportStagingFolder;
  // A few rounds at most: another import may come and go while we wait.
  for (int round = 0; round < 3; ++round) {
    std::error_code ec;
    if (!fs::is_directory(staging, ec)) return;
    const Descriptor lock(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (lock.get() < 0) {
      const std::string why = std::strerror(errno);
      if (fs::exists(staging / kImportJournalFile, ec)) {
        throw CannotFinish(dir, "cannot open " + staging.string() + ": " + why);
      }
      return;
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      // Another process is importing. While it stages its files the old
      // database is whole; while it renames them, it is waited for.
      if (!fs::exists(staging / kImportJournalFile, ec)) return;
      ::flock(lock.get(), LOCK_EX);
      continue;
    }
    if (!StillAt(lock.get(), staging)) continue;
    Recover(dir, staging);
    return;
  }
}

StagedImport::StagedImport(const fs::path& folder, ImportStepHook afterStep)
    : folder_(folder.empty() ? fs::path(".") : folder),
      staging_(folder_ / kImportStagingFolder),
      afterStep_(std::move(afterStep)) {
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) {
    createdFolder_ = fs::create_directories(folder_, ec);
    if (ec) {
      throw KindrexError("Cannot create the folder " + folder_.string() + ": " + ec.message() +
                         ".");
    }
  }
  try {
    FinishInterruptedImport(folder_);
  } catch (const KindrexError&) {
    // Whatever an earlier import left half done, this one replaces every file.
    fs::remove_all(staging_, ec);
  }
  if (::mkdir(staging_.c_str(), 0755) != 0) {
    const int error = errno;
    std::error_code ignored;
    if (createdFolder_) fs::remove(folder_, ignored);
    if (error == EEXIST) {
      throw KindrexError("Another import into " + FolderName(folder_) +
                         " is under way; try again when it has finished.");
    }
    throw KindrexError("Cannot create the folder " + staging_.string() + ": " +
                       std::strerror(error) + ".");
  }
  lock_ = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ >= 0) ::flock(lock_, LOCK_EX | LOCK_NB);
}

StagedImport::~StagedImport() {
  if (!installed_) Abandon();
  if (lock_ >= 0) ::close(lock_);
}

void StagedImport::Abandon() {
  std::error_code ec;
  fs::remove_all(staging_, ec);
  if (createdFolder_) fs::remove(folder_, ec);  // only when nothing else is in it
}

void StagedImport::Stage(std::string_view name, std::string_view bytes) {
  if (!IsImportedFile(name) || installed_) {
    throw KindrexError("An import cannot stage " + std::string(name) + ".");
  }
  const std::string file(name);
  WriteFileDurably(staging_ / (file + ".new"), staging_ / file, bytes);
  staged_.erase(std::remove_if(staged_.begin(), staged_.end(),
                               [&](const JournalEntry& e) { return e.name == file; }),
                staged_.end());
  staged_.push_back({file, bytes.size()});
  Step(afterStep_, "staged " + file);
}

void StagedImport::Install() {
  for (std::string_view name : kImportedFiles) {
    if (std::none_of(staged_.begin(), staged_.end(),
                     [&](const JournalEntry& e) { return e.name == name; })) {
      throw KindrexError("An import must write " + std::string(name) + ".");
    }
  }
  // The staging folder's own name, then the journal, durable before any rename.
  SyncFolder(folder_);
  WriteFileDurably(staging_ / (std::string(kImportJournalFile) + ".new"),
                   staging_ / kImportJournalFile, ImportJournalText(staged_));
  installed_ = true;  // from here on the journal decides: a stopped run is finished later
  Step(afterStep_, "journal written");
  Complete(folder_, staging_, staged_, afterStep_);
}

}  // namespace kindrex
