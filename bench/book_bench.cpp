// Benchmark of whole books: for trees of 1,000, 10,000, 16,384 and 65,535
// persons, the time and peak memory of a book under "Henry, Modified" and
// "Modified Registered System", with notes and a two-column index; of the same
// book as a web page and typeset as PDF; and of the GEDCOM import of the same
// tree. Each measurement runs in a child process of its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/setup.h"
#include "common/files.h"
#include "settings/settings.h"
#include "synthetic_tree.h"

using namespace kindrex;
namespace fs = std::filesystem;

namespace {

struct Measure {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time: what the run costs on a busy machine
  long peakKilobytes = 0;
  bool ok = false;
};

// Runs the kindrex command with `arguments` in a child process of its own, so
// that its peak memory is its own.
Measure Kindrex(const std::vector<std::string>& arguments) {
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(KINDREX_EXE)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    execv(KINDREX_EXE, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Measure m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peakKilobytes = usage.ru_maxrss;
  m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return m;
}

void Set(const fs::path& dir, const std::string& key, const std::string& value) {
  const fs::path ini = dir / "KINDREX.INI";
  std::string text = ReadWholeFile(ini, "settings");
  SetSettingValue(text, key, value);
  WriteFileDurably(dir / "KINDREX.TMP", ini, text);
}

void Print(int persons, const char* run, const Measure& m) {
  std::printf("%-8d %-28s %9.2f %9.2f %12.1f%s\n", persons, run, m.seconds, m.cpuSeconds,
              m.peakKilobytes / 1024.0, m.ok ? "" : "  (failed)");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root =
      fs::temp_directory_path() / ("kindrex-book-bench-" + std::to_string(getpid()));
  std::printf("%-8s %-28s %9s %9s %12s\n", "persons", "run", "seconds", "cpu s", "peak MiB");
  for (int persons : {1000, 10000, 16384, 65535}) {
    if (argc > 1 && std::stoi(argv[1]) < persons) break;
    const fs::path dir = root / std::to_string(persons);
    // The tree is made in a child process, so that this process stays small
    // and the measured children start from nothing.
    std::fflush(stdout);
    const pid_t maker = fork();
    if (maker == 0) {
      const bench::Tree tree = bench::MakeTree(persons);
      bench::WriteDatabase(tree, dir / "family");
      bench::WriteGedcom(tree, dir / "tree.ged");
      _exit(0);
    }
    waitpid(maker, nullptr, 0);
    WriteSetupFiles(dir, dir / "family");
    Set(dir, "RecordNumber=", "1");
    Set(dir, "Notes=", "4");
    Set(dir, "IndexColumns=", "2");
    Set(dir, "IncludePrintControlCodes=", "1");
    for (const char* system : {"Henry, Modified", "Modified Registered System"}) {
      Set(dir, "Numbering=", system);
      const Measure m = Kindrex({"book", "--quiet", "--dir", dir.string()});
      Print(persons, system, m);
    }
    Print(persons, "book as HTML",
          Kindrex({"book", "--quiet", "--dir", dir.string(), "--format", "html", "--output",
                   (dir / "book.html").string()}));
    Print(persons, "book as PDF",
          Kindrex({"book", "--quiet", "--dir", dir.string(), "--output",
                   (dir / "book.pdf").string(), "--paper", "letter"}));
    Print(persons, "import-gedcom",
          Kindrex({"import-gedcom", (dir / "tree.ged").string(), "--into",
                   (dir / "imported").string()}));
  }
  fs::remove_all(root);
  return 0;
}
