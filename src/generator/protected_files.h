// The files a book may never be written over: the settings, the lists and
// texts, the family database and the files that go with it, the GEDCOM file
// the database was imported from, and the working files of every run.
#pragma once
#include <filesystem>
#include <string_view>

namespace kindrex {

// Throws KindrexError, before anything is created, when writing the book to
// `output` would replace, empty or write into one of the protected files:
// those of `settingsDir` (KINDREX.INI, KINDREX.TMP, TAGS.INI, Tags.Cpy,
// Title.Ini, Location.Ini, controlp.ini, the introductory texts), those of
// `dataFolder` (the four database files, Private.Ini, XrefRin.Txt and
// ImportedFrom.Txt), the GEDCOM file that ImportedFrom.Txt names, and any
// file in a run's working folder. Files are compared by identity (device and
// inode, following symbolic links), so that a symbolic or hard link to one
// of them is refused; a name not yet taken is refused when it stands in a
// protected file's folder under that file's name in any letter case.
void RefuseProtectedOutput(const std::filesystem::path& output,
                           const std::filesystem::path& settingsDir,
                           const std::filesystem::path& dataFolder);

// The same for an output already open as descriptor `fd` (standard output),
// which the messages call `name`: refused when it is one of those files.
void RefuseProtectedDescriptor(int fd, std::string_view name,
                               const std::filesystem::path& settingsDir,
                               const std::filesystem::path& dataFolder);

}  // namespace kindrex
