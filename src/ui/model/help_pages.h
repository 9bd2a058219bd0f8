// The commands of `kindrex` as the help pages and the command line both
// describe them, and the text of Help > Contents.
#pragma once
#include <string>
#include <string_view>

namespace kindrex::ui {

struct CommandSummary {
  std::string_view name;
  std::string_view purpose;
};

// Every command of `kindrex`, the book first.
inline constexpr CommandSummary kCommands[] = {
    {"book", "Write the book the settings file describes"},
    {"persons", "List the persons of the database, by name"},
    {"import-gedcom", "Make a family database from a GEDCOM file"},
    {"setup", "Write the default settings and lists into a folder"},
    {"demo", "Make the demo family and its settings in a folder"},
};

// Help > Contents: the road to a book in the windows, and the commands of a
// shell, for the settings in `folder`.
std::string HelpContents(std::string_view folder);

}  // namespace kindrex::ui
