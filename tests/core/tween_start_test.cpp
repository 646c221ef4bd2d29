// When a tween first moves: in the frame it is made when that is before the frame's tween update,
// whatever hook or routine made it, else in the next frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tween.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.02;

// Starts a 1 s linear tween of its object's x from 0 to 1 in the hook named by `when`.
struct Starter : Component {
  std::string when;
  bool started = false;
  void Go(const char* hook) {
    if (started || when != hook) return;
    started = true;
    Tween::Move(transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  }
  void Awake() override { Go("Awake"); }
  void Start() override {
    Go("Start");
    if (when == "routine") StartCoroutine(Later());
  }
  void FixedUpdate() override { Go("FixedUpdate"); }
  void Update() override { Go("Update"); }
  void LateUpdate() override { Go("LateUpdate"); }
  void OnGUI() override { Go("OnGUI"); }
  Routine Later() {
    co_await NextFrame();
    when = "step";
    Go("step");
  }
  static void Describe(ComponentType<Starter>& t) { t.Field("when", &Starter::when); }
};

// Follows a target by a move tween killed and restarted every frame, as a copy-position helper does.
struct Follower : Component {
  Ref<GameObject> target;
  float duration = 0.5f;
  Tweener tween;
  void Update() override {
    tween.Kill();
    tween = Tween::Move(transform(), target->transform().Position(), duration);
  }
  static void Describe(ComponentType<Follower>& t) { t.Field("target", &Follower::target).Field("duration", &Follower::duration); }
};

TEST(TweenStart, ATweenMovesInTheFrameItIsMadeWhenThatIsBeforeTheTweenUpdate) {
  // Frames run after the load; the tween is made in frame `made` and must have moved by
  // (frames since it first moved) × 0.02 after frame 3.
  struct Case {
    const char* when;
    int movingFrames;  // of the 3 frames run
  } cases[] = {
      {"Awake", 3}, {"Start", 3}, {"FixedUpdate", 3}, {"Update", 3}, {"routine", 2},  // its step runs in frame 2
      {"LateUpdate", 2}, {"OnGUI", 2},
  };
  for (auto& c : cases) {
    hwtest::TestEngine e;
    e->registry().Add<Starter>("Starter");
    e->clock().fixedDeltaTime = kFrame;
    e.LoadSceneText(R"({"objects": [{"name": "S", "components": [{"type": "Starter", "when": ")" + std::string(c.when) + R"("}]}]})");
    e.Frames(3, kFrame);
    EXPECT_NEAR(GameObject::Find("S")->transform().Position().x, c.movingFrames * kFrame, 1e-5) << c.when;
  }
}

TEST(TweenStart, ATweenMadeBetweenFramesMovesInTheNextFrame) {
  hwtest::TestEngine e;
  e.LoadSceneText(R"({"objects": [{"name": "S"}]})");
  e.Frames(1, kFrame);
  Tween::Move(GameObject::Find("S")->transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  e.Frames(1, kFrame);
  EXPECT_NEAR(GameObject::Find("S")->transform().Position().x, kFrame, 1e-5);
}

TEST(TweenStart, AFollowerThatRestartsItsTweenEveryFrameClosesTheSameShareEachFrame) {
  hwtest::TestEngine e;
  e->registry().Add<Follower>("Follower");
  e.LoadSceneText(R"({"objects": [{"name": "Target", "position": [10, 0, 0]},
      {"name": "F", "components": [{"type": "Follower", "target": "Target", "duration": 0.5}]}]})");
  Transform& f = GameObject::Find("F")->transform();
  float gap = 10;
  // The default ease-out over 0.5 s covers 1 - (1 - 0.04)^2 of the gap in one 0.02 s frame.
  const float share = 1 - (1 - 0.04f) * (1 - 0.04f);
  for (int i = 0; i < 20; ++i) {
    e.Frames(1, kFrame);
    const float now = 10 - f.Position().x;
    ASSERT_NEAR(now, gap * (1 - share), 1e-3) << "frame " << i;
    gap = now;
  }
  EXPECT_LT(gap, 10 * 0.25f);
}

}  // namespace
