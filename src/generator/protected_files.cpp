// The files a book may never be written over.
#include "generator/protected_files.h"

#include <string>
#include <string_view>
#include <system_error>

#include "common/error.h"
#include "common/files.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

struct ProtectedGroup {
  std::string_view what;
  bool inDataFolder;
  std::initializer_list<std::string_view> names;
};

const ProtectedGroup kProtected[] = {
    {"the settings file", false, {"KINDREX.INI", "KINDREX.TMP"}},
    {"a list or text that the book is made with",
     false,
     {"TAGS.INI", "Tags.Cpy", "Title.Ini", "Location.Ini", "controlp.ini", "ModReg.Txt",
      "HenNum.Txt", "MorHen.Txt"}},
    {"a working file of the book run",
     false,
     {"Wtg.Wtg", "EOLRel.Dat", "Temp.Cpy", "BookNdx.BDB", "Index.Tmp", "Print.Tmp"}},
    {"a file of the family database", true, {"Indiv2.Dat", "Marr2.Dat", "Name2.Dat", "Notes2.Dat"}},
};

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

[[noreturn]] void Refuse(const fs::path& output, std::string_view what, const fs::path& file) {
  throw KindrexError("The book cannot be written to " + output.string() + ": that is " +
                     std::string(what) + " (" + file.string() +
                     "), which would be lost. Choose another report file name or folder.");
}

}  // namespace

void RefuseProtectedOutput(const fs::path& output, const fs::path& workDir,
                           const fs::path& dataFolder) {
  fs::path part = output;
  part += ".part";
  for (const fs::path& written : {output, part}) {
    const fs::path writtenFolder = written.has_parent_path() ? written.parent_path() : ".";
    for (const ProtectedGroup& group : kProtected) {
      const fs::path& folder = group.inDataFolder ? dataFolder : workDir;
      const bool sameFolder = SameFile(writtenFolder, folder.empty() ? "." : folder);
      for (std::string_view name : group.names) {
        // The same name in the same folder, in any letter case: on a folder
        // that ignores case it is the same file, and the program finds its
        // files whatever their case.
        if (sameFolder && EqualNoCase(written.filename().string(), name)) {
          Refuse(output, group.what, folder / name);
        }
        // A link to the file under any other name.
        const auto existing = FindFileNoCase(folder, name);
        if (existing && SameFile(written, *existing)) Refuse(output, group.what, *existing);
      }
    }
  }
}

}  // namespace kindrex
