// Scene files at scale: unloading a scene of many objects (once quadratic: each root was found by
// a linear search and erased from the front), loading a scene whose objects share one template
// (read and parsed once per load), and one whose objects all refer to one another.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "app/lib/component_catalogue.h"

namespace {

nlohmann::json Flat(int objects) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < objects; ++i) list.push_back({{"name", "O" + std::to_string(i)}, {"components", {{{"type", "Light"}}}}});
  return {{"objects", list}};
}

void BM_UnloadScene(benchmark::State& state) {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  const nlohmann::json big = Flat(static_cast<int>(state.range(0))), empty = Flat(0);
  for (auto _ : state) {
    state.PauseTiming();
    e.scenes().LoadJson(big, "big.json", -1);
    state.ResumeTiming();
    e.scenes().LoadJson(empty, "empty.json", -1);  // the big scene unloads here
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnloadScene)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadSharedTemplate(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / ("hw-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir + "/templates");
  std::ofstream(dir + "/templates/piece.json")
      << R"({"name": "Piece", "components": [{"type": "Light"}], "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})";
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  e.scenes().SetBuildList({}, dir);
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < state.range(0); ++i) list.push_back({{"template", "templates/piece.json"}});
  const nlohmann::json scene = {{"objects", list}};
  for (auto _ : state) e.scenes().LoadJson(scene, "shared.json", -1);
  state.counters["instances"] = static_cast<double>(state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSharedTemplate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every object refers to another by path: references resolve through an index of the roots, and a
// field read forgets earlier readings by owner (both were scans, the square of the object count).
void BM_LoadCrossReferences(benchmark::State& state) {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  const int n = static_cast<int>(state.range(0));
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"name", "O" + std::to_string(i)},
                    {"components", {{{"type", "ShowHide"}, {"target", "/O" + std::to_string(n - 1 - i)}}}}});
  const nlohmann::json scene = {{"objects", list}};
  for (auto _ : state) e.scenes().LoadJson(scene, "refs.json", -1);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadCrossReferences)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
