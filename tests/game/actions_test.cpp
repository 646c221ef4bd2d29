// One-shot actions and the delayed trigger, wired from scene files.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_timeline.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"
#include "ozk_utils/destroyer.h"
#include "ozk_utils/rigidbody_actions.h"
#include "ozk_utils/transform_actions.h"
#include "rilv_utils/plexa_event_trigger.h"
#include "rilv_utils/time_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// Loads small scenes from JSON text into a headless engine and checks what their components did to
// the objects. The fixture registers the component types before a test body loads a scene that
// names them. Tests then act through key timelines, direct method calls or plain frames, and look
// objects up by path in the active scene.
class ActionsTest : public ::testing::Test {
 protected:
  ActionsTest() { RegisterAllComponents(e->registry()); }
  GameObject* Find(const char* path) { return e->scenes().Active().Find(path); }
  // Times count from each call, because every call parses its own timeline and restarts at frame
  // 1. Input up to i/60 s is fed before frame i runs, so an event at 0.02 s reaches frame 2 (0.033
  // s), not frame 1 (0.017 s).
  void Keys(const std::string& timeline, int frames) {
    InputTimeline t = InputTimeline::Parse(timeline, "test");
    for (int i = 1; i <= frames; ++i) {
      t.FeedUntil(i / 60.0, engine::InputState::Of(*e));
      e->RunFrame(1.0 / 60.0);
    }
  }
  hwtest::TestEngine e;
};

TEST_F(ActionsTest, AKeyTogglesItsTargetOncePerPress) {
  e.LoadSceneText(R"({"objects": [
    {"name": "Panel"},
    {"name": "Switch", "components": [{"type": "GameObjectByButton", "key": "p", "target": "Panel"}]}]})");
  Keys("0.02 down p\n", 30);  // held for half a second: one toggle
  EXPECT_FALSE(Find("Panel")->ActiveSelf());
  // The key is still held from the call above, so it has to be released before a second press can
  // count.
  Keys("0.02 up p\n0.1 down p\n0.2 up p\n", 20);
  EXPECT_TRUE(Find("Panel")->ActiveSelf());
}

TEST_F(ActionsTest, DestroyerDestroysItsListAndAnEmptyListIsNothing) {
  e.LoadSceneText(R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
    {"name": "Empty", "components": [{"type": "Destroyer"}]},
    {"name": "Two", "components": [{"type": "Destroyer", "_objects": ["A", "C"]}]}]})");
  Find("Empty")->GetComponent<Ozk::Utils::Destroyer>()->DoIt();
  Find("Two")->GetComponent<Ozk::Utils::Destroyer>()->DoIt();
  // The look-ups come a frame after the calls, so the test does not pin whether the objects vanish
  // within DoIt itself.
  e.Frames(1);
  EXPECT_EQ(Find("A"), nullptr);
  EXPECT_NE(Find("B"), nullptr);
  EXPECT_EQ(Find("C"), nullptr);
}

TEST_F(ActionsTest, DelayedTriggersFireEachAfterItsOwnRealTimeDelay) {
  e.LoadSceneText(R"({"objects": [{"name": "Door", "active": true},
    {"name": "Timer", "components": [{"type": "PlexaEventTrigger",
       "e": [{"target": "Door", "component": "GameObject", "method": "SetActive", "arg": false}]}]}]})");
  auto* trigger = Find("Timer")->GetComponent<Rilv::Utils::PlexaEventTrigger>();
  int fired = 0;
  // This listener joins the one wired in the scene on the same event: the count shows how often it
  // fired, the door that the wired call ran too.
  trigger->e.AddListener([&] { ++fired; });
  trigger->TriggerWithDelay(1.0f);
  e.Seconds(0.5);
  trigger->TriggerWithDelay(1.0f);
  Rilv::Utils::TimeManager::Instance().AddLayer(0, 0.25f);  // slow motion stretches no delay
  e.Seconds(0.55);
  // At 1.05 s the first trigger (due at 1.0) has fired and the second (due at 1.5) has not, so the
  // second call did not restart the first. Scaled time would be only 0.5 + 0.55 * 0.25 = 0.64 s
  // here.
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(Find("Door")->ActiveSelf());
  e.Seconds(0.5);
  EXPECT_EQ(fired, 2);
}

