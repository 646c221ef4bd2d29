// The saved level across launches and the level manager's moves, through real scene files, a
// real settings file and real engines (one per launch).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/settings/settings_store.h"
#include "rilv_utils/level_manager.h"
#include "rilv_utils/time_manager.h"
#include "tests/game/flow_fixture.h"

namespace {

using flowtest::FlowEngine;
using Rilv::Utils::LevelManager;

// One launch: loads the launch scene and runs a few frames; returns the scene it ended in.
int Launch(const hwtest::TempDir& assets, const hwtest::TempDir& data) {
  FlowEngine e(assets.path(), data.path());
  e->LoadFirstScene(0);
  e.Frames(3);
  return e.Active();
}

int StoredLastLevel(const hwtest::TempDir& data) { return engine::SettingsStore(data.path()).GetInt("lastLevel", -99); }

TEST(SavedLevel, LaunchResumesTheLevelShownLast) {
  struct Case {
    const char* name;
    const char* settingsFile;  // nullptr: none
    int expectedScene;
  };
  const Case cases[] = {
      {"first launch", nullptr, 1},
      {"stored -1", R"({"lastLevel": -1})", 1},
      {"stored 3", R"({"lastLevel": 3})", 3},
      {"unreadable file", "{ this is not json", 1},
      // A stale index (the build list shrank) or one naming the launch scene itself would trap the
      // player on the launch scene; it is treated like -1.
      {"stored past the build list", R"({"lastLevel": 999})", 1},
      {"stored one past the last level", R"({"lastLevel": 5})", 1},
      {"stored below -1", R"({"lastLevel": -7})", 1},
      {"stored the launch scene", R"({"lastLevel": 0})", 1},
      {"a bad other key keeps this one", R"({"lastLevel": 2, "lvl": "three"})", 2},
      {"a bad value of its own", R"({"lastLevel": 1.5, "lvl": 4})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hwtest::TempDir assets, data;
    flowtest::WriteBuild(assets, 4);
    if (c.settingsFile) data.Write("settings.json", c.settingsFile);
    EXPECT_EQ(Launch(assets, data), c.expectedScene);
    EXPECT_EQ(StoredLastLevel(data), c.expectedScene);  // the level stores its own index again
  }
}

TEST(SavedLevel, ASecondLaunchResumesWhereTheFirstLeftOff) {
  hwtest::TempDir assets, data;
  flowtest::WriteBuild(assets, 3);
  {
    FlowEngine e(assets.path(), data.path());
    e->LoadFirstScene(0);
    e.Frames(2);
    ASSERT_EQ(e.Active(), 1);
    engine::FindObjectOfType<LevelManager>()->Next();
    e.Frames(2);
    ASSERT_EQ(e.Active(), 2);
  }
  EXPECT_EQ(Launch(assets, data), 2);
}

TEST(SavedLevel, AStoredIndexPastTheBuildListStartsTheFirstLevelWithoutAnError) {
  hwtest::TempDir assets, data;
  flowtest::WriteBuild(assets, 2);
  data.Write("settings.json", R"({"lastLevel": 7})");
  hwtest::LogCapture log;
  EXPECT_EQ(Launch(assets, data), 1);
  EXPECT_EQ(log.Count("cannot load scene"), 0);
}

TEST(LevelManagerNext, LoadsTheNextIndexAndWrapsToTheFirstLevel) {
  struct Case { int from; int expected; };
  // A build list of 10 scenes: 9 is the last; -1 is a scene outside the list.
  const Case cases[] = {{9, 1}, {4, 5}, {1, 2}, {-1, 0}};
  hwtest::TempDir assets, data;
  flowtest::WriteBuild(assets, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    FlowEngine e(assets.path(), data.path());
    if (c.from >= 0)
      e->LoadFirstScene(c.from);
    else
      e.LoadSceneText(flowtest::SceneText(flowtest::kLevelScene), -1);
    hwtest::LogCapture log;
    engine::FindObjectOfType<LevelManager>()->Next();
    e.Frames(1);
    EXPECT_EQ(log.Count("loading next : "), 1);
    EXPECT_EQ(log.Count("loading next : " + std::to_string(c.expected)), 1);
    EXPECT_EQ(e.Active(), c.expected);
  }
}

TEST(LevelManagerNext, FromOutsideTheBuildListTheLaunchSceneResumesTheSavedLevel) {
  hwtest::TempDir assets, data;
  flowtest::WriteBuild(assets, 3);
  data.Write("settings.json", R"({"lastLevel": 2})");
  FlowEngine e(assets.path(), data.path());
  e.LoadSceneText(flowtest::SceneText(nlohmann::json::array({flowtest::Object("Menu", {{{"type", "LevelManager"}}})})), -1);
  engine::FindObjectOfType<LevelManager>()->Next();
  e.Frames(3);
  EXPECT_EQ(e.Active(), 2);
}

TEST(LevelManagerRestart, ReloadsTheSameLevelAndStoresItAgain) {
  hwtest::TempDir assets, data;
  flowtest::WriteBuild(assets, 3);
  FlowEngine e(assets.path(), data.path());
  e->LoadFirstScene(2);
  e.Frames(1);
  engine::Settings::SetInt("lastLevel", 1);  // someone else wrote it meanwhile
  engine::GameObject* before = engine::GameObject::Find("Level");
  engine::FindObjectOfType<LevelManager>()->Restart();
  e.Frames(1);
  EXPECT_EQ(e.Active(), 2);
  EXPECT_NE(engine::GameObject::Find("Level"), before);  // a fresh copy of the scene
  EXPECT_EQ(engine::Settings::GetInt("lastLevel"), 2);
}

TEST(LevelManagerPause, HoldsTimeAtZeroOverSlowMotionUntilTheLevelIsLeft) {
  hwtest::TempDir assets, data;
  flowtest::WriteBuild(assets, 3);
  FlowEngine e(assets.path(), data.path());
  e->LoadFirstScene(1);
  e.Frames(1);
  LevelManager* lm = engine::FindObjectOfType<LevelManager>();
  lm->PauseGame();
  e.Frames(1);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(engine::Time::FixedDeltaTime(), 0);
  // A slow-motion change at once and a tweened one: both last until the manager's next frame.
  Rilv::Utils::TimeManager::Instance().AddLayer(0, 0.5f);
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  e.Frames(1);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(engine::Time::FixedDeltaTime(), 0);
  Rilv::Utils::TimeManager::Instance().AddLayer(0.5f, 0.25f);
  e.Frames(40);  // the tweens have ended at 0.25 and 0.0025 s
  e.Frames(1);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(engine::Time::FixedDeltaTime(), 0);

  // Restart from the paused level: the new level starts at normal speed.
  engine::FindObjectOfType<LevelManager>()->Restart();
  e.Frames(1);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.01f);
  EXPECT_FALSE(engine::FindObjectOfType<LevelManager>()->IsPaused());
  e.Frames(5);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST(LevelManagerPause, NextStillWorksWhilePaused) {
  hwtest::TempDir assets, data;
  flowtest::WriteBuild(assets, 3);
  FlowEngine e(assets.path(), data.path());
  e->LoadFirstScene(1);
  e.Frames(1);
  engine::FindObjectOfType<LevelManager>()->PauseGame();
  e.Frames(3);
  engine::FindObjectOfType<LevelManager>()->Next();
  e.Frames(1);
  EXPECT_EQ(e.Active(), 2);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace
