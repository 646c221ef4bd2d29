// Unloading a scene of N boxes (Rigidbody + BoxCollider each, on a static floor), by loading an
// empty scene in its place: the objects' destruction, their bodies and colliders leaving the
// physics service and Bullet, and the world going. Two ways:
//   Fresh/N    the boxes made and stepped once, apart from one another (no pairs between them);
//   Settled/N  the boxes stacked four high as in bench_physics and stepped 100 times, so that
//              Bullet holds thousands of overlapping pairs and manifolds when the scene goes.
// Timed by the thread's CPU time (the machine is shared), setup aside; the summary prints each
// size's median of the rounds, its time per box, and the growth from the smallest size: linear
// unloading grows as the box count does.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/thread_cpu_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr int kRounds = 3;

std::map<std::string, std::vector<double>>& Times() {
  static std::map<std::string, std::vector<double>> t;  // seconds per run, by "kind/N"
  return t;
}

std::unique_ptr<engine::Engine> MakeScene(int n, bool settled) {
  engine::EngineOptions options;
  options.echoLog = false;
  auto e = std::make_unique<engine::Engine>(options);
  RegisterPhysicsComponents(e->registry());
  e->scenes().LoadJson(nlohmann::json::parse(R"({"objects": []})"), "boxes.json", -1);
  engine::GameObject& floor = engine::GameObject::Create("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
  const int k = static_cast<int>(std::ceil(std::sqrt(settled ? n / 4.0 : n)));
  const float spacing = settled ? 1.0f : 3.0f;
  for (int i = 0; i < n; ++i) {
    const int layer = i / (k * k), cell = i % (k * k);
    engine::GameObject& o = engine::GameObject::Create("Box");
    o.transform().SetPosition({spacing * static_cast<float>(cell % k - k / 2), 0.25f + static_cast<float>(layer) * 0.6f,
                               spacing * static_cast<float>(cell / k - k / 2)});
    o.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    o.AddComponent<engine::Rigidbody>();
  }
  for (int s = 0; s < (settled ? 100 : 1); ++s) e->RunFrame(0.01);
  return e;
}

void BM_Unload(benchmark::State& state, bool settled) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto e = MakeScene(n, settled);
    state.ResumeTiming();
    const double t0 = ThreadCpuSeconds();
    e->scenes().LoadJson(nlohmann::json::parse(R"({"objects": []})"), "empty.json", -1);
    Times()[std::string(settled ? "Settled/" : "Fresh/") + std::to_string(n)].push_back(ThreadCpuSeconds() - t0);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}
void BM_Fresh(benchmark::State& state) { BM_Unload(state, false); }
void BM_Settled(benchmark::State& state) { BM_Unload(state, true); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int> sizes = {5000, 10000, 20000};
  int rounds = kRounds;
  if (const char* r = std::getenv("HW_BENCH_ROUNDS")) rounds = std::max(1, std::atoi(r));
  for (int r = 0; r < rounds; ++r)
    for (int n : sizes) {
      benchmark::RegisterBenchmark("Fresh", BM_Fresh)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("Settled", BM_Settled)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-8s %8s %12s %14s %10s\n", "kind", "boxes", "unload s", "us per box", "growth");
  for (const char* kind : {"Fresh/", "Settled/"}) {
    double first = 0;
    for (int n : sizes) {
      const auto& t = Times()[kind + std::to_string(n)];
      if (t.empty()) continue;
      const double m = Median(t);
      if (n == sizes.front()) first = m;
      std::printf("%-8s %8d %12.4f %14.2f %9.2fx\n", kind, n, m, 1e6 * m / n, first > 0 ? m / first : 0);
    }
  }
  return 0;
}
