// Each shipped level played from its solution, from its load to the load of the next level:
// simulated seconds per wall second headless (no GL), where a frame's time goes (the physics
// step, the components' FixedUpdate pass, which in a level is the puppet's drives and targets,
// and drawing), and the draw calls of its frames at 720 × 1280.
//
// BM_LevelHeadless/<i> runs without a GL context, as `heelwalker --headless` does;
// BM_LevelDrawn/<i> draws every frame with Mesa's software renderer (a relative time only; the
// draw calls are the stable figure).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/solution_player.h"
#include "bench/render_bench.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/gl_window.h"
#include "app/lib/component_catalogue.h"
#include "bench/shipped_game.h"

namespace {

// The stopwatch reads the thread's CPU time: the machine these run on is shared, and the goal is
// one core's worth of simulation. Drawing is the exception: llvmpipe draws on threads of its
// own, so the drawn runs' shares are of wall time.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  [[maybe_unused]] static constexpr bool is_steady = true;  // part of what makes a clock; unread here
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<rep>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};
using Clock = ThreadCpuClock;
using WallClock = std::chrono::steady_clock;

using hwbench::AssetsDir;

template <class D>
double Seconds(D d) {
  return std::chrono::duration<double>(d).count();
}

// Where the time of the frames goes: a stopwatch subsystem whose work sits first and last in the
// phases it times (the components' FixedUpdate pass, the physics step with its contacts, drawing).
struct Split {
  Clock::time_point fixedUpdateStart, physicsStart;
  WallClock::time_point renderStart;
  double physics = 0, fixedUpdate = 0, render = 0;
};

class Stopwatch : public engine::EngineSubsystem {
 public:
  Split* split = nullptr;
  void Schedule(engine::FrameSchedule& s) override {
    using engine::FramePhase;
    constexpr int kFirst = -1000000, kLast = 1000000;
    s.Add(FramePhase::FixedUpdate, "stopwatch", [this](double) { if (split) split->fixedUpdateStart = Clock::now(); }, kFirst);
    s.Add(FramePhase::FixedUpdate, "stopwatch", [this](double) { if (split) split->fixedUpdate += Seconds(Clock::now() - split->fixedUpdateStart); }, kLast);
    s.Add(FramePhase::PhysicsStep, "stopwatch", [this](double) { if (split) split->physicsStart = Clock::now(); }, kFirst);
    // The step and its contacts' hooks (the relays) together, as the physics share.
    s.Add(
        FramePhase::Contacts, "stopwatch",
        [this](double) {
          if (split) split->physics += Seconds(Clock::now() - split->physicsStart);
        },
        kLast);
    s.Add(FramePhase::Render, "stopwatch", [this](double) { if (split) split->renderStart = WallClock::now(); }, kFirst);
    s.Add(FramePhase::Render, "stopwatch", [this](double) {
      if (!split) return;
      glFinish();  // the frame's drawing is done when llvmpipe's threads are
      split->render += Seconds(WallClock::now() - split->renderStart);
    }, kLast);
  }
};

struct LevelRun {
  double simulated = 0, cpu = 0, wall = 0;
  Split split;
  long frames = 0;
  long drawCalls = 0;
  int maxDrawCalls = 0;
  double maxDrawCallsAt = 0;  // simulated seconds at the first frame of the most calls
  int maxDrawCallsViews = 0;  // portal views drawn in that frame
  bool finished = false;
};

