// Drag input and the on-screen touch stick, driven by pointer timelines and by real SDL finger
// events through the window's input backend (the first finger is pointer 0).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/ui/image.h"
#include "engine/window/sdl_input.h"
#include "ozk_utils/mouse_input.h"
#include "ozk_utils/touch_stick.h"
#include "tests/game/comps_fixture.h"

namespace {

using engine::Vector2;
using Ozk::Utils::MouseInput;
using Ozk::Utils::TouchStick;

// Drives a drag component and a touch stick from one shared InputState, so a single gesture
// reaches both. Each test sets the screen size, loads this scene, plays timed moves, presses and
// releases, then checks the values the components hold after the frames. The canvas has 2 pixels a
// unit, so stick offsets are half the pixel distance, limited to 100 units. State carries over
// from one step to the next, so the order of the played steps matters.
const char* kScene = R"({"objects": [
  {"name": "Drag", "components": [{"type": "MouseInput"}]},
  {"name": "UI", "components": [{"type": "Canvas", "scaleFactor": 2}, {"type": "TouchStick", "_lockRange": 100,
     "_base": "UI/Base", "_stick": "UI/Knob", "_canvas": "UI"}],
   "children": [
    {"name": "Base", "components": [{"type": "Image", "size": [160, 160], "cornerRadius": 80}]},
    {"name": "Knob", "components": [{"type": "Image", "size": [70, 70], "cornerRadius": 35}]}]}
]})";

class PointerInputTest : public compstest::CompsTest {
 protected:
  // The size has to be set before Load because the components read it once, when they are created.
  // The closing frame lets them start, which hides the stick's images.
  void Start(int width, int height = 960) {
    engine::InputState::Of(*e_).SetScreenSize(width, height);
    Load(kScene);
    Frame();
  }
  MouseInput& Drag() { return Get<MouseInput>("Drag"); }
  TouchStick& Stick() { return Get<TouchStick>("UI"); }
  void ExpectVec(Vector2 v, float x, float y, const char* what = "") {
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
  }
};

TEST_F(PointerInputTest, ADragIsWorth1080UnitsAcrossAnyScreenWidth) {
  Start(540);
  struct Case { int width; float move; float pixels; float independent; };
  // The scaled value is pixels * 1080 / width: 36 pixels on a 720 wide screen give 36 * 1.5 = 54,
  // and -8 on 2160 give -4.
  for (Case c : std::vector<Case>{{540, 10, 10, 20}, {1080, 10, 10, 10}, {720, 36, 36, 54}, {2160, -8, -8, -4}}) {
    SCOPED_TRACE(c.width);
    engine::InputState::Of(*e_).SetScreenSize(c.width, 960);
    // Each width needs a component of its own, created after the size is set; the one from the
    // scene keeps the multiplier for 540.
    MouseInput& drag = engine::GameObject::Create("Drag" + std::to_string(c.width)).AddComponent<MouseInput>();
    Play("0 move 100 100\n", 1 / 60.0);
    EXPECT_FLOAT_EQ(drag.WidthMultiplier(), 1080.0f / static_cast<float>(c.width));
    // The press falls in the first frame and the move at 0.02 s in the second, since a frame lasts
    // about 0.0167 s. The first held frame only records a position, so the second one measures
    // exactly c.move.
    Play("0 down pointer\n0.02 move " + std::to_string(100 + c.move) + " 100\n", 2 / 60.0);
    EXPECT_FLOAT_EQ(drag.mouseInput.x, c.pixels);
    EXPECT_FLOAT_EQ(drag.independentInput.x, c.independent);
    // Released so that the next width starts with a fresh press.
    Play("0 up pointer\n", 1 / 60.0);
  }
}

