// The name index of a book section, stored in SQLite and printed in columns.
#include "output/book_index.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/error.h"
#include "common/text.h"

namespace kindrex {
namespace {

// Names are compared in capitals, the shorter text as if padded with blanks,
// so that Smith and SMITH sort together and a stored width changes nothing.
int CompareBookNames(void*, int lengthA, const void* a, int lengthB, const void* b) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  const int length = std::max(lengthA, lengthB);
  for (int i = 0; i < length; ++i) {
    const unsigned char cx = i < lengthA ? UpperCodePage(x[i]) : ' ';
    const unsigned char cy = i < lengthB ? UpperCodePage(y[i]) : ' ';
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  return 0;
}

std::string Cut(std::string_view text, std::size_t width) {
  return TrimRight(text.substr(0, std::min(width, text.size())));
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  return text == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(text),
                                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Index.Tmp: the formatted lines as 80-byte records, written in order and
// read back by number.
class IndexScratch {
 public:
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
  IndexScratch(const IndexScratch&) = delete;
  IndexScratch& operator=(const IndexScratch&) = delete;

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
    if (std::fseek(file_, static_cast<long>(n * kIndexLineLength), SEEK_SET) != 0 ||
        std::fread(record, 1, sizeof record, file_) != sizeof record) {
      throw KindrexError("Cannot read the index file " + path_.string() + ".");
    }
    return TrimRight(std::string_view(record, sizeof record));
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace

BookIndex::BookIndex(RunStatus& status, std::function<int()> currentPage)
    : status_(status), currentPage_(std::move(currentPage)) {}

BookIndex::~BookIndex() {
  try {
    Close();
  } catch (...) {
  }
}

void BookIndex::Fail(const std::string& doing) {
  const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
  throw KindrexError("Cannot " + doing + " the name index " + path_.string() + ": " + reason +
                     ".");
}

void BookIndex::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("set up");
}

void BookIndex::CreateIndexStore(const std::filesystem::path& path) {
  Close();
  path_ = path;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    Fail("create");
  }
  if (sqlite3_create_collation(db_, "BOOKNAME", SQLITE_UTF8, nullptr, CompareBookNames) !=
      SQLITE_OK) {
    Fail("set up");
  }
  // A scratch file of one section: no journal, no waiting for the disk.
  Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;"
       "PRAGMA temp_store=FILE;");
  // The two indexes are built in one pass when the rows are read back, which
  // is much quicker than keeping them up to date row by row; meanwhile the
  // persons already indexed are known from a set of RINs.
  Exec("CREATE TABLE BookIndex(\"Order\" INTEGER, RecordNumber INTEGER, PageNumber INTEGER,"
       " BookNumber TEXT, Surname TEXT COLLATE BOOKNAME, GivenName TEXT COLLATE BOOKNAME,"
       " Title TEXT COLLATE BOOKNAME, BirthDate INTEGER, DeathDate INTEGER);"
       "BEGIN;");
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO BookIndex VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)", -1,
                         &insert_, nullptr) != SQLITE_OK) {
    Fail("set up");
  }
  rowCount_ = 0;
  indexed_.reset();
  indexesBuilt_ = false;
}

void BookIndex::AddIndexEntry(Rin rin, std::string_view bookNumber, std::string_view surname,
                              std::string_view givenName, std::string_view title, int birthYear,
                              int deathYear) {
  AddIndexEntry(IndexMark{rin, std::string(bookNumber), std::string(surname),
                          std::string(givenName), std::string(title), birthYear, deathYear},
                currentPage_());
}

