// The summary of the next book for the main window.
#include "ui/model/next_book.h"

#include <algorithm>
#include <optional>

#include "common/cp437.h"
#include "common/error.h"
#include "ui/model/message_text.h"
#include "ui/model/output_selection_model.h"
#include "ui/model/person_selection_model.h"
#include "ui/model/set_paths_model.h"

namespace kindrex::ui {
namespace fs = std::filesystem;

namespace {

// These are the menu paths to the dialogs. They are appended to a value that reports a missing
// choice, so the line says where the choice is made.
constexpr std::string_view kSetPathsWay = "Option \u25b8 Set Paths...";
constexpr std::string_view kPrintWay = "File \u25b8 Print...";

// The noun agrees with the count: 1 gives "1 person" and 2 gives "2 persons".
std::string PersonsText(unsigned count) {
  return std::to_string(count) + (count == 1 ? " person" : " persons");
}

}  // namespace

std::vector<NextBookLine> DescribeNextBook(const fs::path& dir) {
  std::vector<NextBookLine> lines;
  OutputSelectionModel output;
  SetPathsModel paths;
  PersonSelectionModel person;
  bool databaseOpen = false;
  // All three models read the settings in `dir`. The first KindrexError, such as a missing
  // section, replaces the whole summary with one "Settings" line that gives its message.
  try {
    output.Load(dir);
    paths.Load(dir);
    databaseOpen = person.Load(dir);
  } catch (const KindrexError& error) {
    return {{"Settings", error.what()}};
  }

  // The family database, and the person the book starts from.
  const std::string folder = person.dataFolder();
  // count stays 0 without an open database. The starting-person tests below check databaseOpen
  // first, so this 0 is never compared with a RIN.
  const unsigned count = databaseOpen ? person.IndividualCount() : 0;
  if (databaseOpen) {
    lines.push_back({"Family database", folder + "  (" + PersonsText(count) + ")"});
  } else if (folder.empty()) {
    lines.push_back({"Family database", "none chosen: " + std::string(kSetPathsWay)});
  } else {
    lines.push_back({"Family database", "none in " + folder + ": " + std::string(kSetPathsWay)});
  }
  // RecordNumberOf gives 0 for text that is no number, zero, negative or exactly 65536. It gives 1
  // for any number above 65536.
  const Rin rin = RecordNumberOf(person.recordNumberText()).rin;
  std::string starting;
  if (!databaseOpen) {
    starting = "chosen after the family database";
  } else if (rin == 0) {
    starting = "none chosen: " + std::string(kPrintWay) + ", Select RIN";
  } else if (rin > count) {
    starting = "RIN " + std::to_string(rin) +
               " is not in the family database: " + std::string(kPrintWay) + ", Select RIN";
  } else {
    // FullName returns code-page bytes, but summary values are UTF-8, so the name is converted
    // before it is shown.
    std::string name = Cp437ToUtf8(person.FullName(rin));
    if (name.empty()) name = "(no name)";
    starting = name + ", RIN " + std::to_string(rin);
  }
  lines.push_back({"Starting person", starting});

  // The numbering system and the destination.
  const std::vector<std::string>& numbering = OutputSelectionModel::NumberingNames();
  // The index is checked against the list size as well as for presence. An index outside the list
  // is reported the same way as no choice.
  lines.push_back({"Numbering", output.numberingIndex && *output.numberingIndex < numbering.size()
                                    ? numbering[*output.numberingIndex]
                                    : "none chosen: " + std::string(kPrintWay)});
  std::string destination;
  if (output.location() == LocationOption::kPrinter) {
    const std::vector<std::string>& ports = OutputSelectionModel::PortNames();
    destination = output.portIndex && *output.portIndex < ports.size()
                      ? "printer port " + ports[*output.portIndex]
                      : "a printer port not chosen: " + std::string(kPrintWay);
  } else if (output.reportFileName.empty()) {
    destination = "no report file named: " + std::string(kPrintWay);
  } else {
    // As the book run names the report file: in the output folder, which
    // is taken from the settings file's folder.
    const fs::path folder = paths.outputFolder;
    // An empty output folder means the settings folder itself; otherwise the folder is joined
    // under `dir`. For example, dir /home/a, folder "out" and file "Printout.Rpt" give
    // /home/a/out/Printout.Rpt.
    const fs::path path = (folder.empty() ? dir : dir / folder) / output.reportFileName;
    std::error_code ec;
    // The error-code overload does not throw. If making the path absolute fails, the joined path
    // is shown instead, still normalised.
    const fs::path absolute = fs::absolute(path, ec);
    destination = (ec ? path : absolute).lexically_normal().string();
  }
  lines.push_back({"Goes to", destination});
  return lines;
}

std::string NextBookText(const std::vector<NextBookLine>& lines, std::size_t width,
                         std::size_t screenWidth, std::size_t screenHeight) {
  std::string text;
  // The size warning comes before the summary, wrapped to `width` and followed by a blank line.
  if (screenWidth < kSmallestScreenWidth || screenHeight < kSmallestScreenHeight) {
    text += WrapText("The terminal is " + std::to_string(screenWidth) + "x" +
                         std::to_string(screenHeight) + ": make it at least " +
                         std::to_string(kSmallestScreenWidth) + "x" +
                         std::to_string(kSmallestScreenHeight) + " to see the dialogs whole.",
                     width) +
            "\n\n";
  }
  text += "The next book\n";
  std::size_t labelWidth = 0;
  for (const NextBookLine& line : lines) labelWidth = std::max(labelWidth, line.label.size());
  for (const NextBookLine& line : lines) {
    // Each label is padded to the longest one plus two blanks, so the values line up. With "Family
    // database" (15 characters) as the longest, "Numbering" (9) gets 8 blanks after its colon.
    const std::string label =
        "  " + line.label + ":" + std::string(labelWidth - line.label.size() + 2, ' ');
    // room is at least 1, so ShortenPath gets a positive width even when the label fills the whole
    // line.
    const std::size_t room = width > label.size() ? width - label.size() : 1;
    text +=
        label + (line.value.starts_with('/') ? ShortenPath(line.value, room) : line.value) + "\n";
  }
  return text + "\n" +
         WrapText("To make it: File \u25b8 Print..., then Select RIN and Generate Book.", width);
}

}  // namespace kindrex::ui