LevelRun PlayLevel(int buildIndex, const app::TimelineEvents& solution, bool draw) {
  engine::EngineOptions options;
  options.echoLog = false;
  options.assetsDir = AssetsDir();
  engine::Engine e(options);
  RegisterAllComponents(e.registry());
  e.scenes().LoadBuildList(options.assetsDir);
  engine::InputState::Of(e).SetScreenSize(720, 1280);
  LevelRun run;
  e.Subsystem<Stopwatch>().split = &run.split;
  engine::RenderSystem* render = draw ? &e.Subsystem<engine::RenderSystem>() : nullptr;
  app::SolutionPlayer player;
  player.SetSolution(buildIndex, solution);
  e.LoadFirstScene(buildIndex);
  const double dt = 1.0 / 60.0;
  const auto start = Clock::now();
  const auto wallStart = WallClock::now();
  // Drawn runs stop after the level's first 12 s: software drawing is slow, and the draw calls
  // of the opening are those of the rest of the level (a few platforms, the character, the HUD).
  const long maxFrames = draw ? 60 * 12 : 60 * 120;
  const bool lastScene = buildIndex + 1 == e.scenes().SceneCount();
  const std::string refused = "cannot load scene " + std::to_string(buildIndex + 1) + ":";
  for (long i = 0; i < maxFrames; ++i) {
    player.BeforeFrame(e, e.clock().realtimeSinceStartup + dt);
    e.RunFrame(dt);
    ++run.frames;
    if (render) {
      glFinish();
      const int calls = render->LastFrameStats().drawCalls;
      run.drawCalls += calls;
      if (calls > run.maxDrawCalls) {
        run.maxDrawCalls = calls;
        run.maxDrawCallsAt = static_cast<double>(run.frames) * dt;
        run.maxDrawCallsViews = render->LastFrameStats().remoteViews;
      }
    }
    if (!e.frameRecord().loads.empty()) {
      run.finished = e.frameRecord().loads.back() == buildIndex + 1;
      break;
    }
    if (lastScene) {  // nothing after it in this build list: the refused load is the finish
      bool done = false;
      for (const auto& line : e.frameRecord().log) done = done || line.find(refused) != std::string::npos;
      if (done) {
        run.finished = true;
        break;
      }
    }
  }
  run.cpu = Seconds(Clock::now() - start);
  run.wall = Seconds(WallClock::now() - wallStart);
  run.simulated = static_cast<double>(run.frames) * dt;
  if (render) render->ReleaseGpu();
  return run;
}

void Report(benchmark::State& state, const LevelRun& run) {
  state.counters["finished"] = run.finished ? 1 : 0;
  state.counters["simulated_s"] = run.simulated;
  if (run.drawCalls == 0) {
    state.counters["sim_s_per_cpu_s"] = run.simulated / run.cpu;
    state.counters["physics_share"] = run.split.physics / run.cpu;
    state.counters["fixedupdate_share"] = run.split.fixedUpdate / run.cpu;
  } else {
    state.counters["render_share_of_wall"] = run.split.render / run.wall;
    state.counters["draw_calls_mean"] = static_cast<double>(run.drawCalls) / static_cast<double>(run.frames);
    state.counters["draw_calls_max"] = run.maxDrawCalls;
    state.counters["draw_calls_max_at_s"] = run.maxDrawCallsAt;
    state.counters["draw_calls_max_views"] = run.maxDrawCallsViews;
  }
}

void BM_Level(benchmark::State& state, int buildIndex, app::TimelineEvents solution, bool draw) {
  LevelRun last;
  for (auto _ : state) {
    last = PlayLevel(buildIndex, solution, draw);
    state.SetIterationTime(draw ? last.wall : last.cpu);
  }
  Report(state, last);
}

}  // namespace

int main(int argc, char** argv) {
  auto window = hwbench::OpenBenchWindow("bench_levels");
  if (!window) std::fprintf(stderr, "bench_levels: no GL context: drawn runs skipped\n");
  const std::vector<std::string> scenes = hwbench::ShippedScenes();
  for (size_t i = 0; i < scenes.size(); ++i) {
    auto solution = app::LoadSolution(AssetsDir(), scenes[i]);
    if (!solution) continue;
    const std::string name = std::to_string(i) + ":" + scenes[i];
    benchmark::RegisterBenchmark(("BM_LevelHeadless/" + name).c_str(), BM_Level, static_cast<int>(i), *solution, false)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    if (window)
      benchmark::RegisterBenchmark(("BM_LevelDrawn/" + name).c_str(), BM_Level, static_cast<int>(i), *solution, true)
          ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
