// The game's own build list, as a headless run from a fresh data folder plays it: launch, then
// the placeholder levels through their end zones, and the finale after the last; a second launch
// with the same data folder resumes at the scene shown last.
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
  run.refusals = log.Count("cannot load scene " + std::to_string(e->scenes().SceneCount()));
  run.nextLines = log.Count("loading next : ");
  EXPECT_EQ(engine::PublisherSdk::SetupCount(), 1);
  return run;
}

TEST(BuildScenes, AFreshRunPlaysEveryLevelIntoTheFinaleAndASecondLaunchResumesThere) {
  hwtest::TempDir data;
  PlayRecord first = Play(data.path(), 12);
  const int finale = flowtest::FlowEngine(GameAssets(), data.path())->scenes().SceneCount() - 1;
  std::vector<int> everyScene;
  for (int i = 0; i <= finale; ++i) everyScene.push_back(i);
  EXPECT_EQ(first.loads, everyScene);
  EXPECT_EQ(first.finalScene, finale) << "the last level's end zone leads to the finale";
  EXPECT_EQ(first.refusals, 0);
  EXPECT_EQ(first.nextLines, 0);  // the end zones load without the level manager's log line
  EXPECT_EQ(engine::SettingsStore(data.path()).GetInt("lastLevel", -99), finale);

  PlayRecord second = Play(data.path(), 1);
  EXPECT_EQ(second.loads, (std::vector<int>{0, finale}));
  EXPECT_EQ(second.finalScene, finale);
}

}  // namespace
