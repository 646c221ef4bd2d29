// The tween manager on its own: curves, clocks, stopping, callbacks and failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

constexpr double kStep = 0.05;

struct FloatBox {
  float value = 0;
  std::function<float()> Get() { return [this] { return value; }; }
  std::function<void(float)> Set() { return [this](float v) { value = v; }; }
};

TEST(TweenManager, MovesFromTheValueReadWhenItStartsAlongItsCurve) {
  struct Case { Ease ease; float quarter; float half; };
  const Case cases[] = {
      {Ease::Linear, 2.5f, 5.0f},
      {Ease::OutQuad, 10 * 0.4375f, 7.5f},  // the default: fast start, settles at the end
      {Ease::InQuad, 10 * 0.0625f, 2.5f},
  };
  for (const Case& c : cases) {
    TweenManager m;
    FloatBox box;
    Tweener t = m.To<float>(box.Get(), box.Set(), 10.0f, 0.2f);
    t.SetEase(c.ease);
    EXPECT_EQ(box.value, 0);  // nothing moves inside the call that started it
    m.Update(kStep, kStep);   // the update of the frame that started it moves it
    EXPECT_NEAR(box.value, c.quarter, 1e-4) << static_cast<int>(c.ease);
    m.Update(kStep, kStep);
    EXPECT_NEAR(box.value, c.half, 1e-4) << static_cast<int>(c.ease);
    m.Update(kStep, kStep);
    EXPECT_TRUE(t.IsActive());
    m.Update(kStep, kStep);
    EXPECT_EQ(box.value, 10.0f);  // exactly the end value
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
  }
}

TEST(TweenManager, DefaultEaseIsOutQuad) {
  TweenManager m;
  FloatBox box;
  m.To<float>(box.Get(), box.Set(), 1.0f, 1.0f);
  m.Update(0, 0);
  m.Update(0.5, 0.5);
  EXPECT_NEAR(box.value, 0.75f, 1e-6);
}

TEST(TweenManager, StartValueIsReadAtTheFirstMoveNotAtCreation) {
  TweenManager m;
  FloatBox box{2};
  m.To<float>(box.Get(), box.Set(), 4.0f, 1.0f).SetEase(Ease::Linear);
  box.value = 3;  // changed by someone else before the tween moved
  m.Update(0.5, 0.5);
  EXPECT_NEAR(box.value, 3.5f, 1e-6);
}

TEST(TweenManager, IndependentTweensRunOnRealTimeAlsoWhenGameTimeStands) {
  TweenManager m;
  FloatBox scaled, unscaled;
  m.To<float>(scaled.Get(), scaled.Set(), 1.0f, 0.5f);
  m.To<float>(unscaled.Get(), unscaled.Set(), 1.0f, 0.5f).SetUpdate(true);
  for (int i = 0; i < 10; ++i) m.Update(0, kStep);  // time scale 0: game time stands still
  EXPECT_EQ(scaled.value, 0);
  EXPECT_EQ(unscaled.value, 1.0f);
  // A slowed game clock moves the default tween slowly and leaves the real-time one alone.
  FloatBox slow;
  m.To<float>(slow.Get(), slow.Set(), 1.0f, 0.5f).SetEase(Ease::Linear);
  for (int i = 0; i < 10; ++i) m.Update(0.005, kStep);
  EXPECT_NEAR(slow.value, 0.1f, 1e-5);
}

