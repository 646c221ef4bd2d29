// The screenshots of docs/level-design.md, taken in a real window on a copy of the shipped
// assets: the inspector on level 1 with the character selected and the wireframes on, and a
// checker error shown live. Not part of the suite (the name starts with DISABLED_); run with
//   HW_SAVE_SHOTS=docs build/release/tests/dev_tests --gtest_also_run_disabled_tests --gtest_filter='DISABLED_*'
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/dev/dev_tools.h"
#include "app/dev/inspector.h"
#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/media/xvfb_display.h"
#include "tests/support/test_engine.h"

namespace {

TEST(DISABLED_DocShots, InspectorAndALiveCheckerError) {
  const char* out = std::getenv("HW_SAVE_SHOTS");
  ASSERT_TRUE(out) << "HW_SAVE_SHOTS names the folder for the pictures";
  engine::test::XvfbDisplay x;
  ASSERT_EQ(x.error(), "");
  hwtest::TempDir assets, data;
  std::filesystem::copy(std::string(std::getenv("HW_SOURCE_DIR")) + "/assets", assets.path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  app::AppOptions options = app::ParseOptions({"--assets", assets.path(), "--data-dir", data.path(), "--scene", "1", "--dev"});
  app::dev::DevToolsOptions d;
  d.assetsDir = assets.path();
  d.screenshotDir = data.path();
  app::dev::DevTools tools(d);
  app::WindowOptions w;
  w.firstScene = 1;
  w.onFrame = [&](engine::Engine& e) {
    const std::int64_t f = e.clock().frameCount;
    if (f == 150) {
      tools.Panel().Select(e.scenes().Active().Find("Player"));
      tools.ShowWireframes(true);
      tools.Time().TogglePause();
      tools.RequestScreenshot(std::string(out) + "/dev-inspector.png");
      // The level's file with a typo in a platform's collider.
      std::string level = assets.Read("scenes/level1.json");
      const std::string from = "\"type\": \"BoxCollider\",\n     \"size\"";
      level.replace(level.find(from), from.size(), "\"type\": \"BoxCollider\",\n     \"sise\"");
      assets.Write("scenes/level1.json", level);
    }
  };
  int waited = 0;
  tools.Install(w);
  // While paused no frame runs, so the steps after the pause go on the tools' own hook.
  auto swap = w.beforeSwap;
  w.beforeSwap = [&](engine::Engine& e) {
    swap(e);
    if (tools.ScreenshotsWritten() == 1 && !tools.Reload().Errors().empty() && ++waited == 3) {
      tools.ShowWireframes(false);
      tools.Panel().Select(nullptr);
      tools.RequestScreenshot(std::string(out) + "/dev-checker-error.png");
    }
    if (tools.ScreenshotsWritten() == 2) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  ASSERT_EQ(app::RunWindowed(app::EngineOptionsFrom(options), w, [&](engine::Engine& e) { app::SetUpGame(e, options); }), 0);
  EXPECT_EQ(tools.ScreenshotsWritten(), 2);
}

}  // namespace
