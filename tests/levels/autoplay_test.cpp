// --autoplay from a fresh data folder: the launch scene, then every level that ships a solution,
// one after the other through their end zones, "lastLevel" following; a second launch resumes the
// level shown last. The run stops at the first scene without a solution (a finale) or at a
// level that does not lead on (the last one of a build list reloads itself after its win).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/solution_player.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/settings_store.h"
#include "tests/support/test_engine.h"

namespace {

struct AutoplayRun {
  std::vector<int> loads;
  int lastWithSolution = 0;  // the end of the run of levels with solutions from index 1
  int sceneCount = 0;
};

AutoplayRun Autoplay(const std::string& dataDir, double maxSeconds) {
  app::AppOptions options;
  options.assetsDir = app::DefaultAssetsDir();
  options.dataDir = dataDir;
  engine::EngineOptions eo = app::EngineOptionsFrom(options);
  eo.echoLog = false;
  auto engine = std::make_unique<engine::Engine>(eo);
  app::SetUpGame(*engine, options);
  app::SolutionPlayer player = app::SolutionPlayer::ForBuildList(*engine);
  AutoplayRun run;
  run.sceneCount = engine->scenes().SceneCount();
  while (run.lastWithSolution + 1 < engine->scenes().SceneCount() && player.HasSolution(run.lastWithSolution + 1))
    ++run.lastWithSolution;
  engine->LoadFirstScene(0);
  run.loads = engine->frameRecord().loads;
  const double dt = 1.0 / 60.0;
  for (long i = 0; i < static_cast<long>(maxSeconds / dt); ++i) {
    player.BeforeFrame(*engine, engine->clock().realtimeSinceStartup + dt);
    engine->RunFrame(dt);
    bool stop = false;
    for (int index : engine->frameRecord().loads) {
      stop = stop || (run.loads.size() > 1 && index != run.loads.back() + 1) || !player.HasSolution(index);
      run.loads.push_back(index);
    }
    if (stop) break;
  }
  return run;
}

TEST(Autoplay, AFreshRunPlaysEveryLevelWithASolutionAndALaunchResumesTheLast) {
  hwtest::TempDir data;
  const AutoplayRun first = Autoplay(data.path(), 60.0 * 12);
  ASSERT_GE(first.lastWithSolution, 5) << "levels 1-5 ship solutions";
  std::vector<int> expected;
  for (int i = 0; i <= first.lastWithSolution; ++i) expected.push_back(i);
  ASSERT_GE(first.loads.size(), expected.size());
  EXPECT_EQ(std::vector<int>(first.loads.begin(), first.loads.begin() + static_cast<long>(expected.size())), expected);
  const int last = first.lastWithSolution;
  if (last + 1 < first.sceneCount) {  // a scene follows (the finale): the last level leads there
    ASSERT_GT(first.loads.size(), expected.size());
    EXPECT_EQ(first.loads[expected.size()], last + 1);
  }
  EXPECT_EQ(engine::SettingsStore(data.path()).GetInt("lastLevel", -99), first.loads.back());
  EXPECT_GE(engine::SettingsStore(data.path()).GetInt("lvl", 0), last) << "each level's end counts a win";

  const AutoplayRun second = Autoplay(data.path(), 1);
  ASSERT_GE(second.loads.size(), 2u);
  EXPECT_EQ(second.loads[0], 0);
  EXPECT_EQ(second.loads[1], first.loads.back());
}

}  // namespace
