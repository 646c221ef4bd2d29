// The character in real physics scenes: landing, the tap, flips, straightening, deaths, slides,
// the heel stack and heel upgrades, driven by input timelines.
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/ragdoll/animator.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/heel_upgrade.h"
#include "ozk_vantrel/heel_part.h"
#include "rilv_utils/on_collision_event.h"
#include "rilv_utils/time_manager.h"
#include "tests/game/character_fixture.h"

using namespace engine;
using chartest::CharacterTest;
using chartest::Level;

namespace {

std::string SlideObject(float from, float to);

TEST_F(CharacterTest, LandsOnItsHeelsAndAPressAndReleaseInOneFrameJumps) {
  Load(Level());
  Play("", 1.0);
  ASSERT_TRUE(Attached());
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_EQ(puppet->Mode(), PuppetMode::Active);
  EXPECT_FALSE(flipper->IsResetingRotation());

  // Release handled first (as a press), then the press (as a release): a jump, unclinched.
  bool jumped = false;
  Play("0 down space\n0 up space\n", 1.0 / 60, [&] { jumped = jumped || Fired("OnJump"); });
  EXPECT_TRUE(jumped);
  EXPECT_FALSE(flipper->IsClinched());
  EXPECT_FALSE(Attached());
  EXPECT_FALSE(rb->IsKinematic());
  EXPECT_EQ(puppet->Mode(), PuppetMode::Kinematic);
  EXPECT_NEAR(rb->Velocity().y, flipper->jump.y, 1e-4);
  EXPECT_NEAR(rb->Velocity().z, flipper->jump.x, 1e-4);  // against the root's forward, -z

  // It comes down on its heels and sticks again, further on.
  Play("", 2.0);
  EXPECT_TRUE(Attached());
  EXPECT_GT(root->transform().Position().z, 4.0f);
  EXPECT_EQ(flipper->Deaths(), 0);
}

TEST_F(CharacterTest, PointerAndSpaceTogglesFollowTheTapTable) {
  Load(Level());
  Play("", 1.0);
  ASSERT_TRUE(Attached());
  struct Step {
    const char* input;
    bool clinched, jumps;
  };
  const Step steps[] = {
      {"0 down pointer", true, false},
      {"0 down space", false, true},   // a second press unclinches, and jumps from the ground
      {"0 up pointer", true, false},   // a release while unclinched clinches
      {"0 up space", false, false},    // unclinched again, in the air: no jump
  };
  for (const Step& s : steps) {
    bool jumped = false;
    Play(s.input, 1.0 / 60, [&] { jumped = jumped || Fired("OnJump"); });
    EXPECT_EQ(flipper->IsClinched(), s.clinched) << s.input;
    EXPECT_EQ(jumped, s.jumps) << s.input;
    EXPECT_EQ(root->GetComponent<Animator>()->GetBool("Clinch"), s.clinched) << s.input;
  }
}

TEST_F(CharacterTest, APressOnAnInterfaceButtonIsTheButtonsNotATap) {
  Load(Level(R"({"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"template": "templates/button.json", "name": "Restart",
       "set": [{"type": "Image", "field": "anchoredPosition", "value": [0, 60]},
               {"type": "Text", "field": "anchoredPosition", "value": [0, 60]}]}]})"));
  Play("", 1.0);
  ASSERT_TRUE(Attached());
  int clicks = 0;
  e->scenes().Active().Find("HUD/Restart")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // Held on the button and released there: a click, no clinch, no jump.
  bool jumped = false;
  Play("0 move 360 100\n0.02 down pointer\n0.3 up pointer\n", 0.4, [&] {
    jumped = jumped || Fired("OnJump");
    EXPECT_FALSE(flipper->IsClinched());
  });
  // Pressed and released within one frame on the button: the same.
  Play("0 down pointer\n0 up pointer\n", 0.1, [&] { jumped = jumped || Fired("OnJump"); });
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(jumped);
  EXPECT_FALSE(flipper->IsClinched());
  // The same tap elsewhere on the screen, and the space key over the button, are taps.
  Play("0 move 360 700\n0.02 down pointer\n", 0.1);
  EXPECT_TRUE(flipper->IsClinched());
  Play("0 up pointer\n", 0.05, [&] { jumped = jumped || Fired("OnJump"); });
  EXPECT_TRUE(jumped);
  EXPECT_EQ(clicks, 2);
}

