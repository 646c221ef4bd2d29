// Surface materials and sleep thresholds as level files set them: friction and bounciness per
// collider with their combine rules, sleep thresholds per body, today's values when unset.
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

// The name must exist in the active scene, since the result is dereferenced without a check.
GameObject& Find(TestEngine& e, const char* name) { return *e->scenes().Active().Find(name); }

TEST(PhysicsMaterials, FrictionCombinesByTheRuleOfHigherRank) {
  // A flat slab slides off at 4 m/s across the floor; 2 s later, how far did it get?
  // Stopping distance v²/(2·μ·g) for the combined μ.
  struct Case {
    const char* name;
    // Both fragments are spliced in after the collider's "size" value, so they start with a comma;
    // an empty one leaves the JSON valid and the fields unset.
    const char* floor;  // extra fields of the floor's collider
    const char* slab;   // and of the slab's
    // Metres travelled after 2 s. With g = 9.81, 16/(2·μ·g) is about 0.815/μ: 0.6 · 0.5 = 0.3
    // gives 2.72, and an average of 0 and 1 gives 1.63. At μ = 0 nothing slows the slab, so it
    // covers 4 · 2 = 8.
    float distance;
  };
  const Case cases[] = {
      {"unset: 0.6 on a body times 0.5 alone", "", "", 2.72f},
      {"both ice", R"(, "friction": 0)", R"(, "friction": 0)", 8.0f},
      {"Maximum wins over Multiply (on a compound piece)", R"(, "friction": 1)",
       R"(, "friction": 0, "frictionCombine": "Maximum", "center": [0, 0.1, 0])", 0.82f},
      {"Average on both sides", R"(, "friction": 0, "frictionCombine": "Average")",
       R"(, "friction": 1, "frictionCombine": "Average")", 1.63f},
      {"Average on one side only: the other's Multiply ranks higher", R"(, "friction": 0)",
       R"(, "friction": 1, "frictionCombine": "Average")", 8.0f},
      {"Minimum", R"(, "friction": 0.2, "frictionCombine": "Minimum")", R"(, "friction": 1)", 4.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestEngine e;
    // The floor's top and the slab's underside both lie at y = 0, so friction acts from the start,
    // except where "center" lifts the box by 0.1 and it drops first. Even 8 m of travel ends at x
    // = -2, well on the floor.
    e.LoadSceneText(std::string(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40])") +
                    k.floor + R"(}]},
      {"name": "Slab", "position": [-10, 0.25, 0], "components": [
        {"type": "BoxCollider", "size": [2, 0.5, 2])" + k.slab + R"(},
        {"type": "Rigidbody", "velocity": [4, 0, 0]}]}]})");
    e.Frames(200, 0.01);
    // The slab starts at x = -10, so adding 10 turns its position into distance travelled.
    EXPECT_NEAR(Find(e, "Slab").transform().Position().x + 10, k.distance, 0.2f);
  }
}

TEST(PhysicsMaterials, BouncinessAndSleepThresholdsFromTheSceneFile) {
  TestEngine e;
  e.LoadSceneText(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Dull", "position": [-3, 2, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]},
    {"name": "Bouncy", "position": [3, 2, 0], "components": [
      {"type": "SphereCollider", "bounciness": 1, "bounceCombine": "Maximum"}, {"type": "Rigidbody"}]},
    {"name": "Restless", "position": [0, 0.5, 5], "components": [
      {"type": "BoxCollider"}, {"type": "Rigidbody", "sleepVelocity": 0, "sleepAngularVelocity": 0}]},
    {"name": "Sleepy", "position": [0, 0.5, -5], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})");
  float dullTop = 0, bouncyTop = 0;
  bool bouncyLanded = false;
  for (int i = 0; i < 150; ++i) {
    e.Frames(1, 0.01);
    const float y = Find(e, "Bouncy").transform().Position().y;
    // Height counts only after the landing; otherwise the starting height of 2 would pass as the
    // rebound.
    if (y < 0.6f) bouncyLanded = true;
    if (bouncyLanded) bouncyTop = std::max(bouncyTop, y);
    // A 1.5 m fall takes about 0.55 s, so by step 80 the dull ball has landed and a resting centre
    // sits near 0.5.
    if (i > 80) dullTop = std::max(dullTop, Find(e, "Dull").transform().Position().y);
  }
  EXPECT_TRUE(bouncyLanded);
  EXPECT_GT(bouncyTop, 1.7f) << "back up to nearly where it fell from";
  EXPECT_LT(dullTop, 0.55f) << "no bounce by default";

  Rigidbody& restless = *Find(e, "Restless").GetComponent<Rigidbody>();
  Rigidbody& sleepy = *Find(e, "Sleepy").GetComponent<Rigidbody>();
  EXPECT_EQ(restless.SleepVelocity(), 0);
  // The scene gives this body no thresholds, so these are the defaults.
  EXPECT_FLOAT_EQ(sleepy.SleepVelocity(), 0.8f);
  EXPECT_FLOAT_EQ(sleepy.SleepAngularVelocity(), 1.0f);
  e.Frames(300, 0.01);
  EXPECT_TRUE(sleepy.IsSleeping());
  // With both thresholds at zero, even a box lying still must stay awake.
  EXPECT_FALSE(restless.IsSleeping());
}

}  // namespace
}  // namespace hwtest
