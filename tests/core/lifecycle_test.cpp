/*
 * Runs a test engine frame by frame and checks which component hooks run, in what order and how
 * often. Recorder components append "Object.Hook" entries to the fixture's list through a global
 * pointer, and the tests compare or count those entries. Objects are made in code or loaded from
 * scene text, and work that is put off, such as destruction, shows only after e.Frames() has run.
 * The later tests count fixed steps, subsystem callbacks and inherited hooks with counters of
 * their own.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

// Points at the running test's list, because components are created by the engine and cannot be
// handed the fixture. It is null outside a test body, so whoever writes through it has to check
// first.
std::vector<std::string>* gCalls = nullptr;

struct Recorder : Component {
  std::string tag;
  void Log(const std::string& what) {
    if (gCalls) gCalls->push_back(gameObject().Name() + "." + what);
  }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

struct Thrower : Component {
  // Left unset, so the arrow in Update throws on each call.
  Ref<GameObject> missing;
  void Update() override { missing->SetActive(false); }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = &calls;
    e->registry().Add<Recorder>("Recorder");
    e->registry().Add<Thrower>("Thrower");
  }
  // Runs before the members are destroyed, so hooks that fire while the engine shuts down find
  // null and record nothing.
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  // Declared after calls and therefore destroyed before it.
  hwtest::TestEngine e;
};

TEST_F(Lifecycle, SceneLoadWakesEveryObjectBeforeAnyStart) {
  e.LoadSceneText(R"({"objects": [
      {"name": "A", "components": [{"type": "Recorder"}]},
      {"name": "B", "components": [{"type": "Recorder"}], "children": [
        {"name": "C", "components": [{"type": "Recorder"}]}]}]})");
  e.Frames(1);
  // Awake and OnEnable come as a pair for each object, parent before child; then come the Starts,
  // and after them the Updates. An object's Start can thus rely on the others having woken.
  std::vector<std::string> expected = {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
                                       "A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"};
  EXPECT_EQ(calls, expected);
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndReferencesGoAbsent) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("Ch");
  child.transform().SetParent(&parent.transform());
  auto& rec = child.AddComponent<Recorder>();
  Ref<Recorder> ref(rec);
  Ref<GameObject> childRef(child);
  // Only the parent is named; the child has to go with it, which the checks on ref and childRef
  // show.
  Destroy(&parent);
  Destroy(&parent);  // twice is harmless
  EXPECT_TRUE(ref.IsAlive()) << "still there until the frame ends";
  e.Frames(1);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_FALSE(childRef.IsAlive());
  // Using a reference to a destroyed component throws instead of reaching freed memory.
  EXPECT_THROW(ref->Update(), MissingReferenceError);
  // Two requests for the parent still give the child one OnDestroy.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Ch.OnDestroy"), 1);
  Destroy(static_cast<GameObject*>(nullptr));
  Destroy(childRef.Get());  // absent: nothing happens
}

// What an unloading scene's OnDestroy hooks do to it (destroy a neighbour, spawn an object, add a
// component), and a destruction asked for before the load, must not outlive the scene's memory.
struct UnloadMessy : Component {
  Ref<GameObject> neighbour;
  void OnDestroy() override {
    // Written out by hand because this type is no Recorder; the format has to match Recorder::Log
    // for the counts to find it.
    if (gCalls) gCalls->push_back(gameObject().Name() + ".OnDestroy");
    Destroy(neighbour.Get());
    GameObject::Create("Spawned").AddComponent<Recorder>();
    gameObject().AddComponent<Recorder>();
  }
};

TEST_F(Lifecycle, ASceneUnloadTakesWhatItsHooksAskForWithIt) {
  GameObject& messy = GameObject::Create("Messy");
  GameObject& neighbour = GameObject::Create("Neighbour");
  neighbour.AddComponent<Recorder>();
  messy.AddComponent<UnloadMessy>().neighbour = &neighbour;
  GameObject& doomed = GameObject::Create("Doomed");
  doomed.AddComponent<Recorder>();
  Destroy(&doomed);  // outside a frame: still waiting when the next scene replaces this one
  // Drops the Awake and OnEnable entries of the setup, so what is counted below comes from the
  // load and the frames after it.
  calls.clear();
  e.LoadSceneText(R"({"objects": [{"name": "Next", "components": [{"type": "Recorder"}]}]})");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Doomed.OnDestroy"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Neighbour.OnDestroy"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Messy.OnDestroy"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Spawned.Awake"), 0) << "spawned into the scene going away";
  // Gives anything left over from the old scene two frames in which to show up.
  e.Frames(2);
  EXPECT_EQ(e->scenes().Active().Find("Spawned"), nullptr);
  ASSERT_NE(e->scenes().Active().Find("Next"), nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Next.Update"), 2);
  // The one left is Next's Recorder. The Recorders added during the unload, on Messy itself and on
  // Spawned, must be gone as well.
  EXPECT_EQ(e->LiveComponents().size(), 1u);
}

TEST_F(Lifecycle, AThrowingHookIsLoggedOnceAndTheFrameGoesOn) {
  hwtest::LogCapture log;
  GameObject& bad = GameObject::Create("Bad");
  bad.AddComponent<Thrower>();
  GameObject& good = GameObject::Create("Good");
  good.AddComponent<Recorder>();
  e.Frames(1);
  // One frame means one throw and one line, which names the object, the component type and the
  // hook.
  EXPECT_EQ(log.Count("Bad (Thrower.Update)"), 1) << ::testing::PrintToString(log.lines);
  // Good was created after Bad, so its Update shows that the throw did not cut the walk over the
  // components short.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Good.Update"), calls.end());
}

TEST_F(Lifecycle, DeactivationRunsOnDisableAndStopsUpdates) {
  GameObject& o = GameObject::Create("O");
  o.AddComponent<Recorder>();
  e.Frames(1);
  calls.clear();
  o.SetActive(false);
  e.Frames(2);
  o.SetActive(true);
  e.Frames(1);
  // Neither Awake nor Start comes again on reactivation, and the single Update belongs to the last
  // frame: the two inactive frames added none.
  std::vector<std::string> expected = {"O.OnDisable", "O.OnEnable", "O.Update"};
  EXPECT_EQ(calls, expected);
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
  e.LoadSceneText(R"({"objects": [{"name": "Off", "active": false, "components": [{"type": "Recorder"}]}]})");
  e.Frames(1);
  EXPECT_TRUE(calls.empty());
  GameObject* off = e->scenes().Active().Find("Off");
  ASSERT_NE(off, nullptr);
  off->SetActive(true);
  e.Frames(1);
  // Loading an inactive object runs no hook at all; its first activation then goes through the
  // full sequence.
  std::vector<std::string> expected = {"Off.Awake", "Off.OnEnable", "Off.Start", "Off.Update"};
  EXPECT_EQ(calls, expected);
}

struct StepCounter : Component {
  int steps = 0, frames = 0;
  void FixedUpdate() override { ++steps; }
  void Update() override { ++frames; }
};

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
  auto& c = GameObject::Create("S").AddComponent<StepCounter>();
  struct Case {
    double scale, step;
    int expected;
  };
  // One real second at 60 frames a second.
  for (Case k : {Case{1, 0.01, 100}, Case{0.5, 0.005, 100}, Case{0, 0, 0}, Case{0, 0.01, 0}, Case{1, 0, 0}}) {
    Time::SetTimeScale(static_cast<float>(k.scale));
    Time::SetFixedDeltaTime(static_cast<float>(k.step));
    c.steps = 0;
    e.Frames(60);
    // One step of slack absorbs rounding in the summed frame times.
    EXPECT_NEAR(c.steps, k.expected, 1) << "scale " << k.scale << " step " << k.step;
  }
  // A very slow frame runs at most the cap of steps.
  Time::SetTimeScale(1);
  Time::SetFixedDeltaTime(0.01f);
  c.steps = 0;
  // Five seconds at 0.01 s a step would ask for 500 steps in this single frame.
  e.Frames(1, 5.0);
  EXPECT_EQ(c.steps, e->clock().maxStepsPerFrame);
}

struct LateSubsystem : EngineSubsystem {
  int steps = 0;
  void Schedule(FrameSchedule& s) override {
    s.Add(FramePhase::PhysicsStep, "late", [this](double) { ++steps; });
  }
};
// Schedules nothing; it is there to take a place in the list of subsystems.
struct IdleSubsystem : EngineSubsystem {};
struct SpawningSubsystem : EngineSubsystem {
  // As a physics step whose contact hook plays the first sound of the run would.
  void Schedule(FrameSchedule& s) override {
    // The first of these calls creates LateSubsystem while the physics callbacks are being run, so
    // the schedule grows in the middle of its own walk.
    s.Add(FramePhase::PhysicsStep, "spawning", [](double) { Engine::Current().Subsystem<LateSubsystem>(); });
  }
};

TEST_F(Lifecycle, ASubsystemCreatedDuringAStepIsCalledFromThenOn) {
  e->Subsystem<SpawningSubsystem>();
  e->Subsystem<IdleSubsystem>();  // one after it: the list must not be walked through stale storage
  e.Frames(3);
  // Looks it up without creating it: Subsystem<LateSubsystem>() would make one here and hide that
  // the step had not.
  LateSubsystem* late = e->FindSubsystem<LateSubsystem>();
  ASSERT_NE(late, nullptr);
  EXPECT_GE(late->steps, 4) << "called from the step after the one that created it on";
}

int gHookCalls = 0;
struct CountingBase : Component {
  void Update() override { ++gHookCalls; }
};
struct InheritsItsUpdate : CountingBase {};
// Virtual dispatch ignores access, but outside code cannot name the private override, so the
// registry cannot detect it by looking at the member.
class PrivateUpdate : public Component {
  void Update() override { ++gHookCalls; }
};

TEST_F(Lifecycle, HooksOverriddenInABaseOrPrivatelyStillRun) {
  // The engine skips hooks a registered type does not override; overrides further up the chain
  // or out of the registry's sight must not be taken for absent.
  e->registry().Add<InheritsItsUpdate>("InheritsItsUpdate");
  e->registry().Add<PrivateUpdate>("PrivateUpdate");
  gHookCalls = 0;
  GameObject& o = GameObject::Create("H");
  // Added by name, so that creation goes through the registry entries made above.
  o.AddComponent("InheritsItsUpdate");
  o.AddComponent("PrivateUpdate");
  e.Frames(2);
  // Two components times two frames; a total of 2 would mean that one type's Update was skipped.
  EXPECT_EQ(gHookCalls, 4);
}

}  // namespace