TEST_F(CharacterTest, TheLevelTextCountsWinsAndEachWinAddsAtOnce) {
  Load(Level());
  engine::Text& label = *root->transform().Find("LevelLabel/Text")->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(label.text, "LEVEL 1");  // no "lvl" yet
  flipper->Win();
  EXPECT_EQ(engine::SettingsStore::Of(*e).GetInt("lvl", -1), 1);
  flipper->Win();
  EXPECT_EQ(engine::SettingsStore::Of(*e).GetInt("lvl", -1), 2);
  // Both schedule a reload of the active level 3 s later; the first one ends it.
  Play("", 2.9);
  EXPECT_EQ(e->scenes().Active().Find("Character"), root);
  Play("", 0.2);
  EXPECT_EQ(e->scenes().Active().Find("Character"), nullptr);  // the placeholder level 1 file
  Load(Level());
  EXPECT_EQ(root->transform().Find("LevelLabel/Text")->gameObject().GetComponent<engine::Text>()->text, "LEVEL 3");
}

TEST_F(CharacterTest, EachFrameTracesThePlayer) {
  Load(Level());
  Play("", 1.0);
  const nlohmann::json& p = e->frameRecord().extras.at("player");
  ASSERT_EQ(p.at("position").size(), 3u);
  EXPECT_NEAR(p["position"][2].get<float>(), 0.0f, 1e-3);
  EXPECT_EQ(p.at("velocity").size(), 3u);
  EXPECT_NEAR(p.at("up")[1].get<float>(), 1.0f, 1e-4);
  EXPECT_TRUE(p.at("attached").get<bool>());
  EXPECT_FALSE(p.at("clinched").get<bool>());
  EXPECT_FALSE(p.at("sliding").get<bool>());
  EXPECT_FALSE(p.at("dead").get<bool>());
}

TEST_F(CharacterTest, HoldingInTheAirSpinsAndReleasingStopsTheSpinSoon) {
  Load(Level());
  Play("", 1.0);
  int flips = 0;
  float peak = 0;
  Play("0 down space\n0.05 up space\n0.1 down space\n", 0.6, [&] {
    flips += Fired("OnFlip");
    peak = std::max(peak, flipper->AngularVel());
  });
  EXPECT_FLOAT_EQ(peak, flipper->_angularLimit);
  EXPECT_TRUE(root->GetComponent<Animator>()->GetBool("Spin"));
  // Released: the spin dies within half a second while the body keeps turning a little.
  Play("0 up space", 0.5, [&] { flips += Fired("OnFlip"); });
  EXPECT_LT(flipper->AngularVel(), 0.5f);
  EXPECT_FALSE(root->GetComponent<Animator>()->GetBool("Spin"));
  EXPECT_GE(flips, 1);
}

TEST_F(CharacterTest, SlowMotionSlowsTheSpinUpButNotTheTurnPerFrame) {
  Load(Level("", R"([{"type": "Rigidbody", "field": "isKinematic", "value": true}])", "[0, 5, 0]"));
  Play("", 0.1);
  Rilv::Utils::TimeManager::Instance().AddLayer(0, 0.5f);
  Play("0 down space", 0.15);  // 9 frames of 0.0083 s of game time
  const float expected = flipper->_angularAcceleration * 9 * (0.5f / 60);
  EXPECT_NEAR(flipper->AngularVel(), expected, 0.05f);
  const Quaternion before = body->transform().Rotation();
  Play("", 1.0 / 60);
  const float speed = flipper->AngularVel();
  EXPECT_NEAR(Quaternion::Angle(before, body->transform().Rotation()), speed, 0.05f);
}

TEST_F(CharacterTest, ADeathDuringASlideLetsTheSlideGoOn) {
  Load(Level(SlideObject(-0.5f, 8.0f) + R"(, {"name": "Slab", "position": [0, 1.2, 3.5],
      "components": [{"type": "Rigidbody", "useGravity": false, "mass": 500}, {"type": "BoxCollider", "size": [2, 0.2, 0.6]}]})",
                   "[]", "[0, 0.8, 0]"));
  // Lying head first along the slide already, as the slide step would turn it.
  body->transform().SetRotation(Quaternion::LookRotation(Vector3::Up(), Vector3::Forward()));
  hwtest::LogCapture log;
  Play("", 1.2);
  // A loose slab over the slide hits the riding body (a failed landing test): a death, and the
  // character still rides on to the end and is launched.
  EXPECT_GE(flipper->Deaths(), 1);
  EXPECT_EQ(log.Count("Shoot"), 1);
}

