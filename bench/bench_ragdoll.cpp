// Cost of one humanoid puppet (13 limbs, 12 joints) per physics step, in each mode, on a floor.
// Each iteration is one engine frame of exactly one fixed step (0.01 s), so it includes the
// puppet's own per-step work, the physics step and the frame's bookkeeping; "FloorOnly" is the
// same frame without a puppet, to subtract.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/ragdoll/humanoid_puppet.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/scene_manager.h"
#include "engine/camera/register_components.h"
#include "engine/portal/register_components.h"
#include "engine/ragdoll/register_components.h"
#include "engine/spline/register_components.h"

using namespace engine;

namespace {

struct World {
  std::unique_ptr<Engine> engine;
  Puppet* puppet = nullptr;
  GameObject* character = nullptr;
};

World MakeWorld(bool withPuppet, PuppetMode mode, PuppetState state) {
  EngineOptions o;
  o.echoLog = false;
  World w;
  w.engine = std::make_unique<Engine>(o);
  RegisterSplineComponents(w.engine->registry());
  RegisterRagdollComponents(w.engine->registry());
  RegisterPortalComponents(w.engine->registry());
  RegisterCameraComponents(w.engine->registry());
  w.engine->scenes().LoadJson(nlohmann::json::parse(R"({"objects": []})"), "bench", -1);
  GameObject& floor = GameObject::Create("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
  if (withPuppet) {
    w.character = &GameObject::Create("Character");
    HumanoidPuppet h = BuildHumanoidPuppet(*w.character);
    w.puppet = h.puppet;
    w.puppet->SetMode(mode);
    w.puppet->SetState(state);
    // A bent pose the drives have to hold.
    for (GameObject* b : h.bones) {
      if (b->Name() == "LeftArm" || b->Name() == "RightArm") b->transform().SetLocalRotation(Quaternion::Euler(-40, 0, 0));
      if (b->Name() == "LeftForeArm" || b->Name() == "RightForeArm") b->transform().SetLocalRotation(Quaternion::Euler(-60, 0, 0));
    }
  }
  for (int i = 0; i < 100; ++i) w.engine->RunFrame(0.01);  // settle
  return w;
}

void Run(benchmark::State& state, bool withPuppet, PuppetMode mode, PuppetState st) {
  World w = MakeWorld(withPuppet, mode, st);
  int frame = 0;
  for (auto _ : state) {
    // Keep a kinematic puppet moving, so its limbs are really placed every step.
    if (w.character) w.character->transform().SetPosition({0.001f * float(frame % 100), 0, 0});
    w.engine->RunFrame(0.01);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations());
}

void FloorOnly(benchmark::State& s) { Run(s, false, PuppetMode::Active, PuppetState::Alive); }
void KinematicPuppet(benchmark::State& s) { Run(s, true, PuppetMode::Kinematic, PuppetState::Alive); }
void ActivePuppet(benchmark::State& s) { Run(s, true, PuppetMode::Active, PuppetState::Alive); }
void DeadPuppet(benchmark::State& s) { Run(s, true, PuppetMode::Active, PuppetState::Dead); }

}  // namespace

BENCHMARK(FloorOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(KinematicPuppet)->Unit(benchmark::kMicrosecond);
BENCHMARK(ActivePuppet)->Unit(benchmark::kMicrosecond);
BENCHMARK(DeadPuppet)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
