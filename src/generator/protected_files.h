// The files a book may never be written over: the settings, the lists and
// texts, the family database and the run's own working files.
#pragma once
#include <filesystem>

namespace kindrex {

// Throws KindrexError, before anything is created, when writing the book to
// `output` (or to the ".part" file the book is written through first) would
// replace or empty one of the files of `workDir` (KINDREX.INI, KINDREX.TMP,
// TAGS.INI, Tags.Cpy, Title.Ini, Location.Ini, controlp.ini, the introductory
// texts and the working files of a run) or of the family database in
// `dataFolder`. Files are compared as resolved files: a symbolic or hard link
// to one of them is refused, and so is its name in another letter case.
void RefuseProtectedOutput(const std::filesystem::path& output,
                           const std::filesystem::path& workDir,
                           const std::filesystem::path& dataFolder);

}  // namespace kindrex
