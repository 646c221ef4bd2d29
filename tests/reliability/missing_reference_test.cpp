// Scenes that load but lack what a component needs at run time: the operation stops, one error
// line (then a count) says so, and the game goes on. Also the bound on chains of scene-wired
// events, and shipped scenes with one value changed played with random input.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/repeated_errors.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "fuzz/scene_mutation.h"
#include "ozk_vantrel/camera_trigger.h"
#include "ozk_vantrel/portal_ragdoll_transit.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

TEST(RepeatedErrors, AFollowerWithoutATargetLogsOneLineThenACountWhenItsSceneGoes) {
  hwtest::TestEngine e;
  hwtest::LogCapture log;
  e.LoadSceneText(R"({"objects": [{"name": "Cam", "components": [{"type": "CameraFollowerXZ"}]}]})");
  e.Frames(600);
  EXPECT_EQ(log.Count("error: Cam (CameraFollowerXZ.LateUpdate)"), 1) << log.lines.size() << " lines";
  e.LoadSceneText(R"({"objects": []})");
  EXPECT_EQ(log.Count("error: Cam (CameraFollowerXZ.LateUpdate)"), 2);
  EXPECT_TRUE(log.Contains(": 599 more times")) << log.lines.back();
  // A new scene with the same fault starts its own count.
  e.LoadSceneText(R"({"objects": [{"name": "Cam", "components": [{"type": "CameraFollowerXZ"}]}]})");
  e.Frames(2);
  EXPECT_EQ(log.Count("error: Cam (CameraFollowerXZ.LateUpdate)"), 3);
}

TEST(RepeatedErrors, ALongRunReportsTheCountEveryMinuteOfFrames) {
  hwtest::TestEngine e;
  hwtest::LogCapture log;
  e.LoadSceneText(R"({"objects": [{"name": "Cam", "components": [{"type": "CameraFollowerXZ"}]}]})");
  e.Frames(1 + 2 * static_cast<int>(RepeatedErrors::kReportEvery));
  EXPECT_EQ(log.Count("(CameraFollowerXZ.LateUpdate)"), 3);
  EXPECT_EQ(log.Count(": 3600 more times"), 2);
}

// Buttons B0..B(n-1), each of whose clicks clicks the next one twice: 2^n - 1 calls unbounded.
std::string DoublingButtons(int n) {
  std::string objects;
  for (int i = 0; i < n; ++i) {
    std::string next = "B" + std::to_string(i + 1);
    std::string listeners = i + 1 < n ? R"({"target": ")" + next + R"(", "component": "Button", "method": "Click"})" : "";
    if (!listeners.empty()) listeners += ", " + listeners;
    objects += std::string(i ? ", " : "") + R"({"name": "B)" + std::to_string(i) +
               R"(", "components": [{"type": "Button", "onClick": [)" + listeners + "]}]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

TEST(EventChains, EventsThatRaiseEachOtherStopAtABoundWithOneLineAndTheGameGoesOn) {
  hwtest::TestEngine e;
  e.LoadSceneText(DoublingButtons(24));  // 16.7 million calls from one click without the bound
  hwtest::LogCapture log;
  auto* first = e->scenes().Active().Find("B0")->GetComponent<Button>();
  ASSERT_NE(first, nullptr);
  first->Click();
  EXPECT_EQ(log.Count("its chain of events made more than 10000 calls: stopped"), 1);
  EXPECT_EQ(log.lines.size(), 1u);
  e.Frames(2);
  // The next chain has its own budget; a small one is not touched by the bound.
  first->Click();
  EXPECT_EQ(log.Count("its chain of events made more than 10000 calls: stopped"), 1) << "counted once per scene";
  e.LoadSceneText(DoublingButtons(10));
  e->scenes().Active().Find("B0")->GetComponent<Button>()->Click();
  EXPECT_EQ(log.Count("chain of events"), 2);
  EXPECT_TRUE(log.Contains("calls: stopped: 1 more time")) << "the second, counted, told at the load";
}

TEST(MissingReferences, ACameraTriggerWithoutAnEntryPlaneStopsWithOneLineAndWarnsNoOne) {
  hwtest::TestEngine e;
  GameObject& player = GameObject::Create("Player");
  player.AddComponent<Rigidbody>().SetIsKinematic(true);
  player.AddComponent<SphereCollider>();
  auto& traveller = player.AddComponent<Ozk::Vantrel::PortalRagdollTransit>();
  int warnings = 0;
  traveller.BeforeTeleport.Subscribe([&](GameObject*) { ++warnings; });
  auto& trigger = GameObject::Create("Warn").AddComponent<Ozk::Vantrel::CameraTrigger>();
  GameObject& plane = GameObject::Create("Entry");
  trigger._entryPlane.Reset(&plane);
  engine::Destroy(&plane);
  e.Frames(1);
  ASSERT_FALSE(trigger._entryPlane);
  EXPECT_THROW(trigger.ActivateCamTransition(*player.GetComponent<Collider>()), MissingReferenceError);
  EXPECT_EQ(warnings, 0);
  EXPECT_TRUE(traveller._wentIn) << "the passage is still to be warned of";
}

// The pointer of the first component of that type in a shipped file ("" when there is none).
std::string ComponentPointer(const std::string& file, const std::string& type) {
  for (const std::string& p : fuzz::PointersOf(file)) {
    const nlohmann::json& v = fuzz::ShippedDocument(file).at(nlohmann::json::json_pointer(p));
    if (v.is_object() && v.value("type", "") == type) return p;
  }
  return "";
}

// Faults that shipped scenes with one value changed ran into; each once crashed the game.
TEST(ShippedSceneMutations, ValuesThatOnceCrashedNowPlay) {
  const std::string shoes = ComponentPointer("templates/character.json", "StickyShoes");
  ASSERT_FALSE(shoes.empty());
  struct Case {
    std::string file, pointer;
    nlohmann::json value;
  } cases[] = {
      // A heel level above 1 with empty stacks: the lowest piece is the base piece.
      {"templates/character.json", shoes + "/_level", 2},
      {"templates/character.json", shoes + "/_level", 5},
      {"templates/character.json", shoes + "/_leftStack", nlohmann::json::array({nullptr})},
  };
  for (const Case& c : cases) {
    for (int scene = 1; scene <= 3; ++scene) {
      SCOPED_TRACE(c.file + " " + c.pointer + " = " + c.value.dump() + " in scene " + std::to_string(scene));
      fuzz::Mutation m{c.file, c.pointer, c.value, scene, 11, 360};
      EXPECT_EQ(fuzz::PlayMutation(m), "");
    }
  }
}

}  // namespace
