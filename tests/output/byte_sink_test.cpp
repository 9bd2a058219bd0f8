// Tests of the book's outputs: the name that keeps a stopped book.
#include "output/byte_sink.h"

#include <gtest/gtest.h>

namespace kindrex {
namespace {

TEST(PartialBookNameTest, KeepsTheExtensionLast) {
  const std::pair<const char*, const char*> rows[] = {
      {"Printout.Rpt", "Printout.part.Rpt"},
      {"/home/ann/Book.PDF", "/home/ann/Book.part.PDF"},
      {"book.html", "book.part.html"},
      {"family.book.htm", "family.book.part.htm"},  // only the last extension moves
      {"book", "book.part"},                        // no extension
      {"v1.2/book", "v1.2/book.part"},              // a dot in the folder is no extension
      {".book", ".book.part"},                      // a leading dot is no extension
  };
  for (const auto& [book, partial] : rows) {
    EXPECT_EQ(PartialBookName(book).string(), partial) << book;
  }
}

}  // namespace
}  // namespace kindrex
