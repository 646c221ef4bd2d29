// The level solver's speed: a whole search of each level of the build list (BM_Solve/<index>/<jobs>,
// with 1 and 4 jobs), the same search restarting its trials from a forked
// snapshot of the run and from a replay of the solution so far (BM_Restart/<fork 0, replay 1>,
// level 1, one job), and a rating of level 1's shipped solution (BM_Rate). Counters: simulated
// seconds per wall second over all jobs, trials, and the wall seconds of one search.
//
// Each iteration is a whole search or rating, so the figures are wall time on a shared machine:
// run them when it is quiet, and read the simulated seconds per wall second as the steady figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "app/lib/solution_player.h"
#include "app/solver/level_search.h"
#include "app/solver/solution_rating.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"

namespace {

std::string AssetsDir() { return (std::filesystem::path(HW_SOURCE_DIR) / "assets").string(); }

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

int LevelCount() {
  engine::EngineOptions o;
  o.echoLog = false;
  engine::Engine e(o);
  e.scenes().LoadBuildList(AssetsDir());
  return static_cast<int>(e.scenes().BuildList().size()) - 2;  // neither the launch scene nor the finale
}

void Report(benchmark::State& state, const solver::SearchResult& r) {
  if (!r.found) state.SkipWithError(("not solved: " + r.stuck.Text() + r.error).c_str());
  state.counters["sim_s_per_wall_s"] = r.stats.wall > 0 ? r.stats.simulated / r.stats.wall : 0;
  state.counters["trials"] = r.stats.trials;
  state.counters["standings"] = r.stats.standings;
  state.counters["wall_s"] = r.stats.wall;
  state.counters["solution_s"] = r.length;
}

void BM_Solve(benchmark::State& state) {
  solver::SearchOptions o;
  o.level.assetsDir = AssetsDir();
  o.level.buildIndex = static_cast<int>(state.range(0));
  o.jobs = static_cast<int>(state.range(1));
  state.counters["jobs"] = o.jobs;
  solver::SearchResult r;
  for (auto _ : state) r = solver::SolveLevel(o);
  Report(state, r);
}

void SolveArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "jobs"});
  for (int i = 1; i <= LevelCount(); ++i) {
    b->Args({i, 1});
    b->Args({i, 4});
  }
}
BENCHMARK(BM_Solve)->Apply(SolveArgs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Restart(benchmark::State& state) {
  solver::SearchOptions o;
  o.level.assetsDir = AssetsDir();
  o.level.buildIndex = 1;
  o.jobs = 1;
  o.restart = state.range(0) == 0 ? solver::Restart::Fork : solver::Restart::Replay;
  solver::SearchResult r;
  for (auto _ : state) r = solver::SolveLevel(o);
  Report(state, r);
}
BENCHMARK(BM_Restart)->ArgName("replay")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Rate(benchmark::State& state) {
  solver::RatingOptions o;
  o.level.assetsDir = AssetsDir();
  o.level.buildIndex = 1;
  o.jobs = std::min(4, Cores());
  const auto solution = app::LoadSolution(AssetsDir(), "scenes/level1.json");
  solver::Rating r;
  for (auto _ : state) r = solver::RateSolution(o, *solution);
  if (!r.error.empty()) state.SkipWithError(r.error.c_str());
  state.counters["jobs"] = o.jobs;
  state.counters["sim_s_per_wall_s"] = r.wall > 0 ? r.simulated / r.wall : 0;
  state.counters["wall_s"] = r.wall;
}
BENCHMARK(BM_Rate)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
