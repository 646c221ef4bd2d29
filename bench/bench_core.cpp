// Per-frame cost of the engine core: objects with three components whose hooks do nothing, and
// the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/scene/component_registry.h"
#include "app/lib/component_catalogue.h"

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
  long long before = hwbench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    e.RunFrame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(hwbench::AllocationCount() - before) / static_cast<double>(frames));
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

// Scene graph: world poses read and written through parent chains. A deep chain (one object under
// the other, as a skeleton's bones) and a wide tree (one parent, many children, as a level's
// platforms under their group), each read-heavy (nothing moves between reads) and write-heavy (the
// top moves before every read).
namespace {

struct Graph {
  engine::Engine engine{Quiet()};
  std::vector<engine::Transform*> nodes;  // [0] is the root
  static engine::EngineOptions Quiet() {
    engine::EngineOptions o;
    o.echoLog = false;
    return o;
  }
  // Every node a little turned, scaled and offset, so composing costs what it does in a level.
  void Pose(engine::Transform& t, int i) {
    t.SetLocalPosition({0.5f, 1.0f + 0.01f * static_cast<float>(i % 7), 0.25f});
    t.SetLocalRotation(engine::Quaternion::Euler({3.0f, 5.0f + static_cast<float>(i % 5), 1.0f}));
    t.SetLocalScale({1.01f, 0.99f, 1.0f});
  }
  void Chain(int depth) {
    for (int i = 0; i < depth; ++i) {
      engine::Transform& t = engine::GameObject::Create("N" + std::to_string(i)).transform();
      Pose(t, i);
      if (!nodes.empty()) t.SetParent(nodes.back(), false);
      nodes.push_back(&t);
    }
  }
  void Wide(int width) {
    nodes.push_back(&engine::GameObject::Create("Root").transform());
    Pose(*nodes[0], 0);
    for (int i = 0; i < width; ++i) {
      engine::Transform& t = engine::GameObject::Create("C" + std::to_string(i)).transform();
      Pose(t, i + 1);
      t.SetParent(nodes[0], false);
      nodes.push_back(&t);
    }
  }
};

void BM_ChainRead(benchmark::State& state) {
  Graph g;
  g.Chain(static_cast<int>(state.range(0)));
  engine::Transform& leaf = *g.nodes.back();
  for (auto _ : state) {
    benchmark::DoNotOptimize(leaf.Position());
    benchmark::DoNotOptimize(leaf.Rotation());
  }
}
BENCHMARK(BM_ChainRead)->Arg(10)->Arg(100);

void BM_ChainWrite(benchmark::State& state) {
  Graph g;
  g.Chain(static_cast<int>(state.range(0)));
  engine::Transform& root = *g.nodes.front();
  engine::Transform& leaf = *g.nodes.back();
  float x = 0;
  for (auto _ : state) {
    root.SetLocalPosition({x += 0.001f, 0, 0});
    benchmark::DoNotOptimize(leaf.Position());
    benchmark::DoNotOptimize(leaf.Rotation());
  }
}
BENCHMARK(BM_ChainWrite)->Arg(10)->Arg(100);

// Every node's world pose once, as a renderer or the physics read-back visits a whole skeleton.
void BM_ChainReadAll(benchmark::State& state) {
  Graph g;
  g.Chain(static_cast<int>(state.range(0)));
  engine::Transform& root = *g.nodes.front();
  const bool write = state.range(1) != 0;
  float x = 0;
  for (auto _ : state) {
    if (write) root.SetLocalPosition({x += 0.001f, 0, 0});
    for (engine::Transform* t : g.nodes) benchmark::DoNotOptimize(t->Position());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(g.nodes.size()));
}
BENCHMARK(BM_ChainReadAll)->ArgsProduct({{10, 100}, {0, 1}})->ArgNames({"depth", "write"});

void BM_WideReadAll(benchmark::State& state) {
  Graph g;
  g.Wide(static_cast<int>(state.range(0)));
  engine::Transform& root = *g.nodes.front();
  const bool write = state.range(1) != 0;
  float x = 0;
  for (auto _ : state) {
    if (write) root.SetLocalPosition({x += 0.001f, 0, 0});
    for (engine::Transform* t : g.nodes) {
      benchmark::DoNotOptimize(t->Position());
      benchmark::DoNotOptimize(t->Rotation());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(g.nodes.size()));
}
BENCHMARK(BM_WideReadAll)->ArgsProduct({{1000}, {0, 1}})->ArgNames({"width", "write"});

// Each child set in world space and read back, as physics writes bodies back under a moved group.
void BM_WideSetWorld(benchmark::State& state) {
  Graph g;
  g.Wide(static_cast<int>(state.range(0)));
  float x = 0;
  for (auto _ : state) {
    x += 0.001f;
    for (size_t i = 1; i < g.nodes.size(); ++i) {
      g.nodes[i]->SetPositionAndRotation({x, 1, 0}, engine::Quaternion::Identity());
      benchmark::DoNotOptimize(g.nodes[i]->Position());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(g.nodes.size() - 1));
}
BENCHMARK(BM_WideSetWorld)->Arg(1000);

}  // namespace

// Destruction mid-game: every frame one object of a scene goes and another is made, so the scene
// keeps its size; the cost should not grow with the scene. Variants: roots of the scene, children
// of one parent, and objects whose component runs a routine among many others' routines.
namespace {

struct Idle : engine::Component {
  engine::Routine Wait() {
    for (;;) co_await engine::WaitForSeconds(1e9);
  }
};

void BM_DestroyOneAFrame(benchmark::State& state) {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  const int n = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));  // 0 roots, 1 children of one parent, 2 with routines
  engine::Transform* parent = kind == 1 ? &engine::GameObject::Create("Parent").transform() : nullptr;
  std::vector<engine::GameObject*> objects;
  auto make = [&](int i) {
    engine::GameObject& o = engine::GameObject::Create("O" + std::to_string(i));
    if (parent) o.transform().SetParent(parent, false);
    if (kind == 2) {
      Idle& c = o.AddComponent<Idle>();
      c.StartCoroutine(c.Wait());
    }
    objects.push_back(&o);
  };
  for (int i = 0; i < n; ++i) make(i);
  e.RunFrame(1.0 / 60.0);
  size_t next = 0;
  int made = n;
  for (auto _ : state) {
    engine::Destroy(objects[next]);
    make(made++);
    objects[next] = objects.back();
    objects.pop_back();
    next = (next + 7) % objects.size();
    e.RunFrame(1.0 / 60.0);
  }
  state.counters["routines"] = static_cast<double>(e.routines().Count());
}
BENCHMARK(BM_DestroyOneAFrame)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2}})
    ->ArgNames({"objects", "kind"})
    ->Unit(benchmark::kMicrosecond);

// Stopping the routines of a component that runs none (every component of a destroyed or
// deactivated object is asked) while many others' routines wait.
void BM_StopAllAmongMany(benchmark::State& state) {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  for (int i = 0; i < state.range(0); ++i) {
    Idle& c = engine::GameObject::Create("O" + std::to_string(i)).AddComponent<Idle>();
    c.StartCoroutine(c.Wait());
  }
  Idle& quiet = engine::GameObject::Create("Quiet").AddComponent<Idle>();
  for (auto _ : state) e.routines().StopAll(quiet);
  state.counters["routines"] = static_cast<double>(e.routines().Count());
}
BENCHMARK(BM_StopAllAmongMany)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
