// The game in a real window on a private X server (Xvfb, Mesa's software GL), run by the window
// runner itself: a click on a level's Pause button shows the pause overlay, and the picture is
// anti-aliased (the end zone's disc edge has the intermediate colours of its coverage).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "run_heelwalker.h"
#include "tests/media/xvfb_display.h"
#include "tests/support/test_engine.h"

namespace {

struct Rgb {
  int r, g, b;
};

struct Frame {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
};

bool Disc(Rgb c) { return c.b > c.r + 90; }            // the end zone's disc (#5b8def, lit)
bool Floor(Rgb c) { return c.r > 200 && c.b < 215; }  // the beige floor around it

// Pixels on columns through the disc's far edge, where it meets the floor, whose colour lies
// strictly between the floor's and the disc's (red differs most between the two).
int IntermediateEdgePixels(const Frame& f) {
  int count = 0, edges = 0;
  for (int dx : {-60, -40, 40, 60}) {
    const int x = f.w / 2 + dx;
    int y = f.h / 3;
    while (y < f.h && !Floor(f.At(x, y))) ++y;
    while (y < f.h && !Disc(f.At(x, y))) ++y;
    if (y + 3 >= f.h) continue;
    ++edges;
    const Rgb floor = f.At(x, y - 4), disc = f.At(x, y + 3);
    for (int k = y - 3; k <= y + 2; ++k) {
      const Rgb c = f.At(x, k);
      if (c.r > disc.r + 12 && c.r < floor.r - 12) ++count;
    }
  }
  return edges == 4 ? count : -1;
}

TEST(WindowShell, APausedLevelShowsItsOverlayAndDiscEdgesAreSmooth) {
  engine::test::XvfbDisplay x;
  ASSERT_EQ(x.error(), "");
  // A level of our own on the shipped templates: the stage's camera and sun, the HUD, a floor and
  // an end-zone disc.
  hwtest::TempDir data, assets;
  for (const char* folder : {"templates", "sounds"})
    std::filesystem::copy(apptest::SourceDir() + "/assets/" + folder, assets.path() + "/" + folder,
                          std::filesystem::copy_options::recursive);
  assets.Write("build.json", R"({"scenes": ["scenes/launch.json", "scenes/level.json"]})");
  assets.Write("scenes/launch.json", R"({"objects": []})");
  assets.Write("scenes/level.json", R"({"objects": [
    {"name": "Level", "components": [{"type": "LevelManager"}]},
    {"template": "templates/stage.json"},
    {"template": "templates/hud.json"},
    {"name": "Floor", "position": [0, -1, 0], "scale": [10, 0.5, 10],
     "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": "#f6e7c8"}]}]},
    {"name": "Pad", "position": [0, -0.7, 0], "scale": [4, 0.1, 4],
     "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "castShadows": false, "materials": [{"color": "#5b8def"}]}]}
  ]})");
  app::AppOptions options = app::ParseOptions({"--scene", "1", "--data-dir", data.path(), "--assets", assets.path()});
  app::WindowOptions w;
  w.width = 360;
  w.height = 640;
  w.firstScene = 1;
  int frame = 0;
  Frame smooth, stepped, paused;
  bool overlayShown = false;
  float pausedScale = -1;
  w.onFrame = [&](engine::Engine& e) {
    ++frame;
    engine::RenderSystem& render = e.Subsystem<engine::RenderSystem>();
    auto grab = [&](Frame& f) {
      f.px = render.ReadPixels();
      f.w = render.FrameWidth();
      f.h = render.FrameHeight();
    };
    if (frame == 4) {
      grab(smooth);
      render.SetSamples(1);  // the same picture without multisampling, for comparison
    }
    if (frame == 6) {
      grab(stepped);
      render.SetSamples(4);
      // A click on the Pause button, at the middle of the bottom bar (30 to 78 pixels up).
      SDL_Window* win = SDL_GL_GetCurrentWindow();
      SDL_WarpMouseInWindow(win, 180, 640 - 54);
      SDL_Event ev{};
      ev.type = SDL_MOUSEBUTTONDOWN;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.windowID = SDL_GetWindowID(win);
      ev.button.x = 180;
      ev.button.y = 640 - 54;
      SDL_PushEvent(&ev);
    }
    if (frame == 8) {
      SDL_Event ev{};
      ev.type = SDL_MOUSEBUTTONUP;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
      ev.button.x = 180;
      ev.button.y = 640 - 54;
      SDL_PushEvent(&ev);
    }
    if (frame == 14) {
      grab(paused);
      engine::GameObject* overlay = e.scenes().Active().Find("HUD/PauseOverlay");
      overlayShown = overlay && overlay->ActiveInHierarchy();
      pausedScale = engine::Time::TimeScale();
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  const int code = app::RunWindowed(app::EngineOptionsFrom(options), w,
                                    [&](engine::Engine& e) { app::SetUpGame(e, options); });
  ASSERT_EQ(code, 0);
  ASSERT_GE(frame, 14);

  EXPECT_GT(IntermediateEdgePixels(smooth), 2) << "the disc's edge is stair-stepped";
  EXPECT_EQ(IntermediateEdgePixels(stepped), 0) << "without multisampling there is nothing in between";

  EXPECT_TRUE(overlayShown);
  EXPECT_EQ(pausedScale, 0.0f);
  // The overlay's panel fills the middle of the screen, light over the dimmed level; its title's
  // dark ink is above the middle.
  ASSERT_EQ(paused.w, 360);
  const Rgb centre = paused.At(180, 330);
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 200);
  int ink = 0;
  for (int y = 220; y < 280; ++y)
    for (int xx = 100; xx < 260; ++xx)
      if (Rgb c = paused.At(xx, y); c.r < 90 && c.g < 90) ++ink;
  EXPECT_GT(ink, 100) << "no \"Paused\" on the panel";
  // Below the panel the level shows darkened, not as before.
  const Rgb dimmed = paused.At(20, 600), before = smooth.At(20, 600);
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, before.r + before.g + before.b - 120);
}

TEST(WindowShell, TheWindowRunnerWritesTheTraceWithWatchesToo) {
  engine::test::XvfbDisplay x;  // DISPLAY for the game started below
  ASSERT_EQ(x.error(), "");
  hwtest::TempDir dir;
  apptest::Outcome r = apptest::Heelwalker("--scene 1 --window 180x320 --data-dir " + dir.path() +
                                           " --screenshot " + dir.path() + "/shot.png --at 0.3 --trace " + dir.path() +
                                           "/t.jsonl --watch HUD/Title:Text.text --watch HUD/Nothing");
  ASSERT_EQ(r.code, 0) << r.output;
  const auto lines = apptest::TraceLines(dir.Read("t.jsonl"));
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0]["frame"], 0);
  for (const auto& l : lines) {
    EXPECT_TRUE(l["watch"]["HUD/Title:Text.text"].is_string()) << l.dump();
    EXPECT_TRUE(l["watch"]["HUD/Nothing"].is_null()) << l.dump();
  }
}

}  // namespace
