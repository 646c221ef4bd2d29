// Tween actions wired in a scene file: play on start, a chain through onComplete, stop and
// complete from scene-wired calls, real time while paused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/register_components.h"
#include "engine/tween/tween_action.h"
#include "tests/support/test_engine.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

const char* kScene = R"({"objects": [
  {"name": "Door", "position": [0, 0, 0], "components": [
    {"type": "TweenMove", "to": [0, 2, 0], "duration": 0.5, "ease": "Linear", "playOnStart": true,
     "onComplete": [{"target": "Lamp", "component": "TweenScale", "method": "Play"}]}]},
  {"name": "Lamp", "components": [
    {"type": "TweenScale", "to": [3, 3, 3], "duration": 0.25, "ignoreTimeScale": true}]},
  {"name": "Wheel", "components": [
    {"type": "TweenRotate", "to": {"euler": [0, 90, 0]}, "duration": 1, "local": true}]}
]})";

class TweenActions : public ::testing::Test {
 protected:
  TweenActions() : engine_(hwtest::TestEngine::Quiet()) {
    RegisterTweenComponents(engine_.registry());
    engine_.scenes().LoadJson(nlohmann::json::parse(kScene), "tween_actions.json", -1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kFrame);
  }
  Transform& T(const char* name) { return GameObject::Find(name)->transform(); }
  Engine engine_;
};

TEST_F(TweenActions, PlayOnStartThenChainThroughOnComplete) {
  Frames(15);  // Start plays in the first frame, and the tween moves in that frame already
  EXPECT_NEAR(T("Door").Position().y, 1.0f, 1e-4);
  Frames(15);
  EXPECT_EQ(T("Door").Position().y, 2.0f);
  EXPECT_EQ(T("Lamp").LocalScale(), Vector3(1, 1, 1));
  // The lamp runs on real time: a pause does not hold it.
  Time::SetTimeScale(0);
  Frames(16);
  EXPECT_EQ(T("Lamp").LocalScale(), Vector3(3, 3, 3));
}

TEST_F(TweenActions, StopAndCompleteFromSceneWiredCalls) {
  const ComponentTypeInfo* info = engine_.registry().Find("TweenRotate");
  ASSERT_NE(info, nullptr);
  auto* wheel = GameObject::Find("Wheel")->GetComponent<TweenRotate>();
  info->FindMethod("Play")->Call(*wheel);
  Frames(31);
  const Quaternion half = T("Wheel").LocalRotation();
  EXPECT_GT(Quaternion::Angle(Quaternion::Identity(), half), 1.0f);
  info->FindMethod("Stop")->Call(*wheel);
  Frames(60);
  EXPECT_EQ(T("Wheel").LocalRotation(), half);
  EXPECT_FALSE(wheel->IsPlaying());
  wheel->Play();  // again, from where it stands
  info->FindMethod("Complete")->Call(*wheel);
  EXPECT_LT(Quaternion::Angle(T("Wheel").LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(TweenActions, ATweenDiesWithItsComponent) {
  auto* move = GameObject::Find("Door")->GetComponent<TweenMove>();
  Frames(5);
  Destroy(move);
  Frames(1);
  const Vector3 where = T("Door").Position();
  Frames(40);
  EXPECT_EQ(T("Door").Position(), where);
  EXPECT_EQ(T("Lamp").LocalScale(), Vector3(1, 1, 1));  // no onComplete either
}

}  // namespace
}  // namespace engine
