// A real touch screen in a real window (Xvfb, software GL), run by the window runner itself: finger
// events pushed into SDL's queue reach the runner demo's drag input, touch stick and runner as
// pointer 0, the first finger only, and the demo starts from its file with --scene.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/runner.h"
#include "ozk_utils/mouse_input.h"
#include "ozk_utils/touch_stick.h"
#include "run_heelwalker.h"
#include "tests/media/xvfb_display.h"
#include "tests/support/test_engine.h"

namespace {

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event ev{};
  ev.type = type;
  ev.tfinger.touchId = 1;
  ev.tfinger.fingerId = finger;
  ev.tfinger.x = x;  // 0..1 across the window from its left edge
  ev.tfinger.y = y;  // 0..1 down from its top edge
  ev.tfinger.pressure = 1;
  SDL_PushEvent(&ev);
}

TEST(WindowTouch, FingersDriveTheRunnerDemosDragStickAndSpeed) {
  engine::test::XvfbDisplay x;
  ASSERT_EQ(x.error(), "");
  hwtest::TempDir data;
  app::AppOptions options = app::ParseOptions({"--scene", "scenes/demos/runner.json", "--data-dir", data.path(),
                                               "--assets", apptest::SourceDir() + "/assets"});
  ASSERT_EQ(options.sceneFile, "scenes/demos/runner.json");
  app::WindowOptions w;
  w.width = 360;
  w.height = 640;
  w.firstSceneFile = options.sceneFile;
  int frame = 0;
  float dragX = 0, startX = -1, diffX = 0, speedHeld = 0;
  bool stickShown = false, stickHiddenAfter = true, sceneFromFile = false;
  w.onFrame = [&](engine::Engine& e) {
    ++frame;
    engine::Scene& scene = e.scenes().Active();
    auto* drag = scene.Find("Drag")->GetComponent<Ozk::Utils::MouseInput>();
    auto* stick = scene.Find("Stick")->GetComponent<Ozk::Utils::TouchStick>();
    auto* runner = scene.Find("Player")->GetComponent<Runner>();
    switch (frame) {
      case 2:
        sceneFromFile = scene.Path() == "scenes/demos/runner.json";
        PushFinger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
        break;
      case 3:
        startX = drag->_startPos.x;
        stickShown = stick->IsActive();
        PushFinger(SDL_FINGERDOWN, 12, 0.1f, 0.9f);  // a second finger: not the pointer
        PushFinger(SDL_FINGERMOTION, 11, 0.6f, 0.5f);
        break;
      case 4:
        dragX = drag->mouseInput.x;
        diffX = stick->_diff.x;
        break;
      case 40:
        speedHeld = runner->speed;
        PushFinger(SDL_FINGERUP, 12, 0.1f, 0.9f);
        break;
      case 41:
        stickHiddenAfter = !stick->IsActive();  // still down: the first finger holds on
        PushFinger(SDL_FINGERUP, 11, 0.6f, 0.5f);
        break;
      case 43: {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        break;
      }
      default:
        break;
    }
  };
  const int code = app::RunWindowed(app::EngineOptionsFrom(options), w,
                                    [&](engine::Engine& e) { app::SetUpGame(e, options); });
  ASSERT_EQ(code, 0);
  ASSERT_GE(frame, 43);
  EXPECT_TRUE(sceneFromFile);
  EXPECT_FLOAT_EQ(startX, 180) << "the finger went down in the middle of the window";
  EXPECT_TRUE(stickShown);
  EXPECT_FLOAT_EQ(dragX, 36) << "a tenth of the 360-pixel window";
  EXPECT_GT(diffX, 0) << "the knob moved right of the base";
  EXPECT_GT(speedHeld, 0) << "a held finger speeds the runner up";
  EXPECT_FALSE(stickHiddenAfter) << "the second finger lifting does not end the touch";
}

}  // namespace
