// Scene files at scale: unloading a scene of many objects (once quadratic: each root was found by
// a linear search and erased from the front), loading a scene whose objects share one template
// (read and parsed once per load), and one whose objects all refer to one another; and each
// shipped scene loaded as the headless game loads it, as the first load of a fresh engine (what
// the scene's sources and bursts make ready for play, their clips read, is part of it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/lib/app_options.h"
#include "app/lib/component_catalogue.h"
#include "app/lib/game_setup.h"
#include "app/lib/temporary_folder.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "bench/shipped_game.h"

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

using hwbench::AssetsDir;

void BM_LoadShippedScene(benchmark::State& state, int buildIndex) {
  app::TemporaryFolder data("heelwalker-bench");
  app::AppOptions options;
  options.assetsDir = AssetsDir();
  options.dataDir = data.Path();
  for (auto _ : state) {
    state.PauseTiming();
    auto e = app::CreateGameEngine(options);
    state.ResumeTiming();
    e->LoadFirstScene(buildIndex);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> scenes = hwbench::ShippedScenes();
  for (size_t i = 0; i < scenes.size(); ++i)
    benchmark::RegisterBenchmark(("BM_LoadShippedScene/" + std::to_string(i) + ":" + scenes[i]).c_str(),
                                 BM_LoadShippedScene, static_cast<int>(i))
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
