// Draw calls and triangles of one frame of each scene in the build list (after a second of play
// with no input), and the time to draw it with Mesa's software renderer at 720 × 1280. The counts
// are stable figures for the phone budget (about 100 draw calls a frame); the time is only a
// relative one, the machine's CPU standing in for a GPU.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/render_bench.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/render/render_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/gl_window.h"
#include "app/lib/component_catalogue.h"
#include "bench/shipped_game.h"

namespace {

using hwbench::AssetsDir;

// The whole catalogue (the render module's types among them).
void RegisterEverything(engine::ComponentRegistry& registry) { RegisterAllComponents(registry); }

void BM_SceneFrame(benchmark::State& state, int buildIndex) {
  engine::EngineOptions options;
  options.echoLog = false;
  options.assetsDir = AssetsDir();
  engine::Engine e(options);
  RegisterEverything(e.registry());
  e.scenes().LoadBuildList(options.assetsDir);
  engine::InputState::Of(e).SetScreenSize(720, 1280);
  e.LoadFirstScene(buildIndex);
  for (int i = 0; i < 60; ++i) e.RunFrame(1.0 / 60.0);
  hwbench::TimeDrawnFrames(state, e.Subsystem<engine::RenderSystem>());
}

// A synthetic level: n boxes in a row of platforms under a sun, a capsule character of 11
// parts, a level text and a progress bar; for the cost per renderer when no scene is at hand.
void BM_SyntheticFrame(benchmark::State& state) {
  engine::EngineOptions options;
  options.echoLog = false;
  engine::Engine e(options);
  RegisterEverything(e.registry());
  engine::InputState::Of(e).SetScreenSize(720, 1280);
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"name", "Cam"}, {"tag", "MainCamera"}, {"position", {-14, 7, 9}},
                     {"rotation", {{"euler", {22, 90, 0}}}}, {"components", {{{"type", "Camera"}}}}});
  objects.push_back({{"name", "Sun"}, {"rotation", {{"euler", {50, 40, 0}}}}, {"components", {{{"type", "Light"}}}}});
  for (int i = 0; i < state.range(0); ++i)
    objects.push_back({{"name", "P" + std::to_string(i)},
                       {"position", {0, -0.5, i * 3}},
                       {"scale", {3, 1, 2}},
                       {"components", {{{"type", "MeshRenderer"}, {"materials", {"#f2c14e"}}}}}});
  for (int i = 0; i < 11; ++i)
    objects.push_back({{"name", "Body" + std::to_string(i)},
                       {"position", {0, 1 + 0.2 * i, 4}},
                       {"scale", {0.3, 0.15, 0.3}},
                       {"components", {{{"type", "MeshRenderer"}, {"mesh", "Capsule"}, {"materials", {"#7b61ff"}}}}}});
  objects.push_back(
      {{"name", "UI"},
       {"components", {{{"type", "Canvas"}}}},
       {"children",
        {{{"name", "Level"},
          {"components", {{{"type", "Text"}, {"text", "LEVEL 3"}, {"size", {600, 90}}, {"anchor", {0.5, 1}},
                           {"anchoredPosition", {0, -110}}}}}},
         {{"name", "Bar"},
          {"components", {{{"type", "Image"}, {"size", {420, 26}}, {"anchor", {0.5, 1}},
                           {"anchoredPosition", {0, -190}}, {"fillAmount", 0.6}}}}}}}});
  e.scenes().LoadJson({{"objects", objects}}, "synthetic.json", -1);
  e.RunFrame(1.0 / 60.0);
  hwbench::TimeDrawnFrames(state, e.Subsystem<engine::RenderSystem>());
}

}  // namespace

int main(int argc, char** argv) {
  auto window = hwbench::OpenBenchWindow("bench_render");
  if (!window) return 1;
  std::vector<std::string> scenes;
  try {
    scenes = hwbench::ShippedScenes();
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "bench_render: no build list: %s\n", ex.what());
  }
  for (size_t i = 0; i < scenes.size(); ++i)
    benchmark::RegisterBenchmark(("BM_SceneFrame/" + std::to_string(i) + ":" + scenes[i]).c_str(), BM_SceneFrame,
                                 static_cast<int>(i))
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SyntheticFrame", BM_SyntheticFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