void BookIndex::AddIndexEntry(const IndexMark& mark, int page) {
  const Rin rin = mark.rin;
  const int birthYear = mark.birthYear;
  const int deathYear = mark.deathYear;
  const std::string number = Cut(mark.reference, kBookNumberWidth);
  const std::string surnameText = Cut(mark.surname, kSurnameWidth);
  const std::string givenText = Cut(mark.givenNames, kGivenNameWidth);
  const std::string titleText = Cut(mark.title, kTitleWidth);
  sqlite3_reset(insert_);
  sqlite3_bind_int64(insert_, 1, rowCount_ + 1);
  sqlite3_bind_int(insert_, 2, static_cast<std::int16_t>(rin));
  sqlite3_bind_int(insert_, 3, page);
  sqlite3_bind_text(insert_, 4, number.data(), static_cast<int>(number.size()), SQLITE_STATIC);
  sqlite3_bind_text(insert_, 5, surnameText.data(), static_cast<int>(surnameText.size()),
                    SQLITE_STATIC);
  sqlite3_bind_text(insert_, 6, givenText.data(), static_cast<int>(givenText.size()),
                    SQLITE_STATIC);
  sqlite3_bind_text(insert_, 7, titleText.data(), static_cast<int>(titleText.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int(insert_, 8, static_cast<std::int16_t>(birthYear));
  sqlite3_bind_int(insert_, 9, static_cast<std::int16_t>(deathYear));
  if (sqlite3_step(insert_) != SQLITE_DONE) Fail("add to");
  ++rowCount_;
  indexed_.set(rin);
  status_.Show("LABEL10", std::to_string(rowCount_));
}

bool BookIndex::IsIndexed(Rin rin) { return indexed_.test(rin); }

void BookIndex::ForEachInNameOrder(const std::function<bool(const IndexEntry&)>& visit) {
  if (!indexesBuilt_) {
    Exec("CREATE INDEX Person ON BookIndex(RecordNumber);"
         "CREATE INDEX NameIndex ON BookIndex(Surname, GivenName, Title, \"Order\");");
    indexesBuilt_ = true;
  }
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "SELECT \"Order\", RecordNumber, PageNumber, BookNumber, Surname,"
                         " GivenName, Title, BirthDate, DeathDate FROM BookIndex"
                         " INDEXED BY NameIndex ORDER BY Surname, GivenName, Title, \"Order\"",
                         -1, &rows, nullptr) != SQLITE_OK) {
    Fail("read");
  }
  int result;
  while ((result = sqlite3_step(rows)) == SQLITE_ROW) {
    IndexEntry entry;
    entry.Order = sqlite3_column_int(rows, 0);
    entry.RecordNumber = sqlite3_column_int(rows, 1);
    entry.PageNumber = sqlite3_column_int(rows, 2);
    entry.BookNumber = ColumnText(rows, 3);
    entry.Surname = ColumnText(rows, 4);
    entry.GivenName = ColumnText(rows, 5);
    entry.Title = ColumnText(rows, 6);
    entry.BirthDate = static_cast<std::int16_t>(sqlite3_column_int(rows, 7));
    entry.DeathDate = static_cast<std::int16_t>(sqlite3_column_int(rows, 8));
    if (!visit(entry)) {
      result = SQLITE_DONE;
      break;
    }
  }
  sqlite3_finalize(rows);
  if (result != SQLITE_DONE) Fail("read");
}

void BookIndex::Close() {
  if (db_ == nullptr) return;
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db_);
  db_ = nullptr;
}

std::string IndexEntryLine(const IndexEntry& entry, const Settings& settings,
                           const PrinterCodes& codes, int columnWidth) {
  const std::string given = TrimRight(entry.GivenName);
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
  const std::string page =
      (entry.PageNumber >= 0 ? " " : "") + std::to_string(entry.PageNumber);
  const char filler = settings.Number("Index-UseDotLeaders=") != 0 ? '.' : ' ';
  const long length = static_cast<long>(line.size());
  auto fill = [&](long n) { return std::string(static_cast<size_t>(std::max(0L, n)), filler); };
  switch (settings.Number("IndexType=")) {
    case 7:
      line += " " + fill(columnWidth - length - static_cast<long>(number.size()) - 2) + " " +
              number;
      break;
    case 8:
      line += " " + fill(columnWidth - length - static_cast<long>(page.size()) - 1) + page;
      break;
    case 9: {
      // An entry too long for its column grows by the missing width instead.
      const long n = columnWidth - length - static_cast<long>(number.size()) -
                     static_cast<long>(page.size()) - 3;
      line += " " + number + " " + fill(std::labs(n)) + page;
      break;
    }
    default:
      break;
  }
  return line;
}

bool PrintIndex(BookIndex& index, BookWriter& writer, const Settings& settings,
                RunStatus& status, const std::filesystem::path& scratchPath) {
  status.Show("LABEL6", "INDEX");
  const PrinterCodes& codes = writer.Codes();
  long columns = settings.Number("IndexColumns=");
  if (columns != 2 && columns != 3) columns = 1;
  const long leftMargin = settings.Number("LeftMargin=");
  const long rightMargin = settings.Number("RightMargin=");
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
  std::string previousSurname = "12345";
  bool stopped = false;
  index.ForEachInNameOrder([&](const IndexEntry& entry) {
    if (status.StopRequested()) {
      stopped = true;
      return false;
    }
    const std::string surname = ToUpperCodePage(TrimRight(entry.Surname));
    if (surname != previousSurname) {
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
  const std::size_t rows = static_cast<std::size_t>(std::max(
      1L, settings.Number("PageSize=") - settings.Number("TopBlankLines=") -
              settings.Number("BottomBlankLines=")));
  const std::size_t fullPages = count / (2 * rows);
  for (std::size_t page = 0; page < fullPages; ++page) {
    const std::size_t base = page * 2 * rows;
    for (std::size_t r = 0; r < rows; ++r) printRow(lines.Line(base + r), lines.Line(base + rows + r));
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
