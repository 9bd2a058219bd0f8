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
  // Bytes are compared as unsigned values after UpperCodePage, and each position past the end of
  // the shorter text counts as a blank. So "Smith" against "SMITH  " returns 0. "Smit" sorts
  // before "Smith" because the blank padding it gets is below "H".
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

// Keeps at most `width` bytes and then trims the right end. A 20-byte surname cut to kSurnameWidth
// keeps its first 17 bytes, and blanks left at the end of those are removed.
std::string Cut(std::string_view text, std::size_t width) {
  return TrimRight(text.substr(0, std::min(width, text.size())));
}

// A NULL column gives an empty string. The length is read after sqlite3_column_text, so it counts
// the bytes of the text just fetched, and embedded zero bytes are kept.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  return text == nullptr
             ? std::string()
             : std::string(reinterpret_cast<const char*>(text),
                           static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

}  // namespace

BookIndex::BookIndex(RunStatus& status, std::function<int()> currentPage)
    : status_(status), currentPage_(std::move(currentPage)) {}

// Close can throw through Fail-free paths only indirectly, but a destructor must not let any
// exception out, so all are swallowed here.
BookIndex::~BookIndex() {
  try {
    Close();
  } catch (...) {
  }
}

void BookIndex::Fail(const std::string& doing) {
  // sqlite3_open_v2 leaves the handle null only when it could not allocate one, so a null db_ is
  // reported as out of memory; otherwise SQLite's own message for the last call is used.
  const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
  throw KindrexError("Cannot " + doing + " the name index " + path_.string() + ": " + reason + ".");
}

void BookIndex::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("set up");
}

void BookIndex::CreateIndexStore(const std::filesystem::path& path) {
  // Closing first commits and closes a store that is still open. Removing the old file, ignoring
  // any error such as its absence, keeps rows of an earlier section out of the new table.
  Close();
  path_ = path;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    Fail("create");
  }
  // The collation belongs to this connection only, so it must be registered on every new handle
  // before the table that names BOOKNAME is created or sorted.
  if (sqlite3_create_collation(db_, "BOOKNAME", SQLITE_UTF8, nullptr, CompareBookNames) !=
      SQLITE_OK) {
    Fail("set up");
  }
  // A scratch file of one section: no journal, no waiting for the disk.
  Exec(
      "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;"
      "PRAGMA temp_store=FILE;");
  // The two indexes are built in one pass when the rows are read back, which
  // is much quicker than keeping them up to date row by row; meanwhile the
  // persons already indexed are known from a set of RINs.
  Exec(
      "CREATE TABLE BookIndex(\"Order\" INTEGER, RecordNumber INTEGER, PageNumber INTEGER,"
      " BookNumber TEXT, Surname TEXT COLLATE BOOKNAME, GivenName TEXT COLLATE BOOKNAME,"
      " Title TEXT COLLATE BOOKNAME, BirthDate INTEGER, DeathDate INTEGER);"
      "BEGIN;");
  // The insert is prepared once, after BEGIN. Every row then goes into that single open
  // transaction, which stays open until Close commits it.
  if (sqlite3_prepare_v2(db_, "INSERT INTO BookIndex VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                         -1, &insert_, nullptr) != SQLITE_OK) {
    Fail("set up");
  }
  // A fresh store starts with no rows, no RINs marked and no indexes, so the next read builds
  // them.
  rowCount_ = 0;
  indexed_.reset();
  indexesBuilt_ = false;
}

void BookIndex::AddIndexEntry(Rin rin, std::string_view bookNumber, std::string_view surname,
                              std::string_view givenName, std::string_view title, int birthYear,
                              int deathYear) {
  // The page is asked of the callback at the moment of the call, so the mention gets the page the
  // renderer is writing now.
  AddIndexEntry(IndexMark{rin, std::string(bookNumber), std::string(surname),
                          std::string(givenName), std::string(title), birthYear, deathYear},
                currentPage_());
}

void BookIndex::AddIndexEntry(const IndexMark& mark, int page) {
  const Rin rin = mark.rin;
  const int birthYear = mark.birthYear;
  const int deathYear = mark.deathYear;
  // These locals live until sqlite3_step has run, which is why the texts can be bound with
  // SQLITE_STATIC without SQLite taking a copy.
  const std::string number = Cut(mark.reference, kBookNumberWidth);
  const std::string surnameText = Cut(mark.surname, kSurnameWidth);
  const std::string givenText = Cut(mark.givenNames, kGivenNameWidth);
  const std::string titleText = Cut(mark.title, kTitleWidth);
  // Reset lets the same prepared statement run again; each bind below replaces the value of the
  // previous row.
  sqlite3_reset(insert_);
  // Order is the 1-based number of the row in writing order. As the last key of NameIndex, it
  // keeps equal names in the order they were mentioned.
  sqlite3_bind_int64(insert_, 1, rowCount_ + 1);
  // Values are stored as 16-bit signed numbers: a RIN of 40000 becomes -25536, and the years pass
  // through the same narrowing.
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
  // The RIN is marked only after the row was stored, so IsIndexed never reports a mention that
  // failed to go in.
  indexed_.set(rin);
  status_.Show("LABEL10", std::to_string(rowCount_));
}

bool BookIndex::IsIndexed(Rin rin) { return indexed_.test(rin); }

void BookIndex::ForEachInNameOrder(const std::function<bool(const IndexEntry&)>& visit) {
  // The two indexes are built once, inside the open transaction, on the first read; later reads
  // reuse them.
  if (!indexesBuilt_) {
    Exec(
        "CREATE INDEX Person ON BookIndex(RecordNumber);"
        "CREATE INDEX NameIndex ON BookIndex(Surname, GivenName, Title, \"Order\");");
    indexesBuilt_ = true;
  }
  sqlite3_stmt* rows = nullptr;
  // INDEXED BY makes the prepare fail when NameIndex cannot serve the query, rather than letting
  // SQLite choose another plan.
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
    // A stop asked for by `visit` is turned into SQLITE_DONE so that it is not reported as a read
    // error.
    if (!visit(entry)) {
      result = SQLITE_DONE;
      break;
    }
  }
  // The statement is finalized before any Fail, so it is freed even when the read ends in an
  // error.
  sqlite3_finalize(rows);
  if (result != SQLITE_DONE) Fail("read");
}

void BookIndex::Close() {
  if (db_ == nullptr) return;
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  // Without this COMMIT, closing the handle with the BEGIN transaction still open would roll back
  // every stored row.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace kindrex