TEST_F(ActionsTest, ForcesOnStartPushForOneStepAndZeroLeavesTheBodyAlone) {
  e.LoadSceneText(R"({"objects": [
    {"name": "Still", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"},
       {"type": "ForceOnStart"}]},
    {"name": "Pushed", "position": [5, 0, 0], "rotation": [0, 90, 0], "components": [
       {"type": "Rigidbody", "useGravity": false, "mass": 2}, {"type": "SphereCollider"},
       {"type": "ForceOnStart", "force": [0, 200, 0], "relativeForce": [0, 0, 100]}]}]})");
  e.Frames(30);
  EXPECT_EQ(Find("Still")->GetComponent<Rigidbody>()->Velocity(), (Vector3{0, 0, 0}));
  // One 0.01 s step of force / mass: 200 up in world axes, 100 along the body's forward (+x here).
  Vector3 v = Find("Pushed")->GetComponent<Rigidbody>()->Velocity();
  // 200 * 0.01 / 2 = 1 and, for x, 100 * 0.01 / 2 = 0.5; a second step of force would double both.
  EXPECT_NEAR(v.y, 1.0f, 1e-3);
  EXPECT_NEAR(v.x, 0.5f, 1e-3);
  EXPECT_NEAR(v.z, 0.0f, 1e-3);
}

TEST_F(ActionsTest, PoseAndVelocityActions) {
  e.LoadSceneText(R"({"objects": [
    {"name": "Target", "position": [1, 2, 3], "rotation": [0, 45, 0]},
    {"name": "Parent", "position": [10, 0, 0], "children": [
      {"name": "Follower", "components": [{"type": "TransformActions", "_reference": "/Target",
         "_copyPositionInUpdate": true}]}]},
    {"name": "Thrower", "rotation": [0, 90, 0], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"},
      {"type": "RigidbodyActions", "vel": [0, 0, 2], "avel": [0, 1, 0]}]}]})");
  e.Frames(1);
  GameObject& follower = *Find("Parent/Follower");
  // The copy is in world space: taken as a local position under Parent it would give (11, 2, 3).
  EXPECT_LT(Vector3::Distance(follower.transform().Position(), {1, 2, 3}), 1e-5f);
  auto& actions = *follower.GetComponent<Ozk::Utils::TransformActions>();
  actions.SetParentToNull();
  EXPECT_EQ(follower.transform().Parent(), nullptr);
  // Detaching keeps the world position; keeping the local one would move it to (-9, 2, 3). No
  // frame runs in between, so the copy in update cannot hide a jump.
  EXPECT_LT(Vector3::Distance(follower.transform().Position(), {1, 2, 3}), 1e-5f);
  actions.CopyRotation(Ref<GameObject>(Find("Target")));
  EXPECT_LT(Quaternion::Angle(follower.transform().Rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);

  auto& thrower = *Find("Thrower")->GetComponent<Ozk::Utils::RigidbodyActions>();
  thrower.SetVel();  // local forward of a body turned 90 degrees: world +x
  Vector3 v = thrower._rb->Velocity();
  EXPECT_NEAR(v.x, 2.0f, 1e-4);
  EXPECT_NEAR(v.z, 0.0f, 1e-4);
  EXPECT_NEAR(thrower.vel.x, 2.0f, 1e-4);  // the world velocity is kept in vel
  thrower.SetAV();
  // The spin is about y, the axis the body is turned around, so its local and world values agree.
  EXPECT_NEAR(thrower._rb->AngularVelocity().y, 1.0f, 1e-4);
}

}  // namespace
