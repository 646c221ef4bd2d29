// The golden run: every scene of the build list played headless for a while with the same taps
// and seed, its traces hashed. A change that alters physics or game logic changes the hash; when
// that is meant, `make golden` writes the new value into golden_run.txt (see docs/reliability.md).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/test_engine.h"

namespace {

constexpr double kSecondsPerScene = 40;

// Taps of every length the game cares about: short hops, long clinches, holds in the air.
std::string Taps() {
  std::ostringstream t;
  double at = 0.5;
  for (int i = 0; at < kSecondsPerScene; ++i) {
    double hold = 0.15 + 0.35 * (i % 4);
    t << at << " down pointer\n" << at + hold << " up pointer\n";
    if (i % 5 == 4) t << at + hold + 0.3 << " down space\n" << at + hold + 1.1 << " up space\n";
    at += hold + 1.4 + 0.1 * (i % 3);
  }
  return t.str();
}

std::uint64_t Fnv1a(const std::string& bytes, std::uint64_t h) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(std::uint64_t v) {
  char s[17];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
  return s;
}

TEST(GoldenRun, EverySceneOfTheBuildListPlaysAsRecorded) {
  const std::string source = std::getenv("HW_SOURCE_DIR");
  const std::string goldenFile = source + "/tests/reliability/golden_run.txt";
  nlohmann::json build = nlohmann::json::parse(std::ifstream(source + "/assets/build.json"), nullptr, true, true);
  const int scenes = static_cast<int>(build["scenes"].size());
  hwtest::TempDir work;
  work.Write("taps.txt", Taps());
  std::uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < scenes; ++i) {
    std::filesystem::remove_all(work.path() + "/data");
    std::string trace = work.path() + "/scene" + std::to_string(i) + ".jsonl";
    // Relative assets: no absolute path of this machine can reach the trace through a log line.
    std::string cmd = "cd '" + source + "' && " + HW_GAME_BINARY + " --headless --assets assets --scene " + std::to_string(i) +
                      " --seconds " + std::to_string(kSecondsPerScene) + " --seed 7 --data-dir '" + work.path() +
                      "/data' --input '" + work.path() + "/taps.txt' --trace '" + trace + "' >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    hash = Fnv1a(work.Read("scene" + std::to_string(i) + ".jsonl"), hash);
  }
  const std::string actual = Hex(hash) + " " + std::to_string(scenes) + " scenes";
  if (const char* update = std::getenv("HW_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(goldenFile) << actual << "\n";
    std::printf("golden run: wrote %s to %s\n", actual.c_str(), goldenFile.c_str());
    return;
  }
  std::string expected;
  std::getline(std::ifstream(goldenFile), expected);
  EXPECT_EQ(actual, expected) << "the golden run changed. If the change to physics or game logic is meant, run "
                                 "`make golden` and commit tests/reliability/golden_run.txt";
}

}  // namespace
