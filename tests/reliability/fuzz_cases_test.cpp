// Every input saved under tests/reliability/fuzz_cases/<target>/ (a crash the fuzzers found, or a
// fault found by hand) is replayed through the same target body as `make fuzz` runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_targets.h"

namespace {

TEST(FuzzCases, EverySavedInputRunsCleanThroughItsTarget) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(std::getenv("HW_SOURCE_DIR")) / "tests/reliability/fuzz_cases";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  int replayed = 0;
  for (auto& dir : fs::directory_iterator(root)) {
    fuzz::Target target = fuzz::FindTarget(dir.path().filename().string());
    ASSERT_NE(target, nullptr) << "no fuzz target named " << dir.path().filename();
    for (auto& file : fs::directory_iterator(dir.path())) {
      SCOPED_TRACE(file.path().string());
      std::ifstream in(file.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string bytes = ss.str();
      EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
