// The name index printed in character cells.
#include "output/text_index.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/error.h"
#include "common/text.h"

namespace kindrex {
namespace {

// Index.Tmp: the formatted lines as 80-byte records, written in order and
// read back by number.
class IndexScratch {
 public:
  // "w+b" creates or empties the file and opens it for both writing and reading, so a single
  // handle serves Append and Line. If it cannot be opened, the error carries the system's errno
  // text.
  explicit IndexScratch(const std::filesystem::path& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "w+b");
    if (file_ == nullptr) {
      throw KindrexError("Cannot create the index file " + path.string() + ": " +
                         std::strerror(errno) + ".");
    }
  }
  ~IndexScratch() {
    if (file_ != nullptr) std::fclose(file_);
  }
  // Copying is deleted because two copies would each fclose the same FILE.
  IndexScratch(const IndexScratch&) = delete;
  IndexScratch& operator=(const IndexScratch&) = delete;

  // Each line is padded with blanks, or cut, to exactly kIndexLineLength bytes. This keeps record
  // n at byte n * 80, which Line relies on, and count_ counts the records written.
  void Append(std::string_view line) {
    char record[kIndexLineLength];
    std::memset(record, ' ', sizeof record);
    std::memcpy(record, line.data(), std::min(line.size(), sizeof record));
    if (std::fwrite(record, 1, sizeof record, file_) != sizeof record) {
      throw KindrexError("Cannot write the index file " + path_.string() + ".");
    }
    ++count_;
  }
  std::size_t Count() const { return count_; }
  // Line `n` (from 0), trailing blanks removed.
  std::string Line(std::size_t n) {
    char record[kIndexLineLength];
    // The fseek sets the record position and also meets the C stdio rule that a positioning call
    // must come between writing and reading on an update stream.
    if (std::fseek(file_, static_cast<long>(n * kIndexLineLength), SEEK_SET) != 0 ||
        std::fread(record, 1, sizeof record, file_) != sizeof record) {
      throw KindrexError("Cannot read the index file " + path_.string() + ".");
    }
    // Removing trailing blanks drops the padding, and also any blanks the line itself ended with.
    return TrimRight(std::string_view(record, sizeof record));
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace

std::string IndexEntryLine(const IndexEntry& entry, const Settings& settings,
                           const PrinterCodes& codes, int columnWidth) {
  const std::string given = TrimRight(entry.GivenName);
  // A missing given name is printed as a row of underscores, still wrapped in the italic codes.
  std::string line = "     " + codes.ItalicOn + (given.empty() ? "_____" : given) + codes.ItalicOff;
  const std::string title = TrimRight(entry.Title);
  if (!title.empty()) line += ", " + title;
  if (settings.Number("Index-IncludeBirthDeath=") != 0 &&
      (entry.BirthDate > 0 || entry.DeathDate > 0)) {
    line += " (";
    if (entry.BirthDate > 0) line += std::to_string(entry.BirthDate);
    line += "-";
    if (entry.DeathDate > 0) line += std::to_string(entry.DeathDate);
    line += ")";
  }
  const std::string number = TrimRight(entry.BookNumber);
  // A page number of zero or more gets a leading blank; a negative one keeps only its minus sign.
  const std::string page = (entry.PageNumber >= 0 ? " " : "") + std::to_string(entry.PageNumber);
  const char filler = settings.Number("Index-UseDotLeaders=") != 0 ? '.' : ' ';
  const long length = static_cast<long>(line.size());
  // Negative fill counts give no filler at all.
  auto fill = [&](long n) { return std::string(static_cast<size_t>(std::max(0L, n)), filler); };
  switch (settings.Number("IndexType=")) {
    case 7:
      // Right-aligns the book number. With columnWidth 66, a 30-byte line and number "12", the
      // fill is 66-30-2-2 = 32, and the total is 30+1+32+1+2 = 66.
      line +=
          " " + fill(columnWidth - length - static_cast<long>(number.size()) - 2) + " " + number;
      break;
    case 8:
      // Right-aligns the page: 1 + (W - L - P - 1) + P added to L gives exactly W.
      line += " " + fill(columnWidth - length - static_cast<long>(page.size()) - 1) + page;
      break;
    case 9: {
      // An entry too long for its column grows by the missing width instead.
      const long n = columnWidth - length - static_cast<long>(number.size()) -
                     static_cast<long>(page.size()) - 3;
      // Example: W 40, L 38, number of 3 bytes, page " 12": n = 40-38-3-3-3 = -7, so 7 fillers are
      // used instead of none.
      line += " " + number + " " + fill(std::labs(n)) + page;
      break;
    }
    // Any other IndexType adds neither the book number nor the page.
    default:
      break;
  }
  return line;
}

bool PrintIndex(BookIndex& index, BookWriter& writer, const Settings& settings, RunStatus& status,
                const std::filesystem::path& scratchPath) {
  status.Show("LABEL6", "INDEX");
  const PrinterCodes& codes = writer.Codes();
  long columns = settings.Number("IndexColumns=");
  // Any value other than 2 or 3 means one column.
  if (columns != 2 && columns != 3) columns = 1;
  const long leftMargin = settings.Number("LeftMargin=");
  const long rightMargin = settings.Number("RightMargin=");
  // With margins of 5 and 5, two columns get (132-10)/2 = 61 bytes each, and one column gets 80-10
  // = 70.
  const int columnWidth = static_cast<int>(columns == 2 ? (132 - (leftMargin + rightMargin)) / 2
                                                        : 80 - (leftMargin + rightMargin));
  if (columns == 3) {
    writer.EndPage(80, 2);
    return true;
  }
  writer.EndPage(80, 1);

  IndexScratch lines(scratchPath);
  const std::string searchText = settings.Flag("Index-UseSurnameSearchCharacter=") != 0
                                     ? settings.FlagText("Index-UseSurnameSearchCharacter=")
                                     : std::string();
  // A surname heading is written each time the upper-cased surname changes between consecutive
  // entries. The starting value makes the first entry open a heading unless its surname is that
  // same text.
  std::string previousSurname = "12345";
  bool stopped = false;
  index.ForEachInNameOrder([&](const IndexEntry& entry) {
    if (status.StopRequested()) {
      // stopped carries the request out of the walk, so PrintIndex returns false without printing
      // any lines.
      stopped = true;
      return false;
    }
    const std::string surname = ToUpperCodePage(TrimRight(entry.Surname));
    if (surname != previousSurname) {
      // An empty surname gets a bold row of underscores and no search text.
      lines.Append(surname.empty() ? codes.BoldOn + "_______" + codes.BoldOff
                                   : codes.BoldOn + surname + codes.BoldOff + searchText);
      previousSurname = surname;
    }
    lines.Append(IndexEntryLine(entry, settings, codes, columnWidth));
    std::string name = TrimRight(entry.GivenName) + " " + TrimRight(entry.Surname);
    if (!TrimRight(entry.Title).empty()) name += ", " + TrimRight(entry.Title);
    status.Show("LABEL8", name);
    return true;
  });
  if (stopped) return false;

  // Without control codes the lines are printed one per row, even though they were formatted to
  // the two-column width.
  if (codes.codesOff) columns = 1;
  const std::size_t count = lines.Count();
  if (columns == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      writer.PrintBookLine(lines.Line(i), "", "", false, true, 80, false);
    }
    writer.EndPage(80, 2);
    return true;
  }

  // Two columns: each page takes 2 x R lines, the first R on the left and
  // the next R on the right; the lines left over share a last page evenly.
  const long rowWidth = std::max(0L, 132 - (leftMargin + rightMargin));
  // Builds a blank row of rowWidth bytes, puts the left line at 0 and the right line at
  // columnWidth, and clips anything past the row's end. The row is printed between the Pitch17 and
  // Pitch10 codes.
  auto printRow = [&](const std::string& left, const std::string& right) {
    std::string row(static_cast<size_t>(rowWidth), ' ');
    auto put = [&](size_t at, const std::string& text) {
      if (at >= row.size()) return;
      row.replace(at, std::min(text.size(), row.size() - at), text.substr(0, row.size() - at));
    };
    put(0, left);
    put(static_cast<size_t>(columnWidth), right);
    writer.PrintBookLine(TrimRight(row), codes.Pitch17, codes.Pitch10, false, true, 132, false);
  };
  // A page has at least one row, whatever the blank-line settings say.
  const std::size_t rows = static_cast<std::size_t>(
      std::max(1L, settings.Number("PageSize=") - settings.Number("TopBlankLines=") -
                       settings.Number("BottomBlankLines=")));
  const std::size_t fullPages = count / (2 * rows);
  for (std::size_t page = 0; page < fullPages; ++page) {
    const std::size_t base = page * 2 * rows;
    for (std::size_t r = 0; r < rows; ++r)
      printRow(lines.Line(base + r), lines.Line(base + rows + r));
    writer.EndPage(80, 1);
  }
  const std::size_t base = fullPages * 2 * rows;
  const std::size_t leftOver = count - base;
  const std::size_t lastRows = (leftOver + 1) / 2;
  for (std::size_t j = 0; j < lastRows; ++j) {
    printRow(lines.Line(base + j),
             lastRows + j < leftOver ? lines.Line(base + lastRows + j) : std::string());
  }
  writer.EndPage(80, 2);
  return true;
}

}  // namespace kindrex
