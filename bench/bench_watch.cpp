// --watch: what sampling a fixed watch list costs each frame, and the heap allocations it makes
// once the first frame has grown its buffer (none are expected). The frame itself is not timed.
#include <benchmark/benchmark.h>

#include "app/lib/watch_list.h"
#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"

namespace {

void BM_SampleWatchList(benchmark::State& state) {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  // A scene with many objects, so that paths are found the way a real level's are.
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < 200; ++i)
    objects.push_back({{"name", "Filler" + std::to_string(i)}, {"children", {{{"name", "Child"}}}}});
  objects.push_back(nlohmann::json::parse(R"({"name": "Player", "position": [1, 2, 3], "children": [
      {"name": "Body", "components": [{"type": "Rigidbody", "mass": 3}, {"type": "BoxCollider", "size": [1, 2, 1]}]}]})"));
  objects.push_back(nlohmann::json::parse(R"({"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [{"type": "Text", "text": "LEVEL 7", "color": "#ffcc00"}]}]})"));
  e.scenes().LoadJson({{"objects", objects}}, "bench.json", -1);
  e.RunFrame(1.0 / 60.0);

  const std::vector<std::string> specs = {"Player",
                                          "Player/Body",
                                          "Player/Body:Rigidbody.mass",
                                          "Player/Body:BoxCollider.size",
                                          "HUD/Title:Text.text",
                                          "HUD/Title:Text.color",
                                          "Missing/Object"};
  app::WatchList watches(specs, e.registry());
  watches.Sample(e);  // the first frame grows the buffer
  const long long before = hwbench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    watches.Sample(e);
    benchmark::DoNotOptimize(watches.Json().data());
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(hwbench::AllocationCount() - before) / static_cast<double>(frames));
  state.counters["watches"] = static_cast<double>(specs.size());
  state.counters["bytes/frame"] = static_cast<double>(watches.Json().size());
}
BENCHMARK(BM_SampleWatchList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
