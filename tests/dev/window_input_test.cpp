// The tools' input in a real window, events pushed into SDL's queue as a player's would come: F5
// pauses (no engine frame runs while the window goes on), a right click selects the object under
// the pointer, a left click while paused selects too and never reaches the game, and a left click
// while playing is the game's, unless it falls on a panel.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/dev/dev_tools.h"
#include "app/dev/inspector.h"
#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/media/xvfb_display.h"
#include "tests/support/test_engine.h"

namespace {

void Key(SDL_Keycode key, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.keysym.sym = key;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&ev);
}

// The pointer goes there first, as a hand's would: ImGui reads where it is from SDL.
void Click(Uint8 button, int x, int y, bool down) {
  SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = button;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
}

TEST(DevWindowInput, PauseKeyClicksThatSelectAndClicksThatPlay) {
  engine::test::XvfbDisplay x;
  ASSERT_EQ(x.error(), "");
  hwtest::TempDir assets, data;
  assets.Write("build.json", R"({"scenes": ["scenes/room.json"]})");
  assets.Write("scenes/room.json", R"({"name": "Room", "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Left", "position": [-2, -3, 0], "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"}]},
    {"name": "Right", "position": [2, -3, 0], "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"}]}
  ]})");
  app::AppOptions options = app::ParseOptions({"--assets", assets.path(), "--data-dir", data.path(), "--dev"});
  app::dev::DevToolsOptions d;
  d.assetsDir = assets.path();
  app::dev::DevTools tools(d);
  // The inspector lies over the upper left; the boxes are below it.
  app::WindowOptions w;
  w.width = 400;
  w.height = 400;
  // Each window frame, the next step; window frames go on while the game is paused.
  int windowFrame = 0;
  std::int64_t framesAtPause = -1, framesLater = -1;
  std::string pickedRight, pickedLeft;
  bool gameSawPausedClick = false, gameSawPlayClick = false, gameSawPanelClick = true;
  auto screenOf = [](engine::Engine& e, const char* name) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(e.scenes().Active().Find(name)->transform().Position());
    return std::pair<int, int>(static_cast<int>(p.x), 400 - static_cast<int>(p.y));  // SDL counts from the top
  };
  w.beforeSwap = [&](engine::Engine& e) {
    ++windowFrame;
    auto select = [&] { return tools.Panel().Selected() ? tools.Panel().Selected()->Name() : std::string("-"); };
    switch (windowFrame) {
      case 6: {
        auto [sx, sy] = screenOf(e, "Right");
        Click(SDL_BUTTON_RIGHT, sx, sy, true);
        Click(SDL_BUTTON_RIGHT, sx, sy, false);
        break;
      }
      case 8:
        pickedRight = select();
        Key(SDLK_F5, true);
        Key(SDLK_F5, false);
        break;
      case 10: {
        framesAtPause = e.clock().frameCount;
        auto [sx, sy] = screenOf(e, "Left");
        Click(SDL_BUTTON_LEFT, sx, sy, true);
        break;
      }
      case 12: {
        gameSawPausedClick = engine::InputState::Of(e).GetMouseButton(0);
        pickedLeft = select();
        auto [sx, sy] = screenOf(e, "Left");
        Click(SDL_BUTTON_LEFT, sx, sy, false);
        break;
      }
      case 20:
        framesLater = e.clock().frameCount;
        Key(SDLK_F5, true);
        Key(SDLK_F5, false);
        break;
      case 22: Click(SDL_BUTTON_LEFT, 200, 380, true); break;
      case 25: gameSawPlayClick = engine::InputState::Of(e).GetMouseButton(0); break;
      case 26: Click(SDL_BUTTON_LEFT, 200, 380, false); break;
      case 28: Click(SDL_BUTTON_LEFT, 60, 120, true); break;  // on the inspector's panel
      case 31: {
        gameSawPanelClick = engine::InputState::Of(e).GetMouseButton(0);
        Click(SDL_BUTTON_LEFT, 60, 120, false);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        break;
      }
      default: break;
    }
  };
  tools.Install(w);
  ASSERT_EQ(app::RunWindowed(app::EngineOptionsFrom(options), w, [&](engine::Engine& e) { app::SetUpGame(e, options); }), 0);
  EXPECT_EQ(pickedRight, "Right");
  EXPECT_EQ(pickedLeft, "Left") << "a left click while paused selects";
  EXPECT_FALSE(gameSawPausedClick) << "and is not the game's";
  EXPECT_EQ(framesLater, framesAtPause) << "no engine frame ran while paused";
  EXPECT_TRUE(gameSawPlayClick) << "a click while playing is the game's";
  EXPECT_FALSE(gameSawPanelClick) << "one on a panel is the panel's";
}

}  // namespace
