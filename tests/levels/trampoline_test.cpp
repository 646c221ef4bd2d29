// Trampolines in real physics scenes with the shipped character: an upright landing is launched
// with exactly shootSpeed in the pad's axes whatever the incoming speed (the launch replaces the
// velocity), a landing 30 degrees off the pad's up axis is a death, and a loose body is left to
// physics.
#include <gtest/gtest.h>

#include <string>

#include "app/lib/app_options.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vector3;

constexpr double kDt = 0.01;  // one physics step a frame: the velocity read is the one the pad set

struct Pad {
  float height;     // top of the pad
  float pitch;      // degrees about x
  float yaw;        // degrees about y
};

std::string Scene(const Pad& pad, const std::string& traveller) {
  return R"({"name": "Bounce", "objects": [
    {"name": "Platform", "position": [0, -0.4, 0], "components": [{"type": "BoxCollider", "size": [3, 0.8, 3]}]},
    {"name": "Pad", "layer": 11, "position": [0, )" + std::to_string(pad.height - 0.25) + R"(, 6.0],
     "rotation": [)" + std::to_string(pad.pitch) + ", " + std::to_string(pad.yaw) + R"(, 0],
     "components": [
       {"type": "BoxCollider", "size": [4, 0.5, 4]},
       {"type": "Trampoline", "shootSpeed": [1.5, 11, 2.5]},
       {"type": "OnCollisionEvent", "layerMask": {"layers": [8]},
        "OnEnter": [{"target": "/Pad", "component": "Trampoline", "method": "Shoot"}]}]},
    )" + traveller + "]}";
}

const char* kCharacterOnPlatform = R"({"template": "templates/character.json", "name": "Player", "position": [0, 0.05, 0],
                                     "rotation": [0, 180, 0]})";

struct Outcome {
  bool bounced = false, died = false;
  Vector3 velocityAfterBounce{};
};

class TrampolineTest : public ::testing::Test {
 protected:
  TrampolineTest() { e->scenes().LoadBuildList(app::DefaultAssetsDir()); }

  // Plays until the pad relays a contact (or 4 s pass); taps once at tapAt seconds after the load
  // (a hop) when >= 0.
  Outcome Play(const std::string& scene, double tapAt, const char* body = "Player") {
    e.LoadSceneText(scene);
    const double loaded = e->clock().realtimeSinceStartup;
    Outcome run;
    for (int i = 0; i < 400 && !run.bounced; ++i) {
      const double t = e->clock().realtimeSinceStartup - loaded;
      if (tapAt >= 0 && t <= tapAt && tapAt < t + kDt) engine::InputState::Of(*e).PointerDown();
      if (tapAt >= 0 && t <= tapAt + 0.2 && tapAt + 0.2 < t + kDt) engine::InputState::Of(*e).PointerUp();
      e->RunFrame(kDt);
      for (const auto& ev : e->frameRecord().events) {
        if (ev.objectPath == "Pad" && ev.event == "OnEnter") run.bounced = true;
        if (ev.event == "OnDeath") run.died = true;
      }
    }
    if (run.bounced) run.velocityAfterBounce = engine::GameObject::Find(body)->GetComponent<engine::Rigidbody>()->Velocity();
    return run;
  }

  static Vector3 Launch(const Pad& pad) {
    const engine::Quaternion q = engine::Quaternion::Euler(pad.pitch, pad.yaw, 0);  // the pad's axes
    return q * Vector3::Right() * 1.5f + q * Vector3::Up() * 11.0f + q * Vector3::Forward() * 2.5f;
  }

  hwtest::TestEngine e;
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TrampolineTest, AnUprightLandingIsLaunchedWithShootSpeedInThePadsAxesWhateverItsIncomingSpeed) {
  struct Case { const char* name; Pad pad; };
  const Case cases[] = {
      {"a hop down on to a level pad", {-1.5f, 0, 0}},
      {"a hop down on to a pad turned about its up axis", {-1.5f, 0, 35}},
      {"a longer fall on to a pad slightly tilted", {-4.0f, -8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome run = Play(Scene(c.pad, kCharacterOnPlatform), 0.6);
    ASSERT_TRUE(run.bounced);
    EXPECT_FALSE(run.died);
    ExpectNear(run.velocityAfterBounce, Launch(c.pad));
  }
}

TEST_F(TrampolineTest, ALandingThirtyDegreesOffThePadsUpAxisIsADeathAndNoLaunch) {
  const Pad pad{-1.5f, 30, 0};
  Outcome run = Play(Scene(pad, kCharacterOnPlatform), 0.6);
  ASSERT_TRUE(run.bounced);
  EXPECT_TRUE(run.died);
  EXPECT_LT(run.velocityAfterBounce.y, 5.0f) << "not launched";
}

TEST_F(TrampolineTest, ALooseBodyOnThePlayersLayerIsLeftToPhysics) {
  const Pad pad{-1.5f, 0, 0};
  const std::string box = R"({"name": "Box", "layer": 8, "position": [0, 1.0, 6], "components": [
      {"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})";
  Outcome run = Play(Scene(pad, box), -1, "Box");
  ASSERT_TRUE(run.bounced);
  EXPECT_LT(run.velocityAfterBounce.y, 5.0f);
  EXPECT_NEAR(run.velocityAfterBounce.z, 0.0f, 0.5f);
}

}  // namespace
