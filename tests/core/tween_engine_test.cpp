// Tweens through the running engine: transform tweens, the frame's clocks, and tweens bound to
// objects that go away.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "tests/support/test_engine.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class TweenEngine : public ::testing::Test {
 protected:
  TweenEngine() : engine_(hwtest::TestEngine::Quiet()) {
    engine_.scenes().LoadJson({{"objects", nlohmann::json::array()}}, "tween_test.json", -1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kFrame);
  }
  Engine engine_;
};

TEST_F(TweenEngine, TransformTweensReachTheirEndsInTheirDuration) {
  GameObject& o = GameObject::Create("mover");
  o.transform().SetPosition({1, 0, 0});
  const Quaternion turned = Quaternion::AngleAxis(90, Vector3::Up());
  int done = 0;
  Tween::Move(o.transform(), {1, 3, 0}, 0.5f).OnComplete([&] { ++done; });
  Tween::Rotate(o.transform(), turned, 0.5f).SetEase(Ease::Linear);
  Tween::Scale(o.transform(), {2, 2, 2}, 0.5f);
  EXPECT_EQ(o.transform().Position(), Vector3(1, 0, 0));
  Frames(15);  // made between frames: they move from the next frame on
  EXPECT_NEAR(o.transform().Position().y, 3 * 0.75f, 1e-3);  // default ease-out at half time
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), o.transform().Rotation()), 45, 0.1f);
  Frames(14);
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(o.transform().Position(), Vector3(1, 3, 0));
  EXPECT_LT(Quaternion::Angle(o.transform().Rotation(), turned), 0.01f);
  EXPECT_EQ(o.transform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenEngine, OnlyIndependentTweensRunWhileTimeIsStopped) {
  GameObject& o = GameObject::Create("mover");
  float value = 0;
  Tween::Move(o.transform(), {0, 1, 0}, 0.5f);
  Tweener real = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetUpdate(true);
  Time::SetTimeScale(0);
  Frames(31);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(real.IsComplete());
  EXPECT_EQ(o.transform().Position().y, 0);
  Time::SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(o.transform().Position().y, 1);
}

TEST_F(TweenEngine, TweensOfADestroyedObjectDieQuietly) {
  GameObject& gone = GameObject::Create("gone");
  GameObject& kept = GameObject::Create("kept");
  int done = 0;
  // Each setter writes into the transform of a destroyed object if the binding fails; the
  // sanitizer build sees that as a use after free.
  Tweener move = Tween::Move(gone.transform(), {0, 5, 0}, 0.5f).OnComplete([&] { ++done; });
  Tweener bound = Tween::To([] { return 0.0f; }, [&gone](float v) { gone.transform().SetLocalScale({v, v, v}); }, 2.0f,
                            0.5f)
                      .SetTarget(gone);
  Tween::Move(kept.transform(), {0, 5, 0}, 0.5f);
  Frames(5);
  Destroy(&gone);
  Frames(40);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(move.IsComplete());
  EXPECT_FALSE(bound.IsActive());
  move.Kill(true);  // a dead tween: nothing happens
  EXPECT_EQ(done, 0);
  EXPECT_EQ(kept.transform().Position().y, 5);
  EXPECT_EQ(TweenManager::Of(engine_).ActiveCount(), 0);
}

// Starts a tween of its own field from Start and never binds it by hand.
struct Glow : Component {
  float level = 0;
  Tweener tween;
  void Start() override { tween = Tween::To([this] { return level; }, [this](float v) { level = v; }, 1.0f, 1.0f); }
};

TEST_F(TweenEngine, ATweenStartedInAHookDiesWithItsComponent) {
  GameObject& o = GameObject::Create("glow");
  Glow& glow = o.AddComponent<Glow>();
  Frames(10);
  Tweener tween = glow.tween;
  EXPECT_GT(glow.level, 0);
  Destroy(&glow);  // the object lives on; its setter would write into freed memory
  Frames(60);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsComplete());
  // Outside any hook nothing is bound: the tween runs to its end.
  float free = 0;
  Tweener unbound = Tween::To([&] { return free; }, [&](float v) { free = v; }, 1.0f, 0.1f);
  Destroy(&o);
  Frames(10);
  EXPECT_TRUE(unbound.IsComplete());
}

TEST_F(TweenEngine, KillTweensOfStopsOnlyThatObjectsTweens) {
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  Tween::Move(a.transform(), {0, 1, 0}, 1.0f);
  Tween::LocalRotate(a.transform(), Quaternion::AngleAxis(90, Vector3::Right()), 1.0f);
  Tween::LocalMove(b.transform(), {0, 1, 0}, 1.0f);
  Frames(10);
  const Vector3 where = a.transform().Position();
  EXPECT_EQ(Tween::KillTweensOf(a), 2);
  Frames(60);
  EXPECT_EQ(a.transform().Position(), where);
  EXPECT_EQ(b.transform().LocalPosition(), Vector3(0, 1, 0));
  // Completing instead: the value jumps to its end.
  Tween::Move(a.transform(), {0, 7, 0}, 1.0f);
  EXPECT_EQ(Tween::KillTweensOf(a, true), 1);
  EXPECT_EQ(a.transform().Position().y, 7);
}

}  // namespace
}  // namespace engine