TEST(TweenManager, KillStopsWithOrWithoutCompleting) {
  TweenManager m;
  FloatBox a, b;
  int aDone = 0, bDone = 0;
  Tweener ta = m.To<float>(a.Get(), a.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
  Tweener tb = m.To<float>(b.Get(), b.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
  m.Update(0, 0);
  m.Update(0.25, 0.25);
  ta.Kill();
  tb.Kill(true);
  EXPECT_NEAR(a.value, 0.25f, 1e-6);  // left where it was
  EXPECT_EQ(b.value, 1.0f);           // jumped to the end
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  for (int i = 0; i < 8; ++i) m.Update(0.25, 0.25);
  EXPECT_NEAR(a.value, 0.25f, 1e-6);
  EXPECT_EQ(bDone, 1);
  // Killing again, killing a finished tween, killing an empty handle: nothing happens.
  ta.Kill(true);
  tb.Kill(true);
  Tweener().Kill(true);
  EXPECT_NEAR(a.value, 0.25f, 1e-6);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST(TweenManager, ZeroDurationEndsAtTheNextUpdateAndDelayHoldsTheStart) {
  TweenManager m;
  FloatBox now, later;
  int done = 0;
  m.To<float>(now.Get(), now.Set(), 5.0f, 0).OnComplete([&] { ++done; });
  m.To<float>(later.Get(), later.Set(), 1.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  EXPECT_EQ(now.value, 0);  // never inside the call that started it
  m.Update(0.25, 0.25);
  EXPECT_EQ(now.value, 5.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(later.value, 0);
  m.Update(0.25, 0.25);
  EXPECT_EQ(later.value, 0);  // 0.5 s of delay used up
  m.Update(0.25, 0.25);
  EXPECT_NEAR(later.value, 0.5f, 1e-6);
  m.Update(0.25, 0.25);
  EXPECT_EQ(later.value, 1.0f);
}

TEST(TweenManager, CallbacksMayStartAndKillTweens) {
  TweenManager m;
  FloatBox a, b;
  Tweener second;
  Tweener first = m.To<float>(a.Get(), a.Set(), 1.0f, 0.1f);
  first.OnComplete([&] { second = m.To<float>(b.Get(), b.Set(), 1.0f, 0.1f); first.Kill(true); });
  m.Update(0.1, 0.1);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(b.value, 0);  // started in this update: moves from the next one
  m.Update(0.1, 0.1);
  EXPECT_EQ(b.value, 1.0f);
}

TEST(TweenManager, AFailingSetterOrCallbackEndsOnlyItself) {
  std::vector<std::string> lines;
  Log::Sink old = Log::SetSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  {
    TweenManager m;
    FloatBox ok;
    int okDone = 0;
    Tweener bad = m.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1.0f, 0.1f);
    m.To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 0.1f).OnComplete([] { throw std::runtime_error("oops"); });
    m.To<float>(ok.Get(), ok.Set(), 1.0f, 0.2f).OnComplete([&] { ++okDone; });
    for (int i = 0; i < 4; ++i) m.Update(0.1, 0.1);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(ok.value, 1.0f);
    EXPECT_EQ(okDone, 1);
    EXPECT_EQ(m.ActiveCount(), 0);
  }
  Log::SetSink(old);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("gone"), std::string::npos);
  EXPECT_NE(lines[1].find("oops"), std::string::npos);
}

TEST(TweenManager, TweensOfEveryValueKind) {
  TweenManager m;
  Color c = Color::Black();
  Vector3 v{0, 0, 0};
  Quaternion q = Quaternion::Identity();
  const Quaternion qEnd = Quaternion::AngleAxis(90, Vector3::Up());
  m.To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
  m.To<Vector3>([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(2, 4, 6), 1.0f).SetEase(Ease::Linear);
  m.To<Quaternion>([&] { return q; }, [&](Quaternion x) { q = x; }, qEnd, 1.0f).SetEase(Ease::Linear);
  m.Update(0, 0);
  m.Update(0.5, 0.5);
  EXPECT_NEAR(c.r, 0.5f, 1e-6);
  EXPECT_NEAR(c.g, 0.25f, 1e-6);
  EXPECT_NEAR(c.a, 0.5f, 1e-6);
  EXPECT_NEAR(v.y, 2.0f, 1e-6);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 45.0f, 0.05f);
  m.Update(0.5, 0.5);
  EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
  EXPECT_EQ(q, qEnd);
}

TEST(TweenManager, AStoppedTweenReleasesWhatItsFunctionsCaptured) {
  // A callback that holds its own handle would keep itself alive for ever if the tween kept its
  // functions after stopping; the leak checker of the sanitizer build sees that.
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> watch = token;
  TweenManager m;
  Tweener self = m.To<float>([token] { return 0.0f; }, [token](float) {}, 1.0f, 0.1f);
  self.OnComplete([self, token] {});
  token.reset();
  m.Update(0.1, 0.1);
  m.Update(0.1, 0.1);
  EXPECT_TRUE(self.IsComplete());
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine
