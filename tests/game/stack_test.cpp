// The follower stack: links made ahead and shown again in place, the rest period of OnPlusPlus,
// the follow motion and the wave down the chain on game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "ozk_utils/stack.h"
#include "tests/game/comps_fixture.h"

namespace {

using engine::Vector3;
using Ozk::Utils::Stack;
using Ozk::Utils::Stackee;

// Links are 1 unit apart along +z; every link's wave event is recorded by the "Log" object.
std::string Scene(int initFill) {
  return R"({"objects": [
    {"name": "Pile", "components": [{"type": "Stack", "_base": "Pile/Base", "initFill": )" + std::to_string(initFill) + R"(,
       "_stackePrefab": {"template": "templates/test_link.json"}}],
     "children": [{"name": "Base", "position": [0, 0, 0], "components": [{"type": "Stackee"}],
                   "children": [{"name": "Next", "position": [0, 0, 1]}]}]}
  ]})";
}

class StackTest : public compstest::CompsTest {
 protected:
  void Start(int initFill = 50, const std::string& moreFields = "") {
    assets_.Write("templates/test_link.json",
                  R"({"name": "Link", "components": [{"type": "Stackee", "_nextPos": "./Next"}],
                      "children": [{"name": "Next", "position": [0, 0, 1]}]})");
    e_->scenes().SetBuildList({}, assets_.path());
    std::string scene = Scene(initFill);
    if (!moreFields.empty()) scene.replace(scene.find(R"("initFill")"), 10, moreFields + R"(, "initFill")");
    // The base's _nextPos is its own child.
    scene.replace(scene.find(R"({"type": "Stackee"})"), 19, R"({"type": "Stackee", "_nextPos": "Pile/Base/Next"})");
    Load(scene);
    Frame();
  }
  Stack& S() { return Get<Stack>("Pile"); }
  Stackee& Link(int k) { return k == 1 ? *S().Base() : *S().Links()[static_cast<size_t>(k - 2)]; }
  bool Shown(int k) { return Link(k).gameObject().ActiveSelf(); }
  hwtest::TempDir assets_;
};

TEST_F(StackTest, LinksAreMadeAheadAndShownAgainInPlace) {
  Start();
  EXPECT_EQ(S().Links().size(), 51u);
  EXPECT_EQ(S().Count(), 0);
  EXPECT_FALSE(Shown(1));
  for (int k = 2; k <= 52; ++k) ASSERT_FALSE(Shown(k)) << k;
  EXPECT_EQ(Link(3).Parent(), &Link(2));
  EXPECT_EQ(Link(2).Next(), &Link(3));
  EXPECT_EQ(Link(2).transform().Parent(), &S().transform());
  EXPECT_EQ(Link(52).transform().Position(), Vector3(0, 0, 51)) << "each made at the _nextPos of the one before";
  EXPECT_FALSE(S().CanUnload());

  S().PlusPlus();
  EXPECT_EQ(S().Count(), 1);
  EXPECT_TRUE(Shown(1));
  EXPECT_TRUE(S().CanUnload());
  Link(2).transform().SetPosition({5, 5, 5});  // wherever it was while hidden
  S().PlusPlus();
  EXPECT_TRUE(Shown(2));
  EXPECT_EQ(Link(2).transform().Position(), Vector3(0, 0, 1)) << "snapped behind the base";
  S().MinusMinus();
  S().MinusMinus();
  EXPECT_EQ(S().Count(), 0);
  EXPECT_FALSE(Shown(1));
  S().MinusMinus();
  EXPECT_EQ(S().Count(), 0) << "nothing to hide";
  EXPECT_FALSE(S().CanUnload());

  S().PlusPlus(0);
  S().PlusPlus(-3);
  EXPECT_EQ(S().Count(), 0);
  S().PlusPlus(52);
  EXPECT_EQ(S().Links().size(), 51u) << "52 links exist";
  Link(52).transform().SetPosition({0, 3, 51});
  S().PlusPlus();  // the 53rd
  ASSERT_EQ(S().Links().size(), 52u);
  EXPECT_EQ(Link(53).transform().Position(), Vector3(0, 3, 52)) << "made at the _nextPos of link 52";
  EXPECT_EQ(Link(53).Parent(), &Link(52));
  EXPECT_TRUE(Shown(53));
}

TEST_F(StackTest, ANegativeFillMakesNothingAndLeavesTheBaseAsTheSceneHasIt) {
  Start(-1);
  EXPECT_TRUE(S().Links().empty());
  EXPECT_TRUE(Shown(1));
  S().PlusPlus();
  S().PlusPlus();
  EXPECT_EQ(S().Links().size(), 1u) << "made when needed";
}

