// Buttons clicked by synthesized pointer input invoke their scene-wired events, wired through
// the scene loader as a level designer would (here: a button that hides an object).
#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "media_fixture.h"
#include "tests/support/test_engine.h"

namespace engine::test {
namespace {

// Runs a windowless engine and drives it with synthesized pointer input. A click is judged by its
// effect: the button's event deactivates Target, so a test reads Target's active flag after the
// frame that takes in the release.
class ButtonTest : public MediaFixture {
 public:
  // A 200 × 100 button at the centre of a 400 × 300 screen (x 100..300, y 100..200 from the
  // bottom-left), whose click hides "Target".
  void SetUp() override {
    StartEngine(400, 300, /*withWindow=*/false);
    // With scaleFactor 1 a canvas unit is one screen pixel, so the centred image spans (400 - 200)
    // / 2 = 100 to 300 across and (300 - 100) / 2 = 100 to 200 up.
    Load(R"({"objects": [
      {"name": "Target"},
      {"name": "UI", "components": [{"type": "Canvas", "scaleFactor": 1}], "children": [
        {"name": "Next", "components": [
          {"type": "Image", "size": [200, 100]},
          {"type": "Button", "onClick": [{"target": "/Target", "component": "GameObject", "method": "SetActive", "arg": false}]}]}]}
    ]})");
    engine->RunFrame(1.0 / 60);
  }
  // Looked up afresh on each call and dereferenced unchecked, so the loaded scene must hold a root
  // object named Target; it has to be found while inactive too.
  GameObject& Target() { return *engine->scenes().Active().Find("Target"); }
  void Frame() { engine->RunFrame(1.0 / 60); }
};

TEST_F(ButtonTest, APressAndReleaseInsideTheButtonInvokesItsEventOnce) {
  engine::InputState::Of(*engine).PointerMove(150, 120);
  engine::InputState::Of(*engine).PointerDown();
  Frame();
  EXPECT_TRUE(Target().ActiveSelf()) << "a press alone is not a click";
  // Released at another point than the press: both need only lie inside the button.
  engine::InputState::Of(*engine).PointerMove(250, 180);
  engine::InputState::Of(*engine).PointerUp();
  Frame();
  EXPECT_FALSE(Target().ActiveSelf());
}

TEST_F(ButtonTest, PressesThatStartOrEndOutsideTheButtonDoNotClick) {
  struct Case { float downX, downY, upX, upY; };
  // In turn: pressed left of the button, released right of it, pressed one pixel below its bottom
  // edge (99), released one pixel above its top edge (201). Target is never reactivated between
  // cases, so a wrong click in one fails the later ones as well.
  for (Case c : {Case{50, 150, 150, 150}, Case{150, 150, 350, 150}, Case{150, 99, 150, 150}, Case{150, 150, 150, 201}}) {
    engine::InputState::Of(*engine).PointerMove(c.downX, c.downY);
    engine::InputState::Of(*engine).PointerDown();
    Frame();
    engine::InputState::Of(*engine).PointerMove(c.upX, c.upY);
    engine::InputState::Of(*engine).PointerUp();
    Frame();
    EXPECT_TRUE(Target().ActiveSelf()) << c.downX << "," << c.downY << " -> " << c.upX << "," << c.upY;
  }
}

TEST_F(ButtonTest, AHiddenOrNonInteractableButtonIgnoresTaps) {
  auto tap = [&] {
    engine::InputState::Of(*engine).PointerMove(200, 150);
    engine::InputState::Of(*engine).PointerDown();
    Frame();
    engine::InputState::Of(*engine).PointerUp();
    Frame();
  };
  GameObject& next = *engine->scenes().Active().Find("UI/Next");
  next.GetComponent<Button>()->interactable = false;
  tap();
  EXPECT_TRUE(Target().ActiveSelf());
  // Restored first, so that the hidden canvas alone can stop the next tap.
  next.GetComponent<Button>()->interactable = true;
  engine->scenes().Active().Find("UI")->SetActive(false);
  tap();
  EXPECT_TRUE(Target().ActiveSelf());
  engine->scenes().Active().Find("UI")->SetActive(true);
  // The same tap now clicks, which proves the two before it were on target and were ignored
  // because of the button's state.
  tap();
  EXPECT_FALSE(Target().ActiveSelf());
}

TEST_F(ButtonTest, AButtonWiredToItsOwnClickStopsWithOneErrorInsteadOfOverflowingTheStack) {
  Load(R"({"objects": [
    {"name": "UI", "components": [{"type": "Canvas", "scaleFactor": 1}], "children": [
      {"name": "Loop", "components": [
        {"type": "Image", "size": [400, 300]},
        {"type": "Button", "onClick": [{"target": "/UI/Loop", "component": "Button", "method": "Click"}]}]}]}
  ]})");
  Frame();
  // Captures only from here, after the load and first frame, since the test counts every line
  // logged.
  hwtest::LogCapture log;
  engine::InputState::Of(*engine).PointerMove(200, 150);
  engine::InputState::Of(*engine).PointerDown();
  Frame();
  engine::InputState::Of(*engine).PointerUp();
  Frame();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("event onClick of UI/Loop (Button) re-entered itself"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace engine::test
