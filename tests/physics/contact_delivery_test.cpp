// Contact delivery: the step's contacts are gathered in the physics step and their hooks run after
// it, from the gathered list, so a hook that changes the world mid-batch changes nothing of what
// the rest of the batch hears.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "tests/support/physics_fixture.h"

namespace hwtest {
namespace {

using engine::FramePhase;

// Notes every contact hook into a shared log: who heard what from whom, with the record's points.
struct BatchLog : engine::Component {
  std::vector<std::string>* log = nullptr;
  std::vector<FramePhase>* phases = nullptr;
  std::function<void()> onFirstEnter;  // run once, from inside the delivery
  bool values = false;                 // also notes the landing speed and the push

  void OnCollisionEnter(const engine::Collision& c) override { Note("enter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Note("stay", c); }
  void OnCollisionExit(const engine::Collision& c) override { Note("exit", c); }
  void OnTriggerEnter(engine::Collider& c) override { NoteTrigger("tenter", c); }

 private:
  void Note(const char* kind, const engine::Collision& c) {
    if (phases) phases->push_back(engine::Engine::Current().schedule().Running());
    if (!log) return;
    std::string line = gameObject().Name() + " " + kind + " " + (c.gameObject() ? c.gameObject()->Name() : "?");
    line += " points " + std::to_string(c.contactCount());
    if (c.contactCount() > 0)
      line += c.GetContact(0).normal.y > 0.99f ? " up" : c.GetContact(0).normal.y < -0.99f ? " down" : " side";
    if (values) {
      // As the step left them: the landing speed, the push.
      char text[64];
      std::snprintf(text, sizeof text, " v %.4f j %.4f", c.relativeVelocity().y, c.impulse().y);
      line += text;
    }
    log->push_back(line);
    if (onFirstEnter && std::string(kind) == "enter") std::exchange(onFirstEnter, nullptr)();
  }
  void NoteTrigger(const char* kind, engine::Collider& c) {
    if (phases) phases->push_back(engine::Engine::Current().schedule().Running());
    if (log) log->push_back(gameObject().Name() + " " + kind + " " + c.gameObject().Name());
  }
};

TEST_F(PhysicsTest, ContactAndTriggerHooksRunInTheContactsPhaseAfterTheStep) {
  std::vector<FramePhase> phases;
  GameObject& floor = Floor();
  floor.AddComponent<BatchLog>().phases = &phases;
  GameObject& box = Box("Box", {0, 0.6f, 0}, {1, 1, 1}, true);
  box.AddComponent<BatchLog>().phases = &phases;
  GameObject& zone = Box("Zone", {0, 0.5f, 0}, {2, 2, 2}, false);
  zone.GetComponent<engine::Collider>()->SetIsTrigger(true);
  zone.AddComponent<BatchLog>().phases = &phases;
  Steps(50);
  ASSERT_GE(phases.size(), 50u) << "the floor's and the box's stays, and the zone's enter";
  for (FramePhase p : phases) EXPECT_EQ(p, FramePhase::Contacts) << engine::FramePhaseName(p);
}

// Five boxes dropped side by side land in the same step: one batch of five pairs, each heard by
// the floor and by the box. The floor's first enter does something to the middle box (whose pair
// comes later in the batch); the rest of the batch must read exactly as without it.
TEST_F(PhysicsTest, AHookThatChangesTheWorldMidBatchLeavesTheRestOfTheBatchAsGathered) {
  struct Case {
    const char* name;
    std::function<void(GameObject& victim)> act;
    bool victimHearsItsOwnEnter;  // false where its components are being destroyed
    bool victimNamed;             // false where the records' weak references to it read as absent
    int floorExitsNextStep;       // what the next step makes of the change
    int floorEntersNextStep;
  };
  const std::vector<Case> cases = {
      {"nothing", [](GameObject&) {}, true, true, 0, 0},
      {"made kinematic", [](GameObject& v) { v.GetComponent<Rigidbody>()->SetIsKinematic(true); }, true, true, 0, 0},
      {"teleported away",
       [](GameObject& v) {
         v.GetComponent<Rigidbody>()->Teleport({0, 50, 0}, Quaternion::Identity());
       },
       true, true, 1, 0},
      {"collider switched off", [](GameObject& v) { v.GetComponent<engine::Collider>()->SetEnabled(false); }, true,
       true, 1, 0},
      {"deactivated (body and collider leave)", [](GameObject& v) { v.SetActive(false); }, true, true, 1, 0},
      {"destroyed", [](GameObject& v) { engine::Destroy(&v); }, false, true, 1, 0},
      {"destroyed at once", [](GameObject& v) { engine::Engine::Current().DestroyImmediate(v); }, false, false, 1, 0},
      {"queried",
       [](GameObject&) {
         EXPECT_TRUE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
       },
       true, true, 0, 0},
      {"a body made beside it",
       [](GameObject&) {
         GameObject& o = GameObject::Create("New");
         o.transform().SetPosition({8, 0.5f, 0});
         o.AddComponent<engine::BoxCollider>();
         o.AddComponent<Rigidbody>();
       },
       true, true, 0, 1},
  };
  std::vector<std::string> reference;
  for (const Case& k : cases) {
    TestEngine e;
    std::vector<std::string> log;
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    BatchLog& floorLog = floor.AddComponent<BatchLog>();
    floorLog.log = &log;
    floorLog.values = true;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 5; ++i) {
      GameObject& b = Box("Box" + std::to_string(i), {i * 2.0f - 4, 1.0f, 0}, {1, 1, 1}, true);
      BatchLog& boxLog = b.AddComponent<BatchLog>();
      boxLog.log = &log;
      boxLog.values = true;
      boxes.push_back(&b);
    }
    GameObject& victim = *boxes[2];
    floorLog.onFirstEnter = [&k, &victim] { k.act(victim); };
    for (int i = 0; i < 200 && log.empty(); ++i) e.Frames(1, 0.01);
    const std::vector<std::string> batch = log;
    SCOPED_TRACE(k.name);
    if (reference.empty()) {
      reference = batch;
      ASSERT_EQ(reference.size(), 10u) << "every box lands in the same step, heard by both sides";
    } else {
      std::vector<std::string> expected;
      for (std::string line : reference) {
        if (!k.victimHearsItsOwnEnter && line.rfind("Box2 ", 0) == 0) continue;
        if (!k.victimNamed && line.find(" Box2 ") != std::string::npos) line.replace(line.find(" Box2 "), 6, " ? ");
        expected.push_back(line);
      }
      EXPECT_EQ(batch, expected);
    }
    // The next step sees the world as the hook left it.
    log.clear();
    e.Frames(1, 0.01);
    int floorExits = 0, floorStays = 0, floorEnters = 0;
    for (const std::string& line : log) {
      floorExits += line.rfind("Floor exit", 0) == 0;
      floorStays += line.rfind("Floor stay", 0) == 0;
      floorEnters += line.rfind("Floor enter", 0) == 0;
    }
    EXPECT_EQ(floorExits, k.floorExitsNextStep);
    EXPECT_EQ(floorStays, 5 - k.floorExitsNextStep);
    EXPECT_EQ(floorEnters, k.floorEntersNextStep);
  }
}

// A hook that ends the pair it is told of (its own collider off) and one that ends a pair already
// delivered: what was gathered is delivered once, and the next step ends each pair once.
TEST_F(PhysicsTest, PairsEndedByAHookEndOnceAtTheNextStep) {
  GameObject& floor = Floor();
  std::vector<std::string> log;
  floor.AddComponent<BatchLog>().log = &log;
  GameObject& a = Box("A", {-2, 1, 0}, {1, 1, 1}, true);
  GameObject& b = Box("B", {2, 1, 0}, {1, 1, 1}, true);
  BatchLog& logA = a.AddComponent<BatchLog>();
  logA.log = &log;
  b.AddComponent<BatchLog>().log = &log;
  // A's enter switches off A's own collider and B's, whose pair was gathered in the same step.
  logA.onFirstEnter = [&] {
    a.GetComponent<engine::Collider>()->SetEnabled(false);
    b.GetComponent<engine::Collider>()->SetEnabled(false);
  };
  for (int i = 0; i < 200 && log.empty(); ++i) Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Floor enter A points 4 down", "A enter Floor points 4 up",
                                           "Floor enter B points 4 down", "B enter Floor points 4 up"}));
  log.clear();
  Steps(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Floor exit A points 0", "A exit Floor points 0", "Floor exit B points 0",
                                           "B exit Floor points 0"}));
}

}  // namespace
}  // namespace hwtest
