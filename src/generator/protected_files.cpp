// The files a book may never be written over.
#include "generator/protected_files.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/error.h"
#include "common/files.h"
#include "database/family_database.h"
#include "database/imported_from.h"
#include "database/person_finder.h"
#include "database/private_list.h"
#include "generator/working_folder.h"
#include "output/byte_sink.h"
#include "settings/settings.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// Files are compared by device and inode rather than by name, so a hard link or a symbolic link to
// a protected file has the same identity as the file itself.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

// The identity of the file `path` names, following links; none when it
// does not exist.
std::optional<Identity> IdentityOf(const fs::path& path) {
  // stat follows symbolic links, so a link yields the identity of the file it points to; any
  // failure of stat, not only a missing file, gives no identity.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return Identity{status.st_dev, status.st_ino};
}

// The identity of an already open descriptor, such as standard output, which has no path to stat.
std::optional<Identity> IdentityOf(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return Identity{status.st_dev, status.st_ino};
}

// A bare file name has no parent path, so "." stands for the current folder; it can then still be
// listed and given an identity.
fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Protected files of one folder, named without regard to letter case.
struct ProtectedGroup {
  std::string_view what;
  fs::path folder;
  std::vector<std::string> names;
};

// The two groups of the settings folder always come first; the two database groups are added only
// with a data folder, and the GEDCOM group only when ReadImportedFrom names a file, so there are
// two to five groups.
std::vector<ProtectedGroup> ProtectedGroups(const fs::path& settingsDir,
                                            const fs::path& dataFolder) {
  const fs::path settings = settingsDir.empty() ? fs::path(".") : settingsDir;
  std::vector<ProtectedGroup> groups = {
      {"the settings file",
       settings,
       {std::string(kSettingsFileName), std::string(kSettingsTempName)}},
      {"a list or text that the book is made with",
       settings,
       {"TAGS.INI", "Tags.Cpy", "Title.Ini", "Location.Ini", "controlp.ini", "ModReg.Txt",
        "HenNum.Txt", "MorHen.Txt"}},
  };
  if (dataFolder.empty()) return groups;
  groups.push_back({"a file of the family database",
                    dataFolder,
                    {std::string(kIndividualFile), std::string(kMarriageFile),
                     std::string(kNameFile), std::string(kNoteFile)}});
  groups.push_back(
      {"a file that goes with the family database",
       dataFolder,
       {std::string(kPrivateListFile), std::string(kXrefFile), std::string(kImportedFromFile)}});
  // The GEDCOM file may lie anywhere, so its group is its own folder with its file name as the one
  // name.
  if (const std::optional<fs::path> gedcom = ReadImportedFrom(dataFolder)) {
    groups.push_back({"the GEDCOM file the family database was imported from",
                      FolderOf(*gedcom),
                      {gedcom->filename().string()}});
  }
  return groups;
}

[[noreturn]] void Refuse(std::string_view output, std::string_view what, const fs::path& file) {
  throw KindrexError("The book cannot be written to " + std::string(output) + ": that is " +
                     std::string(what) + " (" + file.string() +
                     "), which would be lost. Choose another report file name or folder.");
}

// Refuses `output` (whose identity is `outputId` when it exists) when it is
// one of the protected files of `groups`.
void RefuseProtectedIdentity(std::string_view output, const Identity& outputId,
                             const std::vector<ProtectedGroup>& groups) {
  for (const ProtectedGroup& group : groups) {
    std::error_code ec;
    for (fs::directory_iterator it(group.folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      for (const std::string& protectedName : group.names) {
        // An entry matches only when its name equals a protected name in any letter case and it is
        // the same file; an entry whose identity cannot be read gives an empty optional, which
        // never equals outputId.
        if (EqualNoCase(name, protectedName) && IdentityOf(it->path()) == outputId) {
          Refuse(output, group.what, it->path());
        }
      }
    }
    // A file named by its exact path (the GEDCOM file) in a folder that
    // cannot be listed.
    for (const std::string& protectedName : group.names) {
      // This pass runs even when the listing above failed (ec set), but it only matches the name
      // exactly as written.
      if (IdentityOf(group.folder / protectedName) == outputId) {
        Refuse(output, group.what, group.folder / protectedName);
      }
    }
  }
}

}  // namespace

// Two checks: an existing output is compared by identity with every protected file; then the name
// the book will take is refused when it sits in the working folder of a run or in a protected
// folder under a protected name.
void RefuseProtectedOutput(const fs::path& output, const fs::path& settingsDir,
                           const fs::path& dataFolder) {
  const std::string shown = output.string();
  const std::vector<ProtectedGroup> groups = ProtectedGroups(settingsDir, dataFolder);
  // A name not yet taken has no identity, so only the name check below can refuse it.
  if (const std::optional<Identity> id = IdentityOf(output)) {
    RefuseProtectedIdentity(shown, *id, groups);
  }
  // The name the book will take: the end of a chain of links.
  const fs::path target = FollowLinks(output);
  const fs::path folder = FolderOf(target);
  std::error_code ec;
  const fs::path realFolder = fs::canonical(folder, ec);
  // When the folder cannot be resolved (ec set), the working-folder check is skipped.
  if (!ec && IsWorkingFolderName(realFolder.filename().string())) {
    Refuse(shown, "in the working folder of a book run", realFolder);
  }
  const std::optional<Identity> folderId = IdentityOf(folder);
  // With no folder there, no protected file can stand beside the target.
  if (!folderId) return;
  const std::string name = target.filename().string();
  for (const ProtectedGroup& group : groups) {
    // Folders are compared by identity, so "." and the same folder given by its full path match.
    if (IdentityOf(group.folder) != folderId) continue;
    for (const std::string& protectedName : group.names) {
      // This refuses the name even when the protected file does not exist yet.
      if (EqualNoCase(name, protectedName)) Refuse(shown, group.what, group.folder / protectedName);
    }
  }
}

// Only the identity check applies here: a descriptor has no name to compare with the protected
// names.
void RefuseProtectedDescriptor(int fd, std::string_view name, const fs::path& settingsDir,
                               const fs::path& dataFolder) {
  if (const std::optional<Identity> id = IdentityOf(fd)) {
    RefuseProtectedIdentity(name, *id, ProtectedGroups(settingsDir, dataFolder));
  }
}

}  // namespace kindrex