TEST_F(CharacterTest, FlipsCountAtEachReturnToUprightAfterBeingUpsideDown) {
  // Held in the air (kinematic, feet free): the body is turned by hand.
  Load(Level("", R"([{"type": "Rigidbody", "field": "isKinematic", "value": true}])", "[0, 5, 0]"));
  Play("", 0.1);
  auto turnThrough = [&](std::initializer_list<float> angles) {
    int flips = 0;
    for (float a : angles) {
      body->transform().SetRotation(Quaternion::AngleAxis(a, Vector3::Right()));
      Play("", 1.0 / 60);
      flips += Fired("OnFlip");
    }
    return flips;
  };
  EXPECT_EQ(turnThrough({0, 50, 100, 50, 0}), 1);
  // Staying upside down counts nothing until it comes back within about 37 degrees.
  EXPECT_EQ(turnThrough({120, 180, 180, 180, 140, 50}), 0);
  EXPECT_EQ(turnThrough({30}), 1);
  std::vector<float> twoTurns;
  for (int a = 0; a <= 720; a += 10) twoTurns.push_back(static_cast<float>(a));
  int flips = 0;
  for (float a : twoTurns) flips += turnThrough({a});
  EXPECT_EQ(flips, 2);
}

TEST_F(CharacterTest, StraighteningAfterATiltedLandingBlocksTheJump) {
  Load(Level("", "[]", "[0, 1.5, 0]"));
  body->transform().SetRotation(Quaternion::AngleAxis(15, Vector3::Right()));
  Play("", 0.1);
  body->transform().SetRotation(Quaternion::AngleAxis(15, Vector3::Right()));
  for (int i = 0; i < 120 && !Attached(); ++i) Play("", 1.0 / 60);
  ASSERT_TRUE(Attached());
  EXPECT_EQ(flipper->Deaths(), 0);
  EXPECT_TRUE(flipper->IsResetingRotation());
  bool jumped = false;
  Play("0 down space\n0.05 up space\n", 0.1, [&] { jumped = jumped || Fired("OnJump"); });
  EXPECT_FALSE(jumped);
  EXPECT_TRUE(Attached());
  // The release was not remembered; once straight, the next tap jumps.
  Play("", 1.5);
  EXPECT_FALSE(flipper->IsResetingRotation());
  Play("0 down space\n0.05 up space\n", 0.1, [&] { jumped = jumped || Fired("OnJump"); });
  EXPECT_TRUE(jumped);
}

