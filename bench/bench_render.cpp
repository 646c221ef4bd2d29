// Draw calls and triangles of one frame of each scene in the build list (after a second of play
// with no input), and the time to draw it with Mesa's software renderer at 720 × 1280. The counts
// are stable figures for the phone budget (about 100 draw calls a frame); the time is only a
// relative one, the machine's CPU standing in for a GPU.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/gl_window.h"
#include "game/component_catalogue.h"

namespace {

std::string AssetsDir() {
  if (const char* d = std::getenv("HW_ASSETS_DIR")) return d;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

void BM_SceneFrame(benchmark::State& state, int buildIndex) {
  engine::EngineOptions options;
  options.echoLog = false;
  options.assetsDir = AssetsDir();
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  e.scenes().LoadBuildList(options.assetsDir);
  e.input().SetScreenSize(720, 1280);
  e.LoadFirstScene(buildIndex);
  for (int i = 0; i < 60; ++i) e.RunFrame(1.0 / 60.0);
  engine::RenderSystem& r = e.Subsystem<engine::RenderSystem>();
  for (auto _ : state) {
    r.DrawFrame();
    glFinish();
  }
  const engine::FrameStats s = r.LastFrameStats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["shadow_draw_calls"] = s.shadowDrawCalls;
  state.counters["triangles"] = s.triangles;
  r.ReleaseGpu();
}

}  // namespace

int main(int argc, char** argv) {
  // Always a named driver: SDL would otherwise pick one by itself.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  engine::GLWindowOptions o;
  o.width = 720;
  o.height = 1280;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto window = engine::GLWindow::Create(o, &error);
  if (!window) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> scenes;
  try {
    engine::EngineOptions options;
    options.echoLog = false;
    engine::Engine e(options);
    e.scenes().LoadBuildList(AssetsDir());
    scenes = e.scenes().BuildList();
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "bench_render: no build list: %s\n", ex.what());
  }
  for (size_t i = 0; i < scenes.size(); ++i)
    benchmark::RegisterBenchmark(("BM_SceneFrame/" + std::to_string(i) + ":" + scenes[i]).c_str(), BM_SceneFrame,
                                 static_cast<int>(i))
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
