// Heap allocations of a frame, in every scene of the build list: each scene is loaded as the
// headless game loads it, played with its solution where it ships one (else with no input), or
// left alone with no input (the character standing, the level's moving parts moving), for
// kSeconds, and the C allocator's calls are counted frame by frame (bench/allocation_counter.h:
// malloc, calloc, realloc and the aligned ones, whoever calls them). A steady frame is one at least
// kSettleFrames after the last scene load (a death's reload included), since a load builds a scene.
// Each scene runs twice: without a trace, and with one written to a file as --trace writes it
// (the writer keeps its line's buffer). Played runs also count the frames in which the heels let
// go (a jump: the body set free, the feet's reattachment delayed), apart, the first of the run
// too: what a release needs (its routines' frames, its sounds) is made while the scene loads.
//
//   bench_frame_allocations              Google Benchmark counters per scene and way, played
//                                        (BM_Played...) and left alone (BM_LeftAlone...)
//   bench_frame_allocations --check [i]  each scene (or scene i only) left alone, with and without
//                                        a trace, and played with its solution; exit status 1 if
//                                        any steady frame left alone allocated, or any release of
//                                        the heels, the first included (the guard `make test` runs)
// HW_ALLOC_BACKTRACE=1 prints the call stack of each allocation in a steady frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/app_options.h"
#include "app/lib/game_setup.h"
#include "app/lib/solution_player.h"
#include "app/lib/temporary_folder.h"
#include "app/lib/trace_writer.h"
#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "ozk_utils/bool_condition.h"
#include "ozk_vantrel/ragdoll/sticky_shoes.h"
#include "bench/shipped_game.h"

