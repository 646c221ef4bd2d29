// The SDL backend of the input: events as SDL delivers them become the engine's keys, pointer
// button 0 and pointer position (pixels from the bottom-left of the drawable).
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input_state.h"
#include "engine/keys/key_code.h"
#include "engine/window/sdl_input.h"

namespace engine::test {
namespace {

// A 360 × 640 window whose drawable is twice as dense (720 × 1280 pixels).
constexpr int kW = 360, kH = 640, kDW = 720, kDH = 1280;

// x and y are fractions of the window from its top-left corner, as SDL reports touches, not
// pixels. With the 720 × 1280 drawable, (0.25, 0.75) is 180 pixels from the left and 960 from the
// top, so 320 from the bottom.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// Coordinates are in window units with y running down. SDL_Event is a union, and motion and button
// events lay out their fields differently, so only the member matching the type is filled.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}
// The zeroed event leaves key.repeat at 0, which makes a key-down a fresh press; a test that wants
// an auto-repeat sets the field itself.
SDL_Event Key(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}

TEST(SdlInputTest, TheFirstFingerDrivesThePointerAndLaterFingersAreIgnored) {
  InputState in;
  SdlInput sdl;
  sdl.Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), in, kW, kH, kDW, kDH);
  // Were this finger followed, the pointer would land at (648, 1152) instead of (180, 320).
  sdl.Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f), in, kW, kH, kDW, kDH);
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(in.MousePosition().x, 180);
  EXPECT_FLOAT_EQ(in.MousePosition().y, 320);  // a quarter of the way up from the bottom
  // The lift and the move reach the same frame, so the checks below show both that finger 7 still
  // holds the button and that it still moves the pointer.
  sdl.Feed(Finger(SDL_FINGERUP, 8, 0.9f, 0.1f), in, kW, kH, kDW, kDH);
  sdl.Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), in, kW, kH, kDW, kDH);
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButton(0)) << "the second finger lifting does not release the pointer";
  EXPECT_FLOAT_EQ(in.MousePosition().x, 360);
  EXPECT_FLOAT_EQ(in.MousePosition().y, 640);
  sdl.Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), in, kW, kH, kDW, kDH);
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(SdlInputTest, TheLeftMouseButtonDrivesThePointerButMouseEventsMadeFromTouchesDoNot) {
  InputState in;
  SdlInput sdl;
  // SDL marks the mouse events it synthesises from touches with this id. The touch already arrives
  // as a finger event, so accepting both would feed one tap twice.
  sdl.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 600, SDL_TOUCH_MOUSEID), in, kW, kH, kDW, kDH);
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButton(0));
  sdl.Feed(Mouse(SDL_MOUSEMOTION, 10, 630), in, kW, kH, kDW, kDH);
  sdl.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 630), in, kW, kH, kDW, kDH);
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(in.MousePosition().x, 20);  // window units × 2
  EXPECT_FLOAT_EQ(in.MousePosition().y, 20);  // 10 units above the bottom edge
  sdl.Feed(Mouse(SDL_MOUSEBUTTONUP, 10, 630), in, kW, kH, kDW, kDH);
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonUp(0));
}

TEST(SdlInputTest, KeysMapToTheEngineKeysAndRepeatsAreNotNewPresses) {
  struct Case { SDL_Keycode sdl; KeyCode key; };
  for (Case c : {Case{SDLK_SPACE, KeyCode::Space}, Case{SDLK_UP, KeyCode::UpArrow}, Case{SDLK_a, KeyCode::A},
                 Case{SDLK_z, KeyCode::Z}, Case{SDLK_0, KeyCode::Alpha0}, Case{SDLK_F12, KeyCode::F12},
                 Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_RETURN, KeyCode::Return}}) {
    // Fresh state for each key, so nothing held or released by an earlier case can satisfy a later
    // one.
    InputState in;
    SdlInput sdl;
    sdl.Feed(Key(SDL_KEYDOWN, c.sdl), in, kW, kH, kDW, kDH);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(c.key)) << KeyName(c.key);
    // SDL sends further key-downs while a key is held. The key must stay down without reporting a
    // new press in that frame.
    SDL_Event repeat = Key(SDL_KEYDOWN, c.sdl);
    repeat.key.repeat = 1;
    sdl.Feed(repeat, in, kW, kH, kDW, kDH);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(c.key)) << KeyName(c.key);
    EXPECT_TRUE(in.GetKey(c.key)) << KeyName(c.key);
    sdl.Feed(Key(SDL_KEYUP, c.sdl), in, kW, kH, kDW, kDH);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(c.key)) << KeyName(c.key);
  }
  // A key without an engine counterpart yields an empty optional, not some default key.
  EXPECT_FALSE(KeyFromSdl(SDLK_CAPSLOCK).has_value());
}

TEST(SdlInputTest, LosingTheFocusReleasesHeldKeysAndThePointerOnce) {
  InputState in;
  SdlInput sdl;
  sdl.Feed(Key(SDL_KEYDOWN, SDLK_SPACE), in, kW, kH, kDW, kDH);
  sdl.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), in, kW, kH, kDW, kDH);
  in.BeginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl.Feed(focus, in, kW, kH, kDW, kDH);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Space));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetKey(KeyCode::Space));
  EXPECT_FALSE(in.GetMouseButton(0));
  // The late button-up from the other window releases nothing twice.
  sdl.Feed(Mouse(SDL_MOUSEBUTTONUP, 10, 10), in, kW, kH, kDW, kDH);
  // A second focus loss, now with nothing held. The earlier release belonged to the previous
  // frame, so a button-up seen after the next BeginFrame could only come from these two events.
  sdl.Feed(focus, in, kW, kH, kDW, kDH);
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButtonUp(0));
}

}  // namespace
}  // namespace engine::test
