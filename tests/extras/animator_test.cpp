// The animator: booleans choose authored states, changes cross-fade, sequences loop.
#include "engine/ragdoll/animator.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// Angle of a rotation about x, in degrees, for rotations that are about x.
float AboutX(const Quaternion& q) { return 2 * std::atan2(q.x, q.w) * 57.29577951f; }

class AnimatorScene : public ::testing::Test {
 protected:
  void SetUp() override {
    e.LoadSceneText(R"({"objects": [
      {"name": "Character", "components": [{"type": "Animator", "crossFade": 0.2,
        "parameters": ["Spin", "Clinch"],
        "states": [
          {"name": "Spin", "when": {"Spin": true}, "keys": [
            {"duration": 0.5, "pose": {"Hips": {"euler": [0, 0, 0]}}},
            {"duration": 0.5, "pose": {"Hips": {"euler": [90, 0, 0]}}}]},
          {"name": "Clinch", "when": {"Clinch": true, "Spin": false}, "pose": {"Hips/Leg": {"euler": [60, 0, 0]}}},
          {"name": "Idle", "pose": {"Hips/Leg": {"euler": [10, 0, 0]}}}]}],
       "children": [{"name": "Hips", "rotation": {"euler": [20, 0, 0]}, "children": [{"name": "Leg"}]}]}]})");
    anim = e->scenes().Active().Find("Character")->GetComponent<Animator>();
    hips = e->scenes().Active().Find("Character/Hips");
    leg = e->scenes().Active().Find("Character/Hips/Leg");
  }
  float Hips() const { return AboutX(hips->transform().LocalRotation()); }
  float Leg() const { return AboutX(leg->transform().LocalRotation()); }

  hwtest::TestEngine e;
  Animator* anim = nullptr;
  GameObject* hips = nullptr;
  GameObject* leg = nullptr;
};

TEST_F(AnimatorScene, BooleansChooseStatesAndChangesCrossFade) {
  anim->Advance(0.01f);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_NEAR(Leg(), 10, 1e-3);   // the first state shows at once
  EXPECT_NEAR(Hips(), 20, 1e-3);  // a bone the state does not name keeps its rest rotation

  anim->SetBool("Clinch", true);
  EXPECT_TRUE(anim->GetBool("Clinch"));
  anim->Advance(0.1f);  // half of the cross-fade
  EXPECT_EQ(anim->CurrentState(), "Clinch");
  EXPECT_NEAR(Leg(), 35, 0.05);
  anim->Advance(0.1f);
  EXPECT_NEAR(Leg(), 60, 1e-3);

  // A change in the middle of a fade starts from the pose shown at that moment.
  anim->SetBool("Clinch", false);
  anim->Advance(0.1f);
  EXPECT_NEAR(Leg(), 35, 0.05);
  anim->SetBool("Clinch", true);
  anim->Advance(0.1f);
  EXPECT_NEAR(Leg(), 47.5, 0.05);

  // The first matching state in the list wins: Spin (which names only the hips) over Clinch.
  anim->SetBool("Spin", true);
  anim->Advance(0.5f);
  EXPECT_EQ(anim->CurrentState(), "Spin");
  EXPECT_NEAR(Leg(), 0, 1e-3);  // back to its rest rotation
}

TEST_F(AnimatorScene, KeySequencesLoop) {
  anim->crossFade = 0;
  anim->SetBool("Spin", true);
  anim->Advance(0.0f);
  EXPECT_NEAR(Hips(), 0, 1e-3);
  const float expected[] = {45, 90, 45, 0, 45};  // every 0.25 s: up to 90 and back, then again
  for (float want : expected) {
    anim->Advance(0.25f);
    EXPECT_NEAR(Hips(), want, 1e-2);
  }
}

TEST(Animator, MissingBonesAndUndeclaredParametersAreLogged) {
  hwtest::TestEngine e;
  hwtest::LogCapture log;
  e.LoadSceneText(R"({"objects": [{"name": "C", "components": [{"type": "Animator", "parameters": ["Spin"],
      "states": [{"name": "Idle", "pose": {"Nope/Bone": {"euler": [1, 0, 0]}}}]}]}]})");
  EXPECT_TRUE(log.Contains("Nope/Bone"));
  Animator* a = e->scenes().Active().Find("C")->GetComponent<Animator>();
  a->SetBool("Spinn", true);
  EXPECT_TRUE(log.Contains("Spinn"));
  EXPECT_TRUE(a->GetBool("Spinn"));
  EXPECT_FALSE(a->GetBool("Spin"));
  e.Frames(2);  // runs with nothing to pose
  EXPECT_EQ(a->CurrentState(), "Idle");
}

}  // namespace

namespace {

TEST_F(AnimatorScene, StatesSetAgainAfterPlayingKeepTheRestRotations) {
  // Idle poses the leg; new states that name only the hips send the leg back to where it stood
  // before the animator ever moved it, not to the idle pose it shows at the moment of the change.
  anim->crossFade = 0;
  anim->Advance(0.01f);
  ASSERT_NEAR(Leg(), 10, 1e-3);
  AnimatorState hipsOnly;
  hipsOnly.name = "HipsOnly";
  AnimatorKeyframe k;
  k.pose.push_back({"Hips", Quaternion::Euler(30, 0, 0)});
  AnimatorKeyframe legToo = k;
  legToo.pose.push_back({"Hips/Leg", Quaternion::Euler(50, 0, 0)});
  hipsOnly.keys = {k};
  AnimatorState both;
  both.name = "Both";
  both.when = {{"Clinch", true}};
  both.keys = {legToo};
  anim->SetStates({both, hipsOnly});
  anim->Advance(0.01f);
  EXPECT_EQ(anim->CurrentState(), "HipsOnly");
  EXPECT_NEAR(Hips(), 30, 1e-3);
  EXPECT_NEAR(Leg(), 0, 1e-3);
}

}  // namespace