TEST_F(StackTest, OnPlusPlusFiresOncePerRestPeriodOfGameTime) {
  Start(5);
  int fired = 0;
  S().OnPlusPlus.AddListener([&] { ++fired; });
  Play("0 down space\n0.01 up space\n", 2 / 60.0);  // the debug key: 60 links at once
  EXPECT_EQ(S().Count(), 60);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(S().CanTriggerEvent());
  Run(0.9);
  S().PlusPlus();
  EXPECT_EQ(fired, 1) << "inside the rest period: not remembered either";
  Run(0.15);
  S().PlusPlus();
  EXPECT_EQ(fired, 2) << "after 1 s of game time";
  // Slow motion lengthens the rest period: 1 s of game time is 2 s of real time at half speed.
  engine::Time::SetTimeScale(0.5f);
  Run(1.5);
  S().PlusPlus();
  EXPECT_EQ(fired, 2);
  Run(0.6);
  S().PlusPlus();
  EXPECT_EQ(fired, 3);
}

TEST_F(StackTest, LinksFollowTheLinkAheadWithASmoothedMotion) {
  Start(3);
  S().PlusPlus(3);
  Frame();
  Stackee& base = Link(1);
  base.transform().SetPosition({2, 0, 0});
  base.transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
  const Vector3 target = base.NextPosition();
  Frame(1 / 60.0);
  // At 60 frames a second each frame covers half the gap; the rotation is copied exactly.
  EXPECT_NEAR(Vector3::Distance(Link(2).transform().Position(), target), Vector3::Distance({0, 0, 1}, target) / 2, 1e-4);
  EXPECT_NEAR(engine::Quaternion::Angle(Link(2).transform().Rotation(), base.transform().Rotation()), 0, 1e-3);
  Frame(1 / 30.0);
  EXPECT_NEAR(Vector3::Distance(Link(2).transform().Position(), target), 0, 1e-5) << "at 30 a second it lands";
  S().MinusMinus();
  const Vector3 hidden = Link(3).transform().Position();
  base.transform().SetPosition({-4, 0, 0});
  Run(0.5);
  EXPECT_EQ(Link(3).transform().Position(), hidden) << "a hidden link does not move";
}

TEST_F(StackTest, AWavePassesDownTheShownLinksAndStopsAtTheFirstHiddenOne) {
  Start(50);
  S().PlusPlus(5);
  // A wait of 0.25 s and frames of 1/16 s, both exact in binary, so that every step takes exactly
  // four frames (a wait ends at the first frame that reaches it).
  constexpr double kWait = 0.25, kDt = 0.0625;
  for (int k = 1; k <= 8; ++k) Link(k).SetEventPassWait(static_cast<float>(kWait));
  std::vector<std::pair<int, double>> fired;
  for (int k = 1; k <= 8; ++k)
    Link(k).PassedEvent().AddListener([k, &fired] { fired.push_back({k, engine::Time::GameTime()}); });
  const double t0 = engine::Time::GameTime();
  Link(1).ActivateEvent();
  Run(2.0, kDt);
  ASSERT_EQ(fired.size(), 6u);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(fired[static_cast<size_t>(k - 1)].first, k);
    EXPECT_NEAR(fired[static_cast<size_t>(k - 1)].second - t0, kWait * (k - 1), 1e-5) << "link " << k;
  }

  // Only the base shown: its event, then one wait later that of hidden link 2, and no more.
  fired.clear();
  S().PlusPlus(-1);
  while (S().Count() > 1) S().MinusMinus();
  const double t1 = engine::Time::GameTime();
  Link(1).ActivateEvent();
  Run(1.0, kDt);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1].first, 2);
  EXPECT_NEAR(fired[1].second - t1, kWait, 1e-5);

  // Hiding a link stops its pending step there.
  fired.clear();
  S().PlusPlus(3);
  Link(1).ActivateEvent();
  Run(0.125, kDt);
  Link(2).gameObject().SetActive(false);
  Run(1.0, kDt);
  EXPECT_EQ(fired.size(), 2u) << "the base, and hidden link 2 that passes nothing on";
}

}  // namespace

namespace {

TEST_F(StackTest, ScenesGiveTheRestPeriodAsEventRest) {
  Start(2, R"("_EventRest": 0.25)");
  int fired = 0;
  S().OnPlusPlus.AddListener([&] { ++fired; });
  S().PlusPlus();
  Run(0.3);
  S().PlusPlus();
  EXPECT_EQ(fired, 2) << "a rest of 0.25 s, not the default 1 s";
}

}  // namespace
