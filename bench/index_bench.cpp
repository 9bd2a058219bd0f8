// Benchmark of the name index: inserting, looking up and printing rows.
// Prints the time of each step and the peak memory, for two sizes, so that
// a memory that grows with the rows would show.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/files.h"
#include "data/embedded.h"
#include "output/book_index.h"
#include "output/text_index.h"

using namespace kindrex;
namespace fs = std::filesystem;

namespace {
// Counts the bytes the book writer hands it and discards them, so the print time leaves out any
// disk writing while the printed figure still shows how much output the index made.
struct NullSink : ByteSink {
  std::size_t bytes = 0;
  void Write(std::string_view b) override { bytes += b.size(); }
  void Close() override {}
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Builds the settings from the embedded KINDREX.INI with IndexType 9 and dot leaders, turns
// printer codes off, and sends the book to the NullSink; it then times inserting, looking up and
// printing as three separate phases.
void Run(int rows, const fs::path& dir) {
  std::string text = ToCrLf(EmbeddedFile("KINDREX.INI"));
  SetSettingValue(text, "IndexType=", "9");
  SetSettingValue(text, "Index-UseDotLeaders=", "1");
  const Settings settings(text);
  PrinterCodes codes;
  codes.codesOff = true;
  SilentStatus status;
  NullSink sink;
  BookWriter writer(settings, codes, status);
  writer.SetBookOutput(&sink);
  BookIndex index(status, [] { return 17; });
  index.CreateIndexStore(dir / "BookNdx.BDB");

  static const char* kSurnames[] = {"Smith",  "Jones", "Brown",  "Taylor",  "Wilson",
                                    "Davies", "Evans", "Thomas", "Johnson", "Roberts"};
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rows; ++i) {
    const std::string given = "Given" + std::to_string((i * 7919) % 5003);
    // RINs wrap through 1..65535, so at 200,000 rows each RIN is added about three times. The
    // multiplier 7919 modulo 5003 scatters given names out of row order. Every 13th row gets
    // "Jr.", and years cycle through 1800..1899.
    index.AddIndexEntry(static_cast<Rin>(i % 65535 + 1), std::to_string(i + 1), kSurnames[i % 10],
                        given, i % 13 == 0 ? "Jr." : "", 1800 + i % 100, 1850 + i % 100);
  }
  const double insert = Seconds(start);

  start = std::chrono::steady_clock::now();
  int found = 0;
  for (int i = 0; i < rows; ++i) found += index.IsIndexed(static_cast<Rin>(i % 65535 + 1)) ? 1 : 0;
  const double lookup = Seconds(start);

  start = std::chrono::steady_clock::now();
  writer.NewPage(0);
  PrintIndex(index, writer, settings, status, dir / "Index.Tmp");
  const double print = Seconds(start);
  index.Close();

  // ru_maxrss is the peak of the whole process so far and never falls. Because both runs share
  // this process, the 200,000-row figure cannot be lower than the 50,000-row one.
  std::printf(
      "%7d rows: insert %.2f s, %d look-ups %.2f s, print %.2f s (%zu bytes), "
      "peak memory %ld KiB\n",
      rows, insert, found, lookup, print, sink.bytes, PeakKilobytes());
}
}  // namespace

int main() {
  const fs::path dir =
      fs::temp_directory_path() / ("kindrex-index-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Both runs use the same folder, so the second creates its index store at the same BookNdx.BDB
  // path.
  Run(50'000, dir);
  Run(200'000, dir);
  fs::remove_all(dir);
  return 0;
}
