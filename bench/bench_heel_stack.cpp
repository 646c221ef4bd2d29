// Heel upgrades stacked in a level: level 1 of the build list is loaded as the headless game loads
// it, the character is left to land, then one heel level is added every frame (as the up-arrow key
// does) until it has N levels. Timed by the thread's CPU time (the machine is shared):
//   stack_s            the N frames that add the levels;
//   frame_us           a frame with the N levels and nothing added (the mean of 60), which carries
//                      the per-step work on every piece there is (poses, drawing poses, contacts);
//   level_us           what adding one more level adds to its frame (the mean of 30 frames that
//                      each add one, less frame_us): the upgrade itself, flat when stacking is
//                      linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/lib/component_catalogue.h"
#include "bench/thread_cpu_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "ozk_vantrel/ragdoll/sticky_shoes.h"
#include "bench/shipped_game.h"

namespace {

using hwbench::AssetsDir;

struct StackRun {
  double stack = 0, frame = 0, level = 0;
  int levels = 0;
};

StackRun Stack(int levels) {
  engine::EngineOptions options;
  options.echoLog = false;
  options.assetsDir = AssetsDir();
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  e.scenes().LoadBuildList(options.assetsDir);
  e.LoadFirstScene(1);
  const double dt = 1.0 / 60.0;
  for (int i = 0; i < 60; ++i) e.RunFrame(dt);
  engine::GameObject* player = e.scenes().Active().Find("Player");
  engine::Transform* shoesAt = player ? player->transform().Find("Shoes") : nullptr;
  auto* shoes = shoesAt ? shoesAt->gameObject().GetComponent<Ozk::Vantrel::Ragdoll::StickyShoes>() : nullptr;
  StackRun run;
  if (!shoes) return run;
  double start = ThreadCpuSeconds();
  while (shoes->Level() < levels) {
    shoes->LevelUp();
    e.RunFrame(dt);
  }
  run.stack = ThreadCpuSeconds() - start;
  run.levels = shoes->Level();
  constexpr int kPlain = 60, kAdding = 30;
  start = ThreadCpuSeconds();
  for (int i = 0; i < kPlain; ++i) e.RunFrame(dt);
  run.frame = (ThreadCpuSeconds() - start) / kPlain;
  start = ThreadCpuSeconds();
  for (int i = 0; i < kAdding; ++i) {
    shoes->LevelUp();
    e.RunFrame(dt);
  }
  run.level = (ThreadCpuSeconds() - start) / kAdding - run.frame;
  return run;
}

void BM_HeelStack(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  StackRun last;
  for (auto _ : state) {
    last = Stack(levels);
    state.SetIterationTime(last.stack);
  }
  if (last.levels != levels) state.SkipWithError("the character or its shoes were not found");
  state.counters["stack_s"] = last.stack;
  state.counters["frame_us"] = 1e6 * last.frame;
  state.counters["level_us"] = 1e6 * last.level;
}

BENCHMARK(BM_HeelStack)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
