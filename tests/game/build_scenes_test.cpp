// The game's own build list, as a headless run from a fresh data folder with no input plays it:
// launch, then level 1, where the character waits for a tap; a second launch with the same data
// folder resumes at the level shown last. (Playing every level through from its solution is
// tests/levels/autoplay_test.cpp.)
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
  run.refusals = log.Count("cannot load scene");
  run.nextLines = log.Count("loading next : ");
  EXPECT_EQ(engine::PublisherSdk::SetupCount(), 1);
  return run;
}

TEST(BuildScenes, AFreshRunWaitsInLevelOneAndALaunchResumesTheLevelShownLast) {
  hwtest::TempDir data;
  PlayRecord first = Play(data.path(), 6);
  EXPECT_EQ(first.loads, (std::vector<int>{0, 1}));
  EXPECT_EQ(first.finalScene, 1);
  EXPECT_EQ(first.refusals, 0);
  EXPECT_EQ(first.nextLines, 0);
  EXPECT_EQ(engine::SettingsStore(data.path()).GetInt("lastLevel", -99), 1);

  engine::SettingsStore(data.path()).SetInt("lastLevel", 3);
  PlayRecord second = Play(data.path(), 1);
  EXPECT_EQ(second.loads, (std::vector<int>{0, 3}));
  EXPECT_EQ(second.finalScene, 3);
}

}  // namespace
