// What the view through portals costs a frame: the same synthetic level (a row of platforms, a
// ragdoll-sized set of capsules, the sun) drawn at 720 × 1280 with no portal, with one pair whose
// entry is in view, and with two. Each opening in view draws the scene once more from the far
// side (its shadow map included) into a texture of the frame's size. Draw calls are the phone
// budget's figure; the time, with Mesa's software renderer, is only a relative one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/render_bench.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/render/register_components.h"
#include "engine/render/render_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/gl_window.h"
#include "app/lib/component_catalogue.h"

namespace {

nlohmann::json Portal(const std::string& name, const std::string& partner, nlohmann::json position, double yaw) {
  return {{"template", "templates/portal.json"},
          {"name", name},
          {"position", position},
          {"rotation", {0, yaw, 0}},
          {"set", {{{"type", "Portal"}, {"field", "partner"}, {"value", "/" + partner}}}}};
}

void BM_PortalFrame(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  engine::EngineOptions options;
  options.echoLog = false;
  options.assetsDir = std::string(HW_SOURCE_DIR) + "/assets";
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  e.scenes().LoadBuildList(options.assetsDir);  // templates are found beside the build list
  engine::InputState::Of(e).SetScreenSize(720, 1280);
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"name", "Cam"}, {"tag", "MainCamera"}, {"position", {0, 4, -9}},
                     {"rotation", {{"euler", {12, 0, 0}}}}, {"components", {{{"type", "Camera"}}}}});
  objects.push_back({{"name", "Sun"}, {"rotation", {{"euler", {50, 40, 0}}}}, {"components", {{{"type", "Light"}}}}});
  for (int i = 0; i < 40; ++i)
    objects.push_back({{"name", "P" + std::to_string(i)},
                       {"position", {(i % 2) * 4 - 2, -0.5, i * 3}},
                       {"scale", {3, 1, 2}},
                       {"components", {{{"type", "MeshRenderer"}, {"materials", {"#f2c14e"}}}}}});
  for (int i = 0; i < 13; ++i)
    objects.push_back({{"name", "Body" + std::to_string(i)},
                       {"position", {0, 1 + 0.2 * i, 0}},
                       {"scale", {0.3, 0.15, 0.3}},
                       {"components", {{{"type", "MeshRenderer"}, {"mesh", "Capsule"}, {"materials", {"#7b61ff"}}}}}});
  for (int p = 0; p < pairs; ++p) {
    const double x = pairs == 1 ? 0 : (p == 0 ? -2.2 : 2.2);
    objects.push_back(Portal("In" + std::to_string(p), "Out" + std::to_string(p), {x, 2.5, 4}, 0));
    objects.push_back(Portal("Out" + std::to_string(p), "In" + std::to_string(p), {x + 30, 2.5, 60}, 180));
  }
  e.scenes().LoadJson({{"objects", objects}}, "portal-bench.json", -1);
  e.RunFrame(1.0 / 60.0);
  const engine::FrameStats s = hwbench::TimeDrawnFrames(state, e.Subsystem<engine::RenderSystem>());
  state.counters["portal_views"] = s.remoteViews;
}

}  // namespace

int main(int argc, char** argv) {
  auto window = hwbench::OpenBenchWindow("bench_portal");
  if (!window) return 1;
  benchmark::RegisterBenchmark("BM_PortalFrame", BM_PortalFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
