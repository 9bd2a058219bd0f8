// The text of Help > Contents.
#include "ui/model/help_pages.h"

#include <algorithm>

namespace kindrex::ui {

std::string HelpContents(std::string_view folder) {
  std::string text =
      "Kindrex writes a descendants book from a family-history database:\n"
      "1. Option > Set Paths...: pick the folder of the family database.\n"
      "2. File > Print...: where the book goes (a report file or a printer), "
      "the notes and the numbering; then Select RIN.\n"
      "3. Type the record number (RIN) of the first person and press Generate "
      "Book. The status window follows the run; Stop ends it early.\n"
      "\n"
      "The settings are KINDREX.INI in ";
  text += folder;
  text +=
      "; the run's working files are made there and removed at its end.\n"
      "The same in a shell there, as kindrex COMMAND (--help tells more):\n";
  // nameWidth is the length of the longest command name, so every purpose starts in one column.
  // For example, "import-gedcom" has 13 characters, so "book" is followed by 13 - 4 + 2 = 11
  // blanks.
  size_t nameWidth = 0;
  for (const CommandSummary& command : kCommands) {
    nameWidth = std::max(nameWidth, command.name.size());
  }
  for (const CommandSummary& command : kCommands) {
    text += "  ";
    text += command.name;
    text.append(nameWidth - command.name.size() + 2, ' ');
    text += command.purpose;
    text += '\n';
  }
  // Each command line ends in '\n'. Removing the last one leaves the text without a final line
  // break. kCommands has entries, so there is always a character to remove.
  text.pop_back();
  return text;
}

}  // namespace kindrex::ui