TEST_F(PointerInputTest, TheDragOfAHoldAndItsDecayAfterRelease) {
  Start(540);
  int starts = 0, ends = 0;
  Drag().OnClickStart.Subscribe([&] { ++starts; });
  Drag().OnClickEnd.Subscribe([&] { ++ends; });
  Drag().mouseInput = {5, 5};  // left over from an earlier hold
  Play("0 move 100 200\n0 down pointer\n", 1 / 60.0);
  EXPECT_EQ(starts, 1);
  ExpectVec(Drag()._startPos, 100, 200);
  ExpectVec(Drag().mouseInput, 5, 5, "the first held frame only records the position");
  Play("0 move 110 203\n", 1 / 60.0);
  ExpectVec(Drag().mouseInput, 10, 3);
  // The multiplier is 1080 / 540 = 2, so (10, 3) pixels become (20, 6).
  ExpectVec(Drag().independentInput, 20, 6);
  Run(1 / 60.0);
  ExpectVec(Drag().mouseInput, 0, 0, "held still");
  Play("0 move 130 203\n", 1 / 60.0);
  ExpectVec(Drag().mouseInput, 20, 0);
  Play("0 up pointer\n", 1 / 60.0);
  EXPECT_EQ(ends, 1);
  ExpectVec(Drag()._endPos, 130, 203);
  // The frame of the release already applies one decay step of 0.99.
  ExpectVec(Drag().mouseInput, 20 * 0.99f, 0);
  // With the release frame this makes 60 steps, leaving 0.99^60, about 0.547, of the 20 pixels.
  Run(59 / 60.0);
  EXPECT_NEAR(Drag().mouseInput.x, 20 * std::pow(0.99f, 60.0f), 1e-3);
  EXPECT_NEAR(Drag().mouseInput.x / 20, 0.547f, 1e-3);
  ExpectVec(Drag().independentInput, 40, 0, "the scaled drag does not decay");
}

TEST_F(PointerInputTest, APressAndAReleaseInOneFrame) {
  Start(540);
  std::vector<std::string> order;
  Drag().OnClickStart.Subscribe([&] { order.push_back("drag start"); });
  Drag().OnClickEnd.Subscribe([&] { order.push_back("drag end"); });
  Stick().OnBegin.Subscribe([&] { order.push_back("stick begin"); });
  Stick().OnEnd.Subscribe([&] { order.push_back("stick end"); });
  Drag().mouseInput = {10, 0};
  // Press and release both land inside one frame, so neither component sees a second held frame
  // that could measure a move.
  Play("0 move 300 400\n0 down pointer\n0.001 up pointer\n", 1 / 60.0);
  EXPECT_EQ(order, (std::vector<std::string>{"drag start", "drag end", "stick begin", "stick end"}));
  ExpectVec(Drag()._startPos, 300, 400);
  ExpectVec(Drag()._endPos, 300, 400);
  // The press does not clear the earlier 10; one decay step makes it 9.9.
  ExpectVec(Drag().mouseInput, 9.9f, 0, "left to decay");
  EXPECT_FALSE(Stick().IsActive());
  EXPECT_FALSE(Obj("UI/Base").ActiveSelf());
}

