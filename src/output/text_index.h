// The name index printed in character cells: the lines of the index in one
// or two columns, with dot leaders, after the last generation of a section.
#pragma once
#include <filesystem>
#include <string>

#include "common/run_status.h"
#include "output/book_index.h"
#include "output/book_writer.h"
#include "output/printer_codes.h"
#include "settings/settings.h"

namespace kindrex {

// Records of the formatted index lines in Index.Tmp.
inline constexpr std::size_t kIndexLineLength = 80;

// Prints the index pages of a section after its last generation: ends the
// book's page, builds the lines in `scratchPath` (Index.Tmp) and prints them
// in one or two columns. Returns false when Stop was pressed (the run must
// then end at once).
bool PrintIndex(BookIndex& index, BookWriter& writer, const Settings& settings, RunStatus& status,
                const std::filesystem::path& scratchPath);

// The index line of one entry for a column of `columnWidth` bytes.
std::string IndexEntryLine(const IndexEntry& entry, const Settings& settings,
                           const PrinterCodes& codes, int columnWidth);

}  // namespace kindrex
