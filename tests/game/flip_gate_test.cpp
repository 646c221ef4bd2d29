// FlipGate with the shipped character: a hop with a hold long enough for a whole turn opens the
// gate (and shows what its OnOpen shows) at the flip; a short hold, a turn that never comes back
// upright and flips after the gate is open change nothing.
#include <gtest/gtest.h>

#include "game/flip_gate.h"
#include "tests/game/character_fixture.h"

namespace {

class FlipGateTest : public chartest::CharacterTest {
 protected:
  void LoadWithGate(int flipsNeeded) {
    Load(chartest::Level(R"(
      {"name": "Bridge", "active": false},
      {"name": "Gate", "components": [
        {"type": "FlipGate", "flipsNeeded": )" + std::to_string(flipsNeeded) + R"(,
         "OnOpen": [{"target": "/Gate", "component": "ShowHide", "method": "Show"}]},
        {"type": "ShowHide", "target": "/Bridge"}]})"));
    gate = e->scenes().Active().Find("Gate")->GetComponent<FlipGate>();
    bridge = e->scenes().Active().Find("Bridge");
    Play("", 1.0);  // the heels stick
  }
  FlipGate* gate = nullptr;
  engine::GameObject* bridge = nullptr;
};

TEST_F(FlipGateTest, AWholeTurnInTheAirOpensTheGateAtTheFlipAndAShortHoldDoesNot) {
  struct Case { double hold; bool opens; };
  for (Case c : {Case{0.2, false}, Case{0.58, true}}) {
    SCOPED_TRACE("hold " + std::to_string(c.hold));
    LoadWithGate(1);
    ASSERT_FALSE(bridge->ActiveSelf());
    bool openInTheAir = false;
    Play("0 down space\n0.15 up space\n0.2 down space\n" + std::to_string(0.2 + c.hold) + " up space\n", 3.5,
         [&] { openInTheAir = openInTheAir || (bridge->ActiveSelf() && !Attached()); });
    EXPECT_EQ(gate->Flips(), c.opens ? 1 : 0);
    EXPECT_EQ(gate->IsOpen(), c.opens);
    EXPECT_EQ(bridge->ActiveSelf(), c.opens);
    EXPECT_EQ(openInTheAir, c.opens) << "the gate opens at the flip, before the landing";
  }
}

TEST_F(FlipGateTest, CountsUpToItsNeedAndThenStaysOpen) {
  LoadWithGate(3);
  int counts = 0, opens = 0;
  gate->OnCount.AddListener([&] { ++counts; });
  gate->OnOpen.AddListener([&] { ++opens; });
  for (int i = 0; i < 4; ++i) flipper->OnFlip.Invoke();
  EXPECT_EQ(counts, 2);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(gate->Flips(), 3);
  EXPECT_TRUE(bridge->ActiveSelf());
}

TEST_F(FlipGateTest, AFlipAfterTheGateIsGoneIsHarmless) {
  LoadWithGate(1);
  engine::Destroy(&gate->gameObject());
  Play("", 0.1);
  flipper->OnFlip.Invoke();
  EXPECT_FALSE(bridge->ActiveSelf());
}

}  // namespace
