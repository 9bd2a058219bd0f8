// The name index of a book section: every mention of a person is stored as a
// row of the table BookIndex in the SQLite file BookNdx.BDB while the book is
// written, then read back in name order and printed in one or two columns.
#pragma once
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/run_status.h"
#include "database/records.h"
#include "document/book_document.h"
#include "settings/settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kindrex {

// Column widths of the stored texts; longer texts are cut.
inline constexpr std::size_t kBookNumberWidth = 79;
inline constexpr std::size_t kSurnameWidth = 17;
inline constexpr std::size_t kGivenNameWidth = 51;
inline constexpr std::size_t kTitleWidth = 17;

struct IndexEntry {
  std::int32_t Order = 0;
  std::int32_t RecordNumber = 0;  // the RIN, sign-extended from 16 bits
  std::int32_t PageNumber = 0;
  std::string BookNumber, Surname, GivenName, Title;  // cut, trailing blanks removed
  std::int16_t BirthDate = 0;
  std::int16_t DeathDate = 0;
};

class BookIndex {
 public:
  // `currentPage` gives the page being written when a mention is stored.
  BookIndex(RunStatus& status, std::function<int()> currentPage);
  ~BookIndex();
  BookIndex(const BookIndex&) = delete;
  BookIndex& operator=(const BookIndex&) = delete;

  // Creates the store afresh at `path` with its table; its two indexes,
  // Person (RecordNumber) and NameIndex (Surname, GivenName, Title, Order),
  // are built when the rows are first read back in name order.
  // Throws KindrexError when it cannot.
  void CreateIndexStore(const std::filesystem::path& path);
  // Stores one mention on the current page; shows the row count as "LABEL10".
  void AddIndexEntry(Rin rin, std::string_view bookNumber, std::string_view surname,
                     std::string_view givenName, std::string_view title, int birthYear,
                     int deathYear);
  // Stores one mention at `page`: the page, or for a book without pages the
  // place, where the renderer put it.
  void AddIndexEntry(const IndexMark& mark, int page);
  // True when the store holds a mention of `rin`.
  bool IsIndexed(Rin rin);
  std::int64_t RowCount() const { return rowCount_; }
  // Calls `visit` for every row in NameIndex order: surnames without regard
  // to letter case, then given names, title and Order. A false return stops.
  void ForEachInNameOrder(const std::function<bool(const IndexEntry&)>& visit);
  // Closes the store (the file stays; the run deletes it).
  void Close();

 private:
  void Exec(const char* sql);
  [[noreturn]] void Fail(const std::string& doing);

  RunStatus& status_;
  std::function<int()> currentPage_;
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::int64_t rowCount_ = 0;
  std::bitset<65536> indexed_;  // the RINs that have a row
  bool indexesBuilt_ = false;
};

}  // namespace kindrex
