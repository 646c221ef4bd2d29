// The settings file under kills, two processes at once, and bad values, with real files and real
// processes (fork, SIGKILL).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/settings/settings_store.h"
#include "tests/support/test_engine.h"

using engine::SettingsReadError;
using engine::SettingsStore;

namespace {

// A child that saves "lastLevel" = first, first + 1, ... as fast as it can, and never returns.
pid_t StartSaver(const std::string& dir, int first) {
  pid_t pid = ::fork();
  if (pid == 0) {
    engine::Log::SetEcho(false);
    SettingsStore store(dir);
    for (int v = first;; ++v) store.SetInt("lastLevel", v);
  }
  return pid;
}

void Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// The value a fresh start reads, or nullopt when the file is missing; fails the test when the
// file is not a whole settings file.
std::optional<int> ReadBack(const hwtest::TempDir& dir) {
  if (!dir.Exists("settings.json")) return std::nullopt;
  std::string text = dir.Read("settings.json");
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  EXPECT_TRUE(doc.is_object() && doc.contains("lastLevel")) << "settings.json is not whole: \"" << text << "\"";
  hwtest::LogCapture log;
  SettingsStore store(dir.path());
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  return store.GetInt("lastLevel", -1);
}

int Temporaries(const hwtest::TempDir& dir) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    n += e.path().filename().string().find(".tmp") != std::string::npos;
  return n;
}

// SIGKILL at random moments while a process saves: the file always holds the old or a newer
// value, and the next start reads it without a warning.
TEST(KillSafety, AKilledSaveLeavesTheOldOrTheNewValue) {
  hwtest::TempDir dir;
  std::mt19937 random(20261224);  // seeded: the same moments every run
  std::uniform_int_distribution<int> delayUs(500, 12000);
  int last = 0, changed = 0;
  const int kRuns = 300;
  for (int run = 0; run < kRuns; ++run) {
    pid_t pid = StartSaver(dir.path(), last + 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    Kill(pid);
    std::optional<int> v = ReadBack(dir);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "after kill " << run;
      return;
    }
    if (!v) continue;  // killed before its first save ever finished
    ASSERT_GE(*v, last) << "after kill " << run << ": a value older than the one saved before";
    changed += *v != last;
    last = *v;
  }
  EXPECT_GT(changed, 0) << "no kill landed after a save: the test saw nothing";
  // What the killed processes left half-written is swept at the next start.
  SettingsStore again(dir.path());
  EXPECT_EQ(Temporaries(dir), 0);
}

// Two processes saving at once used to share one temporary file: the second's truncating open
// emptied the first's, which the first then renamed into place.
TEST(KillSafety, TwoProcessesSavingAtOnceNeverLeaveABrokenFile) {
  hwtest::TempDir dir;
  SettingsStore(dir.path()).SetInt("lastLevel", 0);
  pid_t a = StartSaver(dir.path(), 1), b = StartSaver(dir.path(), 1000000);
  int checks = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until && !::testing::Test::HasFailure()) {
    std::string text = dir.Read("settings.json");
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    EXPECT_TRUE(doc.is_object() && doc.contains("lastLevel")) << "after " << checks << " reads: \"" << text << "\"";
    ++checks;
  }
  Kill(a);
  Kill(b);
  ReadBack(dir);
  EXPECT_GT(checks, 100);
}

TEST(SettingsValues, OneBadValueCostsOnlyItsOwnKey) {
  hwtest::TempDir dir;
  dir.Write("settings.json", R"({"lastLevel": 4, "lvl": "seven", "other": 1.5})");
  hwtest::LogCapture log;
  SettingsStore store(dir.path());
  EXPECT_EQ(log.Count("warning: settings file"), 1);
  EXPECT_EQ(store.GetInt("lastLevel", 1), 4) << "a bad \"lvl\" used to lose \"lastLevel\" too";
  EXPECT_EQ(store.GetInt("lvl", 0), 0);
  EXPECT_EQ(store.ReadInt("lastLevel", 1), 4);
  EXPECT_THROW(store.ReadInt("lvl", 0), SettingsReadError) << "a caller with a rule of its own sees the read error";
  store.SetInt("lvl", 8);
  EXPECT_NE(dir.Read("settings.json.bad").find("seven"), std::string::npos) << "the bad file is kept aside";
  SettingsStore again(dir.path());
  EXPECT_EQ(again.GetInt("lastLevel", 1), 4);
  EXPECT_EQ(again.ReadInt("lvl", 0), 8);
}

TEST(SettingsValues, AnUnreadableFileIsAReadErrorForReadIntAndDefaultsForGetInt) {
  for (const char* content : {"{ \"lastLevel\": 3", "\xff\xfe"}) {
    hwtest::TempDir dir;
    dir.Write("settings.json", content);
    hwtest::LogCapture log;
    SettingsStore store(dir.path());
    EXPECT_EQ(store.GetInt("lastLevel", 1), 1);
    EXPECT_THROW(store.ReadInt("lastLevel", 1), SettingsReadError);
  }
  hwtest::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/settings.json");  // a folder where the file should be
  hwtest::LogCapture log;
  SettingsStore store(dir.path());
  EXPECT_THROW(store.ReadInt("lastLevel", 1), SettingsReadError);
}

}  // namespace
