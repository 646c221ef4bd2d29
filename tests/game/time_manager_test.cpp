// The time manager in a running engine: the current manager, speed layers at once and by real-time
// tweens, and delayed jobs on real time that die with their scene.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"
#include "rilv_utils/time_manager.h"
#include "tests/game/flow_fixture.h"

namespace {

using Rilv::Utils::TimeManager;
using engine::Time::FixedDeltaTime;
using engine::Time::TimeScale;

const std::string kEmptyScene = R"({"objects": []})";

class TimeManagerTest : public ::testing::Test {
 protected:
  TimeManagerTest() {
    flowtest::RegisterFlow(*e_);
    e_.LoadSceneText(kEmptyScene);
  }
  void ExpectSpeed(float scale) {
    EXPECT_FLOAT_EQ(TimeScale(), scale);
    EXPECT_FLOAT_EQ(FixedDeltaTime(), scale * 0.01f);
  }
  hwtest::TestEngine e_;
};

TEST_F(TimeManagerTest, InstanceIsMadeOnFirstUseAndRenewedAfterASceneLoad) {
  TimeManager& first = TimeManager::Instance();
  EXPECT_EQ(&TimeManager::Instance(), &first);
  EXPECT_EQ(first.gameObject().Name(), "");
  first.AddLayer(0, 0.5f);
  e_.LoadSceneText(kEmptyScene);
  TimeManager& second = TimeManager::Instance();
  EXPECT_TRUE(second.Layers().empty());
  EXPECT_EQ(&TimeManager::Instance(), &second);
  ExpectSpeed(0.5f);  // a scene change alone does not reset time
}

TEST_F(TimeManagerTest, AManagerPlacedInASceneBecomesCurrentWithItsLayersUnapplied) {
  TimeManager& made = TimeManager::Instance();
  e_.LoadSceneText(R"({"objects": [{"name": "Time", "components": [{"type": "TimeManager", "_layers": [0.5, 0.3]}]}]})",
                   -1);
  TimeManager& placed = TimeManager::Instance();
  EXPECT_NE(&placed, &made);
  EXPECT_EQ(placed.gameObject().Name(), "Time");
  ExpectSpeed(1);
  placed.GoBackALayer(0);
  ExpectSpeed(0.5f);
  // The newest manager is the current one, also when another is made by hand later; the earlier
  // one keeps running the jobs it holds.
  int ran = 0;
  placed.DoWithDelay(0.2f, [&] { ++ran; });
  TimeManager& extra = engine::GameObject::Create("Extra").AddComponent<TimeManager>();
  EXPECT_EQ(&TimeManager::Instance(), &extra);
  e_.Seconds(0.3);
  EXPECT_EQ(ran, 1);
}

TEST_F(TimeManagerTest, LayersReplaceOneAnotherAndStepBackAtOnce) {
  TimeManager& tm = TimeManager::Instance();
  tm.AddLayer(0, 0.5f);
  tm.AddLayer(0, 0.2f);
  ExpectSpeed(0.2f);  // not 0.1: layers do not multiply
  tm.GoBackALayer(0);
  ExpectSpeed(0.5f);
  tm.GoBackALayer(0.3f);  // one layer left: normal speed at once, no tween
  ExpectSpeed(1);
  EXPECT_TRUE(tm.Layers().empty());
  e_.Frames(30);
  ExpectSpeed(1);
  tm.AddLayer(0, 0.4f);
  tm.GoNormal(0);
  ExpectSpeed(1);
  tm.AddLayer(0, 0.4f);
  tm.GoBackALayer(0);
  tm.GoBackALayer(0);  // empty stack: as GoNormal(0)
  ExpectSpeed(1);
  EXPECT_EQ(engine::TweenManager::Of(*e_).ActiveCount(), 0);
}

TEST_F(TimeManagerTest, ATweenedLayerMovesBothValuesOverItsDurationInRealTime) {
  TimeManager& tm = TimeManager::Instance();
  tm.AddLayer(0, 0.1f);
  tm.AddLayer(0.5f, 0.25f);
  EXPECT_EQ(tm.Layers().size(), 2u);
  ExpectSpeed(0.1f);  // the tweens move from the next frame on
  e_.Frames(15);  // half the duration, at 60 real frames a second
  EXPECT_GT(TimeScale(), 0.1f);
  EXPECT_LT(TimeScale(), 0.25f);
  EXPECT_NEAR(FixedDeltaTime(), TimeScale() * 0.01f, 1e-6);  // the two move together
  e_.Frames(15);
  ExpectSpeed(0.25f);
}

TEST_F(TimeManagerTest, SteppingBackATweenedLayerTweensToTheLayerBelow) {
  TimeManager& tm = TimeManager::Instance();
  tm.AddLayer(0, 0.5f);
  tm.AddLayer(0, 0.2f);
  tm.GoBackALayer(0.3f);
  ExpectSpeed(0.2f);  // not at once
  e_.Seconds(0.15);
  EXPECT_GT(TimeScale(), 0.2f);
  EXPECT_LT(TimeScale(), 0.5f);
  e_.Seconds(0.2);
  ExpectSpeed(0.5f);
  EXPECT_EQ(tm.Layers(), std::vector<float>{0.5f});
}

TEST_F(TimeManagerTest, ChangeAtOnceLeavesRunningTweensToFinish) {
  TimeManager& tm = TimeManager::Instance();
  tm.AddLayer(0.5f, 0.25f);
  e_.Seconds(0.2);
  tm.GoNormal(0);
  ExpectSpeed(1);
  EXPECT_TRUE(tm.Layers().empty());
  e_.Seconds(0.4);
  ExpectSpeed(0.25f);  // the earlier tweens went on to their own end
  EXPECT_TRUE(tm.Layers().empty());
}

TEST_F(TimeManagerTest, ATweenedChangeStopsTheRunningTweensWhereTheyAre) {
  TimeManager& tm = TimeManager::Instance();
  tm.AddLayer(0.5f, 0.25f);
  e_.Seconds(0.2);
  const float scaleThen = TimeScale();
  const float stepThen = FixedDeltaTime();
  ASSERT_LT(scaleThen, 1.0f);
  ASSERT_GT(scaleThen, 0.25f);
  tm.GoNormal(0.5f);
  EXPECT_EQ(TimeScale(), scaleThen);  // old tweens stopped, new ones not moving yet: nothing changes
  EXPECT_EQ(FixedDeltaTime(), stepThen);
  float last = scaleThen;
  for (int i = 0; i < 30; ++i) {
    e_.Frames(1);
    EXPECT_GE(TimeScale(), last);  // from there straight up to 1, no pull towards 0.25
    last = TimeScale();
  }
  ExpectSpeed(1);
}

TEST_F(TimeManagerTest, TweensDieWithTheManagersScene) {
  e_.LoadSceneText(flowtest::SceneText(flowtest::kLevelScene));
  TimeManager::Instance().AddLayer(1.0f, 0.25f);
  e_.Frames(10);
  e_.LoadSceneText(flowtest::SceneText(flowtest::kLevelScene));  // the level manager restores speed 1
  ExpectSpeed(1);
  e_.Seconds(1.5);
  ExpectSpeed(1);
}

TEST_F(TimeManagerTest, DelayedJobsRunOnRealTimeAndNeverInsideTheCall) {
  TimeManager& tm = TimeManager::Instance();
  engine::Time::SetTimeScale(0.1f);
  int slowed = 0, immediate = 0;
  tm.DoWithDelay(1.0f, [&] { ++slowed; });
  tm.DoWithDelay(0, [&] { ++immediate; });
  EXPECT_EQ(immediate, 0);
  e_.Frames(1);
  EXPECT_EQ(immediate, 1);
  e_.Frames(58);
  EXPECT_EQ(slowed, 0);
  e_.Frames(2);  // about 1 s of real time, not 10
  EXPECT_EQ(slowed, 1);
  e_.Seconds(2);
  EXPECT_EQ(slowed, 1);
  EXPECT_EQ(immediate, 1);
  // Also while time stands still.
  engine::Time::SetTimeScale(0);
  tm.DoWithDelay(0.5f, [&] { ++slowed; });
  e_.Seconds(0.6);
  EXPECT_EQ(slowed, 2);
}

TEST_F(TimeManagerTest, AFailingOrMissingJobEndsOnlyItself) {
  hwtest::LogCapture log;
  TimeManager& tm = TimeManager::Instance();
  int ran = 0;
  tm.DoWithDelay(0.1f, [] { throw std::runtime_error("job broke"); });
  tm.DoWithDelay(0.1f, nullptr);
  tm.DoWithDelay(0.1f, [&] { ++ran; });
  tm.DoWithDelay(0.3f, [&] { ++ran; });
  e_.Seconds(0.5);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(log.Count("job broke"), 1);
  EXPECT_EQ(log.Count("no job"), 1);
  EXPECT_EQ(&TimeManager::Instance(), &tm);
}

TEST_F(TimeManagerTest, PendingJobsAreDiscardedWhenTheSceneIsLeft) {
  int ran = 0;
  TimeManager::Instance().DoWithDelay(0.5f, [&] { ++ran; });
  e_.Seconds(0.25);
  e_.LoadSceneText(kEmptyScene);
  e_.Seconds(1);
  EXPECT_EQ(ran, 0);
}

TEST_F(TimeManagerTest, SpeedOperationsCanBeWiredInScenes) {
  const engine::ComponentTypeInfo* info = e_->registry().Find("TimeManager");
  ASSERT_NE(info, nullptr);
  for (const char* m : {"GoNormal", "GoBackALayer"}) {
    const engine::MethodInfo* method = info->FindMethod(m);
    ASSERT_NE(method, nullptr) << m;
    float half = 0.5f;
    TimeManager& tm = TimeManager::Instance();
    tm.AddLayer(0, 0.2f);
    method->Call(tm, half);
    e_.Seconds(0.6);
    ExpectSpeed(1);
  }
}

}  // namespace
