// Small file-system helpers shared by the modules.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kindrex {

// Whether two file names are the same but for the case of their ASCII letters.
bool EqualNoCase(std::string_view a, std::string_view b);

// The path of the file `name` in `folder`, matched without regard to letter
// case (a database copied from an old system may be called INDIV2.DAT). An
// exact match wins; otherwise the first case-insensitive match in the folder.
// Empty when no such regular file exists.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);

// A folder as a message names it: absolute, without a trailing "/" (the
// current folder "." becomes its real path).
std::string FolderName(const std::filesystem::path& folder);

// Reads a whole file as bytes; throws KindrexError naming `what` on failure.
std::string ReadWholeFile(const std::filesystem::path& path, std::string_view what);

// Replaces `target` with `bytes` so that a crash never leaves a half-written
// file: the bytes go to `temporary`, are flushed to disk, and `temporary` is
// then renamed over `target`. Throws KindrexError on failure (and removes
// `temporary`, leaving `target` as it was).
void WriteFileDurably(const std::filesystem::path& temporary, const std::filesystem::path& target,
                      std::string_view bytes);

// Whether WriteFileBeside replaces a file of the name or leaves it.
enum class FileWrite { kReplace, kKeepExisting };

// Writes `bytes` as WriteFileDurably does, through a temporary of a name of
// its own beside `target` (`temporaryPrefix` and six letters, as mkstemp
// makes them; the prefix defaults to the target's name and "."), so that two
// programs writing the same file at once never share a temporary. A replaced
// file keeps its permissions. With kKeepExisting an existing `target` stays
// as it is, even one made while this call runs: returns false, having written
// nothing. Throws KindrexError on failure (leaving `target` as it was).
bool WriteFileBeside(const std::filesystem::path& target, std::string_view bytes,
                     FileWrite mode = FileWrite::kReplace, std::string_view temporaryPrefix = {});

// Turns LF line ends into CR LF (lines already ending in CR LF stay as they are).
std::string ToCrLf(std::string_view text);

}  // namespace kindrex
