// A physics scene with the shipped character template standing on a floor, driven by input
// timelines the way a player drives it.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input_timeline.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"
#include "ozk_utils/bool_condition.h"
#include "ozk_vantrel/pm_flipper.h"
#include "ozk_vantrel/ragdoll/sticky_shoes.h"
#include "tests/support/test_engine.h"

namespace chartest {

// The level holds a floor (layer 0) and whatever extra objects a test adds; the character stands
// at the origin, its root turned to face -z as in the levels (its hops go along +z). characterSet:
// a "set" list for the template instance.
inline std::string Level(const std::string& extraObjects = "", const std::string& characterSet = "[]",
                         const std::string& at = "[0, 0.3, 0]") {
  return R"({"name": "test", "objects": [
    {"name": "Floor", "position": [0, -0.25, 0], "components": [{"type": "BoxCollider", "size": [6, 0.5, 80]}]},
    {"template": "templates/character.json", "name": "Character", "rotation": [0, 180, 0], "position": )" +
         at + R"(, "set": )" + characterSet + "}" + (extraObjects.empty() ? "" : ", " + extraObjects) + "]}";
}

inline engine::EngineOptions Options() {
  engine::EngineOptions o = hwtest::TestEngine::Quiet();
  const char* source = std::getenv("HW_SOURCE_DIR");
  o.assetsDir = std::string(source ? source : ".") + "/assets";
  return o;
}

class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest() {
    RegisterAllComponents(e->registry());
    // Index 1 is the test level; a reload loads the placeholder level file in its place.
    e->scenes().SetBuildList({"scenes/launch.json", "scenes/level1.json"}, Options().assetsDir);
  }

  void Load(const std::string& json) {
    e.LoadSceneText(json, 1);
    root = e->scenes().Active().Find("Character");
    ASSERT_NE(root, nullptr);
    flipper = root->GetComponent<Ozk::Vantrel::PMFlipper>();
    shoes = root->transform().Find("Shoes")->gameObject().GetComponent<Ozk::Vantrel::Ragdoll::StickyShoes>();
    rb = root->GetComponent<engine::Rigidbody>();
    puppet = root->GetComponent<engine::Puppet>();
    body = &root->transform().Find("Body")->gameObject();
  }

  // Plays an input timeline (times from now) for the given seconds of 60 Hz frames; onFrame runs
  // after each frame.
  template <class F>
  void Play(const std::string& timeline, double seconds, F onFrame) {
    engine::InputTimeline t = engine::InputTimeline::Parse(timeline, "test");
    const double start = clock;
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      clock += 1.0 / 60.0;
      t.FeedUntil(clock - start, engine::InputState::Of(*e));
      e->RunFrame(1.0 / 60.0);
      onFrame();
    }
  }
  void Play(const std::string& timeline, double seconds) {
    Play(timeline, seconds, [] {});
  }

  bool Attached() const { return flipper->isFeetAttached->value; }
  bool Fired(const std::string& event) {
    for (auto& f : e->frameRecord().events)
      if (f.event == event) return true;
    return false;
  }

  hwtest::TestEngine e{Options()};
  double clock = 0;
  engine::GameObject* root = nullptr;
  engine::GameObject* body = nullptr;
  Ozk::Vantrel::PMFlipper* flipper = nullptr;
  Ozk::Vantrel::Ragdoll::StickyShoes* shoes = nullptr;
  engine::Rigidbody* rb = nullptr;
  engine::Puppet* puppet = nullptr;
};

}  // namespace chartest
