// A puppet and its animator written as scene data, the way a character's template has them.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/animator.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// Loads a two-limb puppet whose muscles tie ragdoll bodies to skeleton bones, then follows one
// pose along the whole path: a boolean picks the animator state, the state turns the Leg bone, and
// the puppet brings the thigh body to that bone. Kinematic mode is checked first with tight
// tolerances, then Active mode continues from the pose already reached, so the order of the steps
// matters.
TEST(PuppetScene, AnimatedPoseFromTheFileDrivesTheLimbs) {
  hwtest::TestEngine e;
  // Kick stands before Stand because the first matching state wins, and Stand, having no
  // condition, would match at once. Each body starts at its bone's position: the thigh at 0.3 +
  // 0.9 = 1.2 m, the leg at 0.3 + 1 - 0.1 = 1.2 m.
  e.LoadSceneText(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Character", "position": [0, 0.3, 0], "components": [
       {"type": "Animator", "crossFade": 0.1, "parameters": ["Kick"], "states": [
          {"name": "Kick", "when": {"Kick": true}, "pose": {"Skeleton/Hips/Leg": {"euler": [-60, 0, 0]}}},
          {"name": "Stand", "pose": {"Skeleton/Hips/Leg": {"euler": [0, 0, 0]}}}]},
       {"type": "Puppet", "mode": "Kinematic", "muscles": [
          {"body": "Character/Ragdoll/Pelvis", "target": "Character/Skeleton/Hips"},
          {"body": "Character/Ragdoll/Thigh", "target": "Character/Skeleton/Hips/Leg", "strength": 0.8}]}],
     "children": [
       {"name": "Skeleton", "children": [
          {"name": "Hips", "position": [0, 1, 0], "children": [{"name": "Leg", "position": [0, -0.1, 0]}]}]},
       {"name": "Ragdoll", "children": [
          {"name": "Pelvis", "position": [0, 1, 0], "components": [
             {"type": "BoxCollider", "size": [0.3, 0.2, 0.2]}, {"type": "Rigidbody", "mass": 8}]},
          {"name": "Thigh", "position": [0, 0.9, 0], "components": [
             {"type": "CapsuleCollider", "radius": 0.07, "height": 0.4, "center": [0, -0.2, 0]},
             {"type": "Rigidbody", "mass": 5},
             {"type": "ConfigurableJoint", "connectedBody": "Character/Ragdoll/Pelvis", "angularXMotion": "Limited",
              "lowAngularXLimit": -90, "highAngularXLimit": 30, "angularYMotion": "Locked", "angularZMotion": "Locked"}]}]}]}]})");
  GameObject& character = *e->scenes().Active().Find("Character");
  Puppet& puppet = *character.GetComponent<Puppet>();
  Animator& animator = *character.GetComponent<Animator>();
  ASSERT_EQ(puppet.MuscleCount(), 2);
  EXPECT_EQ(puppet.ParentLimb(1), 0);
  EXPECT_EQ(puppet.Mode(), PuppetMode::Kinematic);
  Rigidbody& thigh = *puppet.LimbBody(1);

  e.Frames(20, 0.01);
  EXPECT_LT(Quaternion::Angle(thigh.transform().Rotation(), Quaternion::Identity()), 0.01f);
  animator.SetBool("Kick", true);
  // 0.3 s, three times the 0.1 s cross-fade, so the kick pose is fully reached.
  e.Frames(30, 0.01);
  EXPECT_LT(Quaternion::Angle(thigh.transform().Rotation(), Quaternion::Euler(-60, 0, 0)), 0.01f);
  EXPECT_TRUE(thigh.IsKinematic());

  // Active: the joint is driven to the same pose against gravity, the pelvis held at its bone.
  puppet.SetMode(PuppetMode::Active);
  e.Frames(100, 0.01);
  EXPECT_FALSE(thigh.IsKinematic());
  // Nothing above the leg is turned, so its local -60 degrees is also the world rotation expected
  // here.
  EXPECT_LT(Quaternion::Angle(thigh.Rotation(), Quaternion::Euler(-60, 0, 0)), 4.0f);
  // The target height is the character's 0.3 m plus the hips' 1 m.
  EXPECT_LT(Vector3::Distance(puppet.LimbBody(0)->Position(), {0, 1.3f, 0}), 0.03f);
}

}  // namespace
