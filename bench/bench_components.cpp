// Per-frame cost of the reusable components at scale: a follower stack of n shown links trailing a
// circling leader, and an object pool of n copies tested against the camera every frame while a
// runner-like camera moves on and one copy is handed out per frame. Both should grow linearly in n
// and allocate nothing on the heap in a steady frame.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"
#include "game/pool_manager.h"
#include "ozk_utils/stack.h"

namespace {

engine::EngineOptions Quiet() {
  engine::EngineOptions o;
  o.echoLog = false;
  return o;
}

void Load(engine::Engine& e, const std::string& text) {
  e.scenes().LoadJson(nlohmann::json::parse(text), "bench.json", -1);
}

template <class F>
void MeasureFrames(benchmark::State& state, engine::Engine& e, F&& everyFrame) {
  for (int i = 0; i < 30; ++i) {
    everyFrame();
    e.RunFrame(1.0 / 60.0);
  }
  const long long before = hwbench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    everyFrame();
    e.RunFrame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(hwbench::AllocationCount() - before) / static_cast<double>(frames));
  state.counters["n"] = static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_StackFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e(Quiet());
  RegisterAllComponents(e.registry());
  // The link template is an inactive object of the scene; the stack makes n links ahead (the base
  // and n - 1 more) and shows them all.
  Load(e, R"({"objects": [
    {"name": "Proto", "active": false, "components": [{"type": "Stackee", "_nextPos": "Proto/Next"}],
     "children": [{"name": "Next", "position": [0, 0, 0.5]}]},
    {"name": "Pivot", "components": [{"type": "SimpleRotator", "speed": 90}], "children": [
      {"name": "Base", "position": [3, 0, 0], "components": [{"type": "Stackee", "_nextPos": "Pivot/Base/Next"}],
       "children": [{"name": "Next", "position": [0, 0, 0.5]}]}]},
    {"name": "Pile", "components": [{"type": "Stack", "_base": "Pivot/Base", "initFill": )" + std::to_string(n - 2) +
               R"(, "_stackePrefab": "Proto"}]}]})");
  e.RunFrame(1.0 / 60.0);
  auto* stack = e.scenes().Active().Find("Pile")->GetComponent<Ozk::Utils::Stack>();
  stack->PlusPlus(n);
  MeasureFrames(state, e, [] {});
  state.counters["links"] = static_cast<double>(stack->Count());
}
BENCHMARK(BM_StackFrame)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// A scene of a camera, a pool manager and an inactive tile, with a pool of n copies of the tile;
// returns the pool's key.
int StartPool(engine::Engine& e, int n) {
  RegisterAllComponents(e.registry());
  Load(e, R"({"objects": [
    {"name": "Tile", "active": false},
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Pool", "components": [{"type": "PoolManager"}]}]})");
  e.RunFrame(1.0 / 60.0);
  engine::GameObject& tile = *e.scenes().Active().Find("Tile");
  PoolManager::Instance()->CreatePool(tile, n);
  return PoolManager::KeyOf(tile);
}

void BM_PoolFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e(Quiet());
  const int key = StartPool(e, n);
  engine::Transform& cam = e.scenes().Active().Find("Cam")->transform();
  PoolManager& pool = *PoolManager::Instance();
  // The camera runs on one unit a frame and one copy is laid 50 ahead of it each frame, so copies
  // are shown, overtaken and hidden all the time.
  float z = 0;
  MeasureFrames(state, e, [&] {
    z += 1;
    cam.SetPosition({0, 0, z});
    pool.Reuse(key, {0, 0, z + 50}, engine::Quaternion::Identity());
  });
  state.counters["copies"] = static_cast<double>(pool.Pools().at(key).Count());
}
BENCHMARK(BM_PoolFrame)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// The worst case of the pool's visit: every copy shown, so every one is tested against the camera.
void BM_PoolFrameAllShown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e(Quiet());
  const int key = StartPool(e, n);
  PoolManager& pool = *PoolManager::Instance();
  for (int i = 0; i < n; ++i) pool.Reuse(key, {0, 0, 100.0f + static_cast<float>(i)}, engine::Quaternion::Identity());
  MeasureFrames(state, e, [] {});
}
BENCHMARK(BM_PoolFrameAllShown)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