TEST_F(PointerInputTest, TheStickStaysWithinItsLockRangeOfTheBase) {
  Start(540);
  EXPECT_FALSE(Obj("UI/Base").ActiveSelf()) << "hidden from start";
  EXPECT_FALSE(Obj("UI/Knob").ActiveSelf());
  // The canvas has 2 pixels a unit; the screen's centre is (270, 480). The finger goes down 40
  // units right of the centre.
  Play("0 move 350 480\n0 down pointer\n", 1 / 60.0);
  EXPECT_TRUE(Obj("UI/Base").ActiveSelf());
  // (350 - 270) pixels / 2 = 40 units from the centre.
  ExpectVec(Get<engine::Image>("UI/Base").anchoredPosition, 40, 0);
  ExpectVec(Stick()._diff, 0, 0, "the stick lands on the base");
  struct Case { float dx, dy; float diffX, diffY; };
  // Offsets longer than 100 keep their direction and are shortened to 100: (300, 400) has length
  // 500, so it is scaled by 100 / 500 to (60, 80). An offset of exactly 100 is unchanged.
  for (Case c : std::vector<Case>{{60, 0, 60, 0}, {250, 0, 100, 0}, {100, 0, 100, 0}, {300, 400, 60, 80},
                                  {-30, -40, -30, -40}, {0, -101, 0, -100}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // The case offsets are canvas units, so they are doubled into pixels and added to the press
    // point (350, 480).
    Play("0 move " + std::to_string(350 + 2 * c.dx) + " " + std::to_string(480 + 2 * c.dy) + "\n", 1 / 60.0);
    ExpectVec(Stick()._diff, c.diffX, c.diffY);
    ExpectVec(Get<engine::Image>("UI/Knob").anchoredPosition, 40 + c.diffX, c.diffY);
  }
  ExpectVec(Get<engine::Image>("UI/Base").anchoredPosition, 40, 0, "the base stays where the finger went down");
  Play("0 up pointer\n", 1 / 60.0);
  EXPECT_FALSE(Obj("UI/Knob").ActiveSelf());
  ExpectVec(Stick()._diff, 0, -100, "kept after the release");
  Play("0 move 0 0\n", 1 / 60.0);
  ExpectVec(Stick()._diff, 0, -100, "nothing tracks while hidden");
}

TEST_F(PointerInputTest, TheScreenSizeIsReadOnceAtCreation) {
  Start(540);
  engine::InputState::Of(*e_).SetScreenSize(960, 540);  // the device turns
  Play("0 move 270 480\n0 down pointer\n", 1 / 60.0);
  // The press is at (270, 480), the centre of the 540 by 960 screen; the centre after the turn
  // would be (480, 270).
  ExpectVec(Get<engine::Image>("UI/Base").anchoredPosition, 0, 0, "still measured from the old centre");
  Play("0 move 280 480\n", 1 / 60.0);
  ExpectVec(Drag().mouseInput, 10, 0);
  // 10 * 1080 / 540 = 20, whereas a width of 960 would give 11.25.
  ExpectVec(Drag().independentInput, 20, 0, "still the old width");
}

// A real touch screen: SDL's finger events, fed through the window's backend, reach both components
// as pointer 0, and a second finger does not disturb them.
TEST_F(PointerInputTest, SdlFingerEventsDriveTheDragAndTheStick) {
  Start(540);
  engine::SdlInput sdl;
  // Turns a finger position given as fractions into an event for a 540 by 960 screen. The
  // pointer's y counts from the bottom, so 0.2 from the top arrives as 0.8 * 960 = 768.
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;  // 0..1 across the window, from its top-left corner
    ev.tfinger.y = y;
    sdl.Feed(ev, engine::InputState::Of(*e_), 540, 960, 540, 960);
  };
  // The id is 3, not 0: the first finger down becomes pointer 0 whatever its id.
  finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(Stick().IsActive());
  ExpectVec(Drag()._startPos, 270, 480);
  finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f);  // a second finger: ignored
  finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f);
  Frame();
  ExpectVec(Drag().mouseInput, 54, 0);
  ExpectVec(Drag().independentInput, 108, 0);
  // 0.1 * 540 = 54 pixels, which is 27 canvas units.
  ExpectVec(Stick()._diff, 27, 0);
  finger(SDL_FINGERMOTION, 3, 0.5f, 0.2f);  // up the screen: SDL's y grows downwards
  Frame();
  // The finger is 768 - 480 = 288 pixels above its press point, or 144 units, cut to the lock
  // range of 100.
  ExpectVec(Stick()._diff, 0, 100);
  finger(SDL_FINGERUP, 4, 0.1f, 0.1f);
  Frame();
  EXPECT_TRUE(Stick().IsActive()) << "the second finger lifting does not end the touch";
  finger(SDL_FINGERUP, 3, 0.5f, 0.2f);
  Frame();
  EXPECT_FALSE(Stick().IsActive());
  ExpectVec(Drag()._endPos, 270, 768);
}

}  // namespace