namespace {

constexpr double kSeconds = 20;
constexpr double kDt = 1.0 / 60;
constexpr long kSettleFrames = 60;

using hwbench::AssetsDir;

struct Count {
  long steadyFrames = 0;
  long allocatingFrames = 0;
  long long allocations = 0;
  long long mostInAFrame = 0;
  long firstAllocatingFrame = -1;
  long loads = 0;
  long releases = 0;                 // steady frames in which the heels let go
  long long releaseAllocations = 0;  // made in those frames, the first release included
  long long firstReleaseAllocations = 0;
  long allocatingReleases = 0;
};

// Whether the player's heels hold on now; false when the scene has no player.
bool HeelsAttached(engine::Engine& e) {
  engine::Scene* scene = e.scenes().ActivePtr();
  engine::GameObject* shoes = scene ? scene->Find("Player/Shoes") : nullptr;
  auto* sticky = shoes ? shoes->GetComponent<Ozk::Vantrel::Ragdoll::StickyShoes>() : nullptr;
  const Ozk::Utils::BoolCondition* held = sticky ? sticky->isAttachedBool.Get() : nullptr;
  return held && held->value;
}

Count Play(int buildIndex, bool traced, bool played) {
  app::TemporaryFolder data("heelwalker-bench");
  app::AppOptions options;
  options.assetsDir = AssetsDir();
  options.dataDir = data.Path();
  options.seed = 7;
  auto engine = app::CreateGameEngine(options);
  engine::Engine& e = *engine;
  app::SolutionPlayer player = played ? app::SolutionPlayer::ForBuildList(e) : app::SolutionPlayer();
  std::unique_ptr<app::TraceWriter> trace;
  if (traced) trace = std::make_unique<app::TraceWriter>(data.Path() + "/trace.jsonl");
  e.LoadFirstScene(buildIndex);
  if (trace) trace->WriteFrame(e);
  Count count;
  long sinceLoad = 0;
  const long frames = static_cast<long>(kSeconds / kDt);
  for (long i = 0; i < frames; ++i) {
    const bool steady = sinceLoad >= kSettleFrames;
    std::optional<hwbench::AllocationBacktraces> backtraces;
    if (steady) backtraces.emplace();
    const bool attached = HeelsAttached(e);
    const long long before = hwbench::AllocationCount();
    player.BeforeFrame(e, e.clock().realtimeSinceStartup + kDt);
    e.RunFrame(kDt);
    if (trace) trace->WriteFrame(e);
    const long long made = hwbench::AllocationCount() - before;
    backtraces.reset();
    ++sinceLoad;
    if (!e.frameRecord().loads.empty()) {
      sinceLoad = 0;
      ++count.loads;
      continue;  // the load happened in this frame
    }
    if (!steady) continue;
    if (attached && !HeelsAttached(e)) {
      if (count.releases == 0) count.firstReleaseAllocations = made;
      count.releaseAllocations += made;
      if (made > 0) ++count.allocatingReleases;
      ++count.releases;
    }
    ++count.steadyFrames;
    count.allocations += made;
    if (made > 0) {
      ++count.allocatingFrames;
      if (count.firstAllocatingFrame < 0) count.firstAllocatingFrame = i;
    }
    count.mostInAFrame = std::max(count.mostInAFrame, made);
  }
  if (trace) trace->Finish();
  return count;
}

void BM_Frames(benchmark::State& state, int buildIndex, bool traced, bool played) {
  Count c;
  for (auto _ : state) c = Play(buildIndex, traced, played);
  state.counters["steady_frames"] = static_cast<double>(c.steadyFrames);
  state.counters["allocations_per_frame"] =
      c.steadyFrames ? static_cast<double>(c.allocations) / static_cast<double>(c.steadyFrames) : 0;
  state.counters["frames_allocating"] = static_cast<double>(c.allocatingFrames);
  state.counters["most_in_a_frame"] = static_cast<double>(c.mostInAFrame);
  state.counters["loads"] = static_cast<double>(c.loads);
  if (played) {
    state.counters["releases"] = static_cast<double>(c.releases);
    state.counters["allocations_in_releases"] = static_cast<double>(c.releaseAllocations);
    state.counters["allocations_in_first_release"] = static_cast<double>(c.firstReleaseAllocations);
  }
}

int Check(const std::vector<std::string>& scenes, int only) {
  int failed = 0;
  std::printf("%-28s %-8s %8s %10s %12s %8s %6s\n", "scene", "trace", "steady", "allocating", "allocations", "most", "first");
  for (size_t i = 0; i < scenes.size(); ++i)
    for (bool traced : {false, true}) {
      if (only >= 0 && static_cast<int>(i) != only) continue;
      const Count c = Play(static_cast<int>(i), traced, false);
      std::printf("%-28s %-8s %8ld %10ld %12lld %8lld %6ld\n", (std::to_string(i) + ":" + scenes[i]).c_str(),
                  traced ? "written" : "none", c.steadyFrames, c.allocatingFrames, c.allocations, c.mostInAFrame,
                  c.firstAllocatingFrame);
      if (c.allocations > 0 || c.steadyFrames == 0) ++failed;
    }
  std::printf("\n%-28s %8s %10s %12s %6s\n", "played scene", "releases", "allocating", "allocations", "first");
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (only >= 0 && static_cast<int>(i) != only) continue;
    if (!app::LoadSolution(AssetsDir(), scenes[i])) continue;
    const Count c = Play(static_cast<int>(i), false, true);
    std::printf("%-28s %8ld %10ld %12lld %6lld\n", (std::to_string(i) + ":" + scenes[i]).c_str(), c.releases,
                c.allocatingReleases, c.releaseAllocations, c.firstReleaseAllocations);
    if (c.releaseAllocations > 0) ++failed;
  }
  if (failed)
    std::printf(
        "%d runs allocated in a steady frame left alone or in a release of the heels (or had no steady frame)\n",
        failed);
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> scenes = hwbench::ShippedScenes();
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--check") == 0) return Check(scenes, i + 1 < argc ? std::atoi(argv[i + 1]) : -1);
  for (bool played : {true, false})
    for (size_t i = 0; i < scenes.size(); ++i)
      for (bool traced : {false, true}) {
        const std::string name = std::string(played ? "BM_Played" : "BM_LeftAlone") + (traced ? "Traced/" : "/") +
                                 std::to_string(i) + ":" + scenes[i];
        benchmark::RegisterBenchmark(name.c_str(), BM_Frames, static_cast<int>(i), traced, played)
            ->Iterations(1)->Unit(benchmark::kMillisecond);
      }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
