// Live reload in a real window (Xvfb, software GL), the dev tools on the window runner's hooks: a
// scene file rewritten while the game runs reloads it; a template that the checker refuses
// keeps the running scene and puts the checker's error on screen (read back from a screenshot of
// the window, tools and all); the good file clears it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/dev/dev_tools.h"
#include "app/dev/inspector.h"
#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/image_file.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/media/xvfb_display.h"
#include "tests/support/test_engine.h"

namespace {

const char* kScene = R"({"name": "Room", "objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -8], "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": {"euler": [50, 30, 0]}, "components": [{"type": "Light"}]},
  {"template": "templates/crate.json", "position": [%X%, 1, 0]}
]})";
const char* kCrate = R"({"name": "Crate", "components": [
  {"type": "MeshRenderer", "mesh": "Box"}, {"type": "BoxCollider"%EXTRA%}]})";

std::string With(std::string text, const std::string& key, const std::string& value) {
  return text.replace(text.find(key), key.size(), value);
}

// The share of the bottom band's pixels that have the error banner's deep red.
double RedShare(const std::string& png) {
  const engine::ImageRGBA img = engine::ReadImage(png);
  if (img.width == 0) return -1;
  int red = 0, all = 0;
  for (int y = img.height - 40; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
      const int r = img.pixels[i], g = img.pixels[i + 1], b = img.pixels[i + 2];
      red += r > 110 && g < 60 && b < 60;
      ++all;
    }
  return static_cast<double>(red) / all;
}

TEST(LiveReloadWindow, ARewriteReloadsABadTemplateKeepsTheSceneWithItsErrorShownAndTheFixClearsIt) {
  engine::test::XvfbDisplay x;
  ASSERT_EQ(x.error(), "");
  hwtest::TempDir assets, data;
  assets.Write("build.json", R"({"scenes": ["scenes/room.json"]})");
  assets.Write("scenes/room.json", With(kScene, "%X%", "0"));
  assets.Write("templates/crate.json", With(kCrate, "%EXTRA%", ""));
  app::AppOptions options = app::ParseOptions({"--assets", assets.path(), "--data-dir", data.path(), "--dev"});

  app::dev::DevToolsOptions d;
  d.assetsDir = assets.path();
  d.screenshotDir = data.path();
  app::dev::DevTools tools(d);
  app::WindowOptions w;
  w.width = 360;
  w.height = 640;

  using Clock = std::chrono::steady_clock;
  // Each step runs once its condition holds; it fails the test if that takes longer than a second
  // of wall time (the watcher hears a write at once; the window's next frame reloads).
  struct Step {
    std::function<bool(engine::Engine&)> ready;
    std::function<void(engine::Engine&)> then;
  };
  const std::string bad = data.path() + "/bad.png", good = data.path() + "/good.png";
  std::int64_t crateId = 0;
  engine::Vector3 cameraAfter;
  float crateX = -1;
  std::string errorShown;
  int reloadsWhileBad = -1;
  std::int64_t errorFrame = 0;
  std::vector<Step> steps = {
      {[](engine::Engine& e) { return e.clock().frameCount >= 3; },
       [&](engine::Engine& e) {
         // The designer has the view elsewhere than the file's camera: it stays there.
         e.scenes().Active().Find("Camera")->transform().SetPosition({1, 3, -9});
         assets.Write("scenes/room.json", With(kScene, "%X%", "2.5"));
       }},
      {[&](engine::Engine&) { return tools.Reload().Reloads() == 1; },
       [&](engine::Engine& e) {
         engine::GameObject* crate = e.scenes().Active().Find("Crate");
         crateX = crate ? crate->transform().Position().x : -1;
         crateId = crate ? crate->GetInstanceID() : 0;
         cameraAfter = e.scenes().Active().Find("Camera")->transform().Position();
         assets.Write("templates/crate.json", With(kCrate, "%EXTRA%", R"(, "sise": [1, 1, 1])"));
       }},
      {[&](engine::Engine&) { return !tools.Reload().Errors().empty(); },
       [&](engine::Engine& e) {
         errorShown = tools.Reload().Errors().front();
         reloadsWhileBad = tools.Reload().Reloads();
         engine::GameObject* crate = e.scenes().Active().Find("Crate");
         EXPECT_TRUE(crate && crate->GetInstanceID() == crateId) << "the running scene goes on";
         errorFrame = e.clock().frameCount;
       }},
      // ImGui lays a new panel out in its first frame and shows it from the next.
      {[&](engine::Engine& e) { return e.clock().frameCount >= errorFrame + 2; },
       [&](engine::Engine&) { tools.RequestScreenshot(bad); }},
      {[&](engine::Engine&) { return tools.ScreenshotsWritten() == 1; },
       [&](engine::Engine&) { assets.Write("templates/crate.json", With(kCrate, "%EXTRA%", R"(, "size": [1, 2, 1])")); }},
      {[&](engine::Engine&) { return tools.Reload().Reloads() == 2 && tools.Reload().Errors().empty(); },
       [&](engine::Engine& e) { errorFrame = e.clock().frameCount; }},
      {[&](engine::Engine& e) { return e.clock().frameCount >= errorFrame + 2; },
       [&](engine::Engine&) { tools.RequestScreenshot(good); }},
      {[&](engine::Engine&) { return tools.ScreenshotsWritten() == 2; },
       [](engine::Engine&) {
         SDL_Event quit{};
         quit.type = SDL_QUIT;
         SDL_PushEvent(&quit);
       }},
  };
  size_t next = 0;
  Clock::time_point since = Clock::now();
  double slowest = 0;
  w.onFrame = [&](engine::Engine& e) {
    if (next >= steps.size()) return;
    const double waited = std::chrono::duration<double>(Clock::now() - since).count();
    if (steps[next].ready(e)) {
      if (next == 1 || next == 2 || next == 5) slowest = std::max(slowest, waited);  // waits for a reload or an error
      steps[next].then(e);
      ++next;
      since = Clock::now();
    } else if (waited > 20) {
      ADD_FAILURE() << "step " << next << " never came";
      next = steps.size();
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  tools.Install(w);
  const int code = app::RunWindowed(app::EngineOptionsFrom(options), w, [&](engine::Engine& e) { app::SetUpGame(e, options); });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(next, steps.size());
  EXPECT_FLOAT_EQ(crateX, 2.5f) << "the rewritten scene is the one running";
  EXPECT_EQ(cameraAfter, (engine::Vector3{1, 3, -9})) << "the view stays where it was";
  EXPECT_EQ(reloadsWhileBad, 1) << "a refused file reloads nothing";
  EXPECT_NE(errorShown.find("templates/crate.json: at /components/1/sise"), std::string::npos) << errorShown;
  EXPECT_NE(errorShown.find("has no field \"sise\""), std::string::npos) << errorShown;
  EXPECT_LT(slowest, 1.0) << "each change is taken within a second";
  // HW_SAVE_SHOTS=DIR keeps the two screenshots (docs/level-design.md shows them).
  if (const char* keep = std::getenv("HW_SAVE_SHOTS")) {
    std::filesystem::copy_file(bad, std::string(keep) + "/live-reload-error.png", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(good, std::string(keep) + "/live-reload-fixed.png", std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_GT(RedShare(bad), 0.5) << "the error banner lies along the bottom of the window";
  EXPECT_LT(RedShare(good), 0.01) << "and goes with the fix";
}

}  // namespace