// A box dropped on the character's head: on layer 0 its contact reaches CheckAngle through the
// body's relay, on layer 10 the head-first test.
std::string Boxes(float height) {
  auto box = [&](const char* name, int layer, float y, float z) {
    return std::string(R"({"name": ")") + name + R"(", "layer": )" + std::to_string(layer) +
           R"(, "position": [0, )" + std::to_string(y) + ", " + std::to_string(z) +
           R"(], "components": [{"type": "Rigidbody", "mass": 0.5}, {"type": "BoxCollider", "size": [0.18, 0.18, 0.18]}]})";
  };
  return box("Rock", 0, height, -0.11f) + ", " + box("Slab", 10, height + 1.5f, 0.11f);
}

TEST_F(CharacterTest, AttachedFeetSpareEveryDeathCheck) {
  Load(Level(Boxes(4.0f)));
  Play("", 0.5);
  ASSERT_TRUE(Attached());
  flipper->SetStruggleFalse();
  Play("", 1.5);  // both boxes land on the head
  EXPECT_EQ(flipper->Deaths(), 0);
  EXPECT_FALSE(root->GetComponent<Animator>()->GetBool("Struggle"));
  EXPECT_EQ(puppet->State(), PuppetState::Alive);
}

TEST_F(CharacterTest, EachHeadFirstContactKillsAgainAndTheFirstReloadEndsTheLevel) {
  // Held in the air, feet free, under two falling boxes a moment apart.
  Load(Level(Boxes(4.0f), R"([{"type": "Rigidbody", "field": "isKinematic", "value": true}])", "[0, 1, 0]"));
  double firstDeath = -1, load = -1;
  int deathsBeforeLoad = 0;
  Play("", 5.0, [&] {
    if (load < 0 && e->frameRecord().loads.empty()) deathsBeforeLoad = flipper->Deaths();
    if (load < 0 && !e->frameRecord().loads.empty()) load = clock;
    if (load < 0 && firstDeath < 0 && Fired("OnDeath")) firstDeath = clock;
  });
  ASSERT_GT(firstDeath, 0);
  ASSERT_GT(load, 0);
  EXPECT_GE(deathsBeforeLoad, 2);  // a box that bounces on the head kills once more
  EXPECT_NEAR(load - firstDeath, 3.0, 0.05);
}

TEST_F(CharacterTest, ATiltedLandingKillsAndTheRagdollFallsLimp) {
  Load(Level("", "[]", "[0, 2, 0]"));
  body->transform().SetRotation(Quaternion::AngleAxis(60, Vector3::Right()));
  Play("", 0.02);
  body->transform().SetRotation(Quaternion::AngleAxis(60, Vector3::Right()));
  Play("", 1.0);
  EXPECT_EQ(flipper->Deaths(), 1);
  EXPECT_EQ(puppet->State(), PuppetState::Dead);
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_FALSE(body->ActiveSelf());
  // Limp: the head has fallen to the floor, below the pelvis's standing height.
  Rigidbody* head = puppet->LimbBody(2);
  EXPECT_LT(head->Position().y, 0.6f);
  EXPECT_FALSE(head->IsKinematic());
}

// A slide on layer 10 under the character: its spline runs along +z from `from` to `to`.
std::string SlideObject(float from, float to) {
  return R"({"name": "Slide", "layer": 10, "position": [0, 0.1, 0], "components": [
      {"type": "BoxCollider", "size": [2, 0.2, 30], "center": [0, 0, 5]},
      {"type": "Spline", "points": [[0, 0, )" +
         std::to_string(from) + "], [0, 0, " + std::to_string((from + to) / 2) + "], [0, 0, " + std::to_string(to) +
         R"(]]},
      {"type": "Slide"}]})";
}

TEST_F(CharacterTest, ASlideServesOnceAndCoolsDown) {
  Load(Level(SlideObject(-0.5f, 8.0f), "[]", "[0, 0.8, 0]"));
  hwtest::LogCapture log;
  bool started = false;
  Play("", 0.5, [&] { started = started || flipper->IsSliding(); });
  ASSERT_TRUE(started);
  Play("", 1.0);
  EXPECT_EQ(log.Count("Shoot"), 1);
  EXPECT_FALSE(flipper->IsSliding());
  EXPECT_FALSE(flipper->CanSlide());
  EXPECT_FALSE(flipper->_collider->Enabled());
  Play("", 1.0);
  EXPECT_TRUE(flipper->CanSlide());
  EXPECT_TRUE(flipper->_collider->Enabled());
  // Back at its start: the used slide carries it no more.
  root->transform().SetPosition({0, 0.8f, 0});
  rb->SetVelocity({0, 0, 0});
  Play("", 1.0);
  EXPECT_FALSE(flipper->IsSliding());
  EXPECT_EQ(log.Count("Shoot"), 1);
}

TEST_F(CharacterTest, ASlideStartingAtItsEndLaunchesAtOnce) {
  Load(Level(SlideObject(-6.0f, 0.0f), "[]", "[0, 0.8, 0]"));
  hwtest::LogCapture log;
  int slidingFrames = 0;
  bool launched = false;
  Play("", 0.6, [&] {
    slidingFrames += flipper->IsSliding();
    if (!launched && log.Count("Shoot") == 1) {
      launched = true;
      EXPECT_NEAR(rb->Velocity().Magnitude(), 10.0f, 1e-3);  // the exit speed
    }
  });
  EXPECT_TRUE(launched);
  EXPECT_EQ(slidingFrames, 0);  // started and ended in the same frame's contact and step
}

}  // namespace
