// A fixture for runs of the real executable on the smallest game there is: a build list of a
// launch scene and one level, in a folder of its own, with a fresh data folder and a folder for
// what a run writes (traces, screenshots, input timelines).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_engine.h"

namespace apptest {

class TwoSceneGame : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Write("build.json", R"({"scenes": ["scenes/launch.json", "scenes/level.json"]})");
    assets.Write("scenes/launch.json", R"({"name": "Launch", "objects": [{"name": "Logo"}]})");
    assets.Write("scenes/level.json", R"({"name": "Level", "objects": [{"name": "Ground"}]})");
  }
  // The options every run of these tests shares: headless, on these assets and this data folder.
  std::string Common() { return "--headless --assets " + assets.path() + " --data-dir " + data.path(); }
  hwtest::TempDir assets, data, out;
};

}  // namespace apptest
