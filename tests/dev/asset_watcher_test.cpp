// The asset watcher, by the kernel's notification and by polling: written, new (in a new folder
// too), renamed-in and removed files are each reported once, relative to the root; a quiet tree
// reports nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/dev/asset_watcher.h"
#include "tests/support/test_engine.h"

namespace {

using app::dev::AssetWatcher;

// What the watcher reports within a few seconds (polling looks twice a second).
std::vector<std::string> Gather(AssetWatcher& w, size_t expected) {
  std::vector<std::string> all;
  for (int i = 0; i < 60 && all.size() < expected; ++i) {
    for (auto& f : w.Changes()) all.push_back(f);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::sort(all.begin(), all.end());
  return all;
}

class Watcher : public ::testing::TestWithParam<AssetWatcher::Mode> {};

TEST_P(Watcher, ReportsEachChangedFileOnceRelativeToTheRoot) {
  hwtest::TempDir dir;
  dir.Write("scenes/a.json", "{}");
  dir.Write("templates/b.json", "{}");
  dir.Write("solutions/gone.txt", "");
  AssetWatcher w(dir.path(), GetParam());
  if (GetParam() == AssetWatcher::Mode::Best) {
#if defined(__linux__)
    EXPECT_TRUE(w.Notified());
#endif
  }
  EXPECT_TRUE(w.Changes().empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later modification time than the first scan's
  dir.Write("scenes/a.json", "{\"name\": \"A\"}");
  std::filesystem::create_directories(dir.path() + "/scenes/new");
  // Written before the watcher has heard of its folder: it counts once the folder is watched.
  dir.Write("scenes/new/c.json", "{}");
  dir.Write("solutions/tmp.part", "1 down space\n");
  std::filesystem::rename(dir.path() + "/solutions/tmp.part", dir.path() + "/solutions/level1.txt");
  std::filesystem::remove(dir.path() + "/solutions/gone.txt");
  const std::vector<std::string> want = {"scenes/a.json", "scenes/new/c.json", "solutions/gone.txt", "solutions/level1.txt"};
  std::vector<std::string> got = Gather(w, want.size());
  // Polling may or may not have seen the half-way name; the kernel reports it with the rename.
  got.erase(std::remove(got.begin(), got.end(), "solutions/tmp.part"), got.end());
  EXPECT_EQ(got, want);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_TRUE(w.Changes().empty()) << "a quiet tree";
}

INSTANTIATE_TEST_SUITE_P(Modes, Watcher, ::testing::Values(AssetWatcher::Mode::Best, AssetWatcher::Mode::Polling),
                         [](const auto& info) { return info.param == AssetWatcher::Mode::Best ? "Notified" : "Polling"; });

}  // namespace
