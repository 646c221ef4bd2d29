// The end zone: layer filter, one real second of delay whatever the time scale, no wrap at the end
// of the build list, one load for colliders that enter together; first through its trigger hook,
// then with real bodies falling into a real trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "rilv_utils/end_zone.h"
#include "rilv_utils/level_manager.h"
#include "tests/game/flow_fixture.h"

namespace {

using nlohmann::json;
using Rilv::Utils::EndZone;

// A level whose trigger spans y -0.5 to 0.5 and x and z -2 to 2, over a floor with its top at
// -0.75. A body that falls in therefore comes to rest with its upper part still inside the
// trigger. The given bodies are appended after these fixed objects.
json ZoneLevel(const std::vector<json>& bodies) {
  json objects = json::array({
      flowtest::Object("Level", {{{"type", "LastSceneSaver"}}, {{"type", "LevelManager"}}}),
      {{"name", "Floor"}, {"position", {0, -1, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {10, 0.5, 10}}}}}},
      {{"name", "EndZone"},
       {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 1, 4}}}, {{"type", "EndZone"}}}}},
  });
  for (const json& b : bodies) objects.push_back(b);
  return objects;
}

// A half-unit cube, so it reaches 0.25 to each side of its centre. A height above 0.75 starts it
// clear of the trigger: from 3, its underside falls from 2.75 to 0.5 before it enters.
json Body(const std::string& name, int layer, float x, float height) {
  return {{"name", name},
          {"layer", layer},
          {"position", {x, height, 0}},
          {"components", {{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}}}};
}

class EndZoneTest : public ::testing::Test {
 protected:
  // Writes the launch scene at index 0 and the same level at 1, 2 and 3, so bodies given here also
  // fall in the level that gets loaded next.
  void Build(const json& level) { flowtest::WriteBuild(assets_, 3, flowtest::kLaunchScene, level); }
  hwtest::TempDir assets_, data_;
};

