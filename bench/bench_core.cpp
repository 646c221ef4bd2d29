// Per-frame cost of the engine core: objects with three components whose hooks do nothing, and
// the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/component_registry.h"
#include "game/component_catalogue.h"

namespace {

struct Empty : engine::Component {
  void Update() override {}
  void FixedUpdate() override {}
  void LateUpdate() override {}
};

void BuildScene(int objects) {
  for (int i = 0; i < objects; ++i) {
    engine::GameObject& o = engine::GameObject::Create("O" + std::to_string(i));
    for (int c = 0; c < 3; ++c) o.AddComponent<Empty>();
  }
}

void BM_Frame(benchmark::State& state) {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  BuildScene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) e.RunFrame(1.0 / 60.0);  // past the first frame's starts
  long long before = hwbench::gAllocations.load();
  long long frames = 0;
  for (auto _ : state) {
    e.RunFrame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(hwbench::gAllocations.load() - before) / static_cast<double>(frames));
  state.counters["components"] = static_cast<double>(state.range(0) * 3);
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

// A scene load looks a type up by name for every component and every listener: the cost of one
// look-up with the game's whole catalogue registered.
void BM_RegistryFindByName(benchmark::State& state) {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  const std::vector<std::string> names = e.registry().Names();
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += e.registry().Find(names[i]) != nullptr;
    i = (i + 1) % names.size();
  }
  benchmark::DoNotOptimize(found);
  state.counters["types"] = static_cast<double>(names.size());
}
BENCHMARK(BM_RegistryFindByName);

BENCHMARK_MAIN();
