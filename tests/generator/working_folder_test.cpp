// Tests of the working folder of a book run: private, removed at the end,
// and the folders of runs that were killed cleared by the next run.
#include "generator/working_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "test_support.h"

namespace kindrex {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteBytes;

TEST(WorkingFolderTest, EachRunHasAPrivateFolderThatGoesWithIt) {
  TempDir dir;
  fs::path first, second;
  {
    WorkingFolder one(dir.path(), {"Wtg.Wtg"});
    WorkingFolder two(dir.path(), {"Wtg.Wtg"});
    first = one.Path();
    second = two.Path();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), dir.path());
    EXPECT_TRUE(IsWorkingFolderName(first.filename().string())) << first;
    // Readable by its owner alone: the index store holds names of the living.
    EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_all);
    WriteBytes(one / "Wtg.Wtg", "queue");
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// A run killed with its working files (kill -9, a crash) leaves its folder;
// the next run in the folder clears it, but never a running run's folder and
// never a file the run did not make.
TEST(WorkingFolderTest, FoldersOfKilledRunsAreClearedByTheNextRun) {
  TempDir dir;
  const fs::path killed = dir.path() / "kindrex-run-Killed";
  fs::create_directory(killed);
  WriteBytes(killed / "Wtg.Wtg", "queue");
  WriteBytes(killed / "BookNdx.BDB", "names of the living");
  const fs::path mixed = dir.path() / "kindrex-run-Mixed1";
  fs::create_directory(mixed);
  WriteBytes(mixed / "Wtg.Wtg", "queue");
  WriteBytes(mixed / "letter.txt", "not the run's");
  const fs::path other = dir.path() / "kindrex-runs";
  fs::create_directory(other);
  WriteBytes(other / "Wtg.Wtg", "not a working folder");

  const std::vector<std::string_view> names = {"Wtg.Wtg", "BookNdx.BDB"};
  std::optional<WorkingFolder> running(std::in_place, dir.path(), names);
  WriteBytes(*running / "Wtg.Wtg", "queue");
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_FALSE(fs::exists(mixed / "Wtg.Wtg"));
  EXPECT_TRUE(fs::exists(mixed / "letter.txt"));
  EXPECT_TRUE(fs::exists(other / "Wtg.Wtg"));

  WorkingFolder next(dir.path(), names);
  EXPECT_TRUE(fs::exists(*running / "Wtg.Wtg"));
  running.reset();
  EXPECT_TRUE(fs::exists(next.Path()));
}

}  // namespace
}  // namespace kindrex