TEST_F(EndZoneTest, ThroughItsHookOnlyLayerEightLoadsTheNextLevelOneRealSecondLater) {
  Build(ZoneLevel({}));
  struct Case { const char* name; int layer; float timeScale; bool loads; };
  const Case cases[] = {
      {"layer 8, normal speed", 8, 1, true},
      {"layer 8, slow motion", 8, 0.1f, true},
      {"layer 8, paused", 8, 0, true},
      {"another layer", 9, 1, false},
      {"default layer", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an engine of its own, so a load still waiting in one case cannot change the
    // scene of the next.
    flowtest::FlowEngine e(assets_.path(), data_.path());
    e->LoadFirstScene(1);
    e.Frames(1);
    engine::GameObject& other = engine::GameObject::Create("Other");
    other.SetLayer(c.layer);
    auto& collider = other.AddComponent<engine::BoxCollider>();
    engine::Time::SetTimeScale(c.timeScale);
    // The physics step shrinks with the time scale, for example to 0.001 s at 0.1, and is 0 when
    // paused.
    engine::Time::SetFixedDeltaTime(c.timeScale * 0.01f);
    engine::FindObjectOfType<EndZone>()->OnTriggerEnter(collider);
    // At 60 frames a second, 59 frames are 0.98 s, just short of the delay, and the two after them
    // make 1.02 s, just past it. A delay in game time would fail the slow and paused cases.
    e.Frames(59);
    EXPECT_EQ(e.Active(), 1);
    e.Frames(2);
    EXPECT_EQ(e.Active(), c.loads ? 2 : 1);
    e.Seconds(2);
    // Level 2 has no bodies here, so a further change of scene could only come from a second load.
    EXPECT_EQ(e.Active(), c.loads ? 2 : 1);  // one load, no more
  }
}

TEST_F(EndZoneTest, ARestartBeforeTheDelayDropsTheLoad) {
  Build(ZoneLevel({}));
  flowtest::FlowEngine e(assets_.path(), data_.path());
  // Starting in level 2 tells the outcomes apart: a restart leaves index 2, while a load that
  // survived it would give 3.
  e->LoadFirstScene(2);
  e.Frames(1);
  engine::GameObject& other = engine::GameObject::Create("Other");
  other.SetLayer(8);
  engine::FindObjectOfType<EndZone>()->OnTriggerEnter(other.AddComponent<engine::BoxCollider>());
  e.Seconds(0.5);
  engine::FindObjectOfType<Rilv::Utils::LevelManager>()->Restart();
  e.Seconds(2);
  EXPECT_EQ(e.Active(), 2);
}

TEST_F(EndZoneTest, ABodyOnLayerEightFallingIntoTheTriggerFinishesTheLevel) {
  Build(ZoneLevel({Body("Runner", 8, 0, 3)}));
  flowtest::FlowEngine e(assets_.path(), data_.path());
  hwtest::LogCapture log;
  e->LoadFirstScene(1);
  int framesToLoad = 0;
  // The limit of 600 frames, 10 s, ends the loop if the trigger does not fire.
  while (e.Active() == 1 && framesToLoad < 600) {
    e.Frames(1);
    ++framesToLoad;
  }
  EXPECT_EQ(e.Active(), 2);
  // About 0.7 s of fall, then 1 s of delay.
  EXPECT_GT(framesToLoad, 60 + 30);
  // A fall of 2.25 units takes about 0.68 s, so with the delay the load is due near frame 101.
  EXPECT_LT(framesToLoad, 60 + 60);
  EXPECT_FALSE(log.Contains("error"));
}

TEST_F(EndZoneTest, ABodyOnAnotherLayerDoesNotFinishTheLevel) {
  Build(ZoneLevel({Body("Crate", 3, 0, 3)}));
  flowtest::FlowEngine e(assets_.path(), data_.path());
  e->LoadFirstScene(1);
  e.Seconds(4);
  EXPECT_EQ(e.Active(), 1);
  // Shows that the layer kept the level from ending, and not a crate that missed the trigger.
  EXPECT_LT(engine::GameObject::Find("Crate")->transform().Position().y, 0.5f);  // it did fall in
}

TEST_F(EndZoneTest, TwoBodiesEnteringInOneStepLoadTheNextSceneOnce) {
  // At equal height and at x -1 and 1 the cubes do not touch each other and reach the trigger in
  // the same physics step.
  Build(ZoneLevel({Body("A", 8, -1, 3), Body("B", 8, 1, 3)}));
  flowtest::FlowEngine e(assets_.path(), data_.path());
  hwtest::LogCapture log;
  e->LoadFirstScene(1);
  std::vector<int> loads;
  size_t pendingJobs = 0;  // the level's only routines are the end zone's delayed loads
  for (int i = 0; i < 300 && loads.empty(); ++i) {
    // Counted before the frame runs, since the jobs are gone once the frame that loads the next
    // scene is over.
    pendingJobs = std::max(pendingJobs, e->routines().Count());
    e.Frames(1);
    loads = e->frameRecord().loads;
  }
  EXPECT_EQ(pendingJobs, 2u);
  EXPECT_EQ(loads, std::vector<int>{2});  // both jobs ran in that frame, for one load
  e.Frames(30);  // well before level 2's own bodies can finish it
  EXPECT_EQ(e.Active(), 2);
  EXPECT_FALSE(log.Contains("error"));
}

TEST_F(EndZoneTest, TheLastLevelsEndZoneIsRefusedAndTheLevelGoesOn) {
  Build(ZoneLevel({Body("Runner", 8, 0, 3)}));
  flowtest::FlowEngine e(assets_.path(), data_.path());
  hwtest::LogCapture log;
  e->LoadFirstScene(3);
  e.Seconds(4);
  EXPECT_EQ(e.Active(), 3);
  // The list ends at index 3. The body enters once and then stays in the trigger, so the refusal
  // is logged once and not in every frame.
  EXPECT_EQ(log.Count("cannot load scene 4"), 1);
  EXPECT_NE(engine::GameObject::Find("Runner"), nullptr);  // the same level, still running
  e.Frames(5);
  EXPECT_EQ(e.Active(), 3);
}

}  // namespace
