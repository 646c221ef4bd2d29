// The game's own build list, as a headless run from a fresh data folder plays it: launch, then
// levels 1, 2 and 3 through their end zones, the last end zone refused; a second launch with the
// same data folder resumes at the level shown last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdk/publisher_sdk.h"
#include "engine/settings/settings_store.h"
#include "tests/game/flow_fixture.h"

namespace {

std::string GameAssets() {
  const char* src = std::getenv("HW_SOURCE_DIR");
  return std::string(src ? src : ".") + "/assets";
}

struct PlayRecord {
  std::vector<int> loads;
  int finalScene = -2;
  int refusals = 0;
  int nextLines = 0;
};

PlayRecord Play(const std::string& dataDir, double seconds) {
  PlayRecord run;
  flowtest::FlowEngine e(GameAssets(), dataDir);
  hwtest::LogCapture log;
  e->LoadFirstScene(0);
  for (int index : e->frameRecord().loads) run.loads.push_back(index);
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    e.Frames(1);
    for (int index : e->frameRecord().loads) run.loads.push_back(index);
  }
  run.finalScene = e.Active();
  run.refusals = log.Count("cannot load scene 4");
  run.nextLines = log.Count("loading next : ");
  EXPECT_EQ(engine::PublisherSdk::SetupCount(), 1);
  return run;
}

TEST(BuildScenes, AFreshRunPlaysEveryLevelAndASecondLaunchResumesTheLast) {
  hwtest::TempDir data;
  PlayRecord first = Play(data.path(), 12);
  EXPECT_EQ(first.loads, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(first.finalScene, 3);
  EXPECT_EQ(first.refusals, 1);
  EXPECT_EQ(first.nextLines, 0);  // the end zone loads without the level manager's log line
  EXPECT_EQ(engine::SettingsStore(data.path()).GetInt("lastLevel", -99), 3);

  PlayRecord second = Play(data.path(), 1);
  EXPECT_EQ(second.loads, (std::vector<int>{0, 3}));
  EXPECT_EQ(second.finalScene, 3);
}

}  // namespace
