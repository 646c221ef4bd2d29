// Per-frame cost of the tween update with many running tweens, and the heap allocations of a
// steady frame (none are expected while no tween starts or ends).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_counter.h"
#include "engine/tween/tween_manager.h"

namespace {

void BM_TweenUpdate(benchmark::State& state) {
  engine::TweenManager m;
  std::vector<float> values(static_cast<size_t>(state.range(0)), 0.0f);
  for (float& v : values)
    m.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1e9f).SetUpdate(&v - values.data() < 2);
  m.Update(1.0 / 60, 1.0 / 60);
  long long before = hwbench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    m.Update(1.0 / 60, 1.0 / 60);
    ++frames;
  }
  benchmark::DoNotOptimize(values.data());
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(hwbench::AllocationCount() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Start and finish: each frame starts as many tweens as end, so the list churns.
void BM_TweenChurn(benchmark::State& state) {
  engine::TweenManager m;
  float sink = 0;
  const int perFrame = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) m.To<float>([&sink] { return sink; }, [&sink](float x) { sink = x; }, 1.0f, 0.05f);
    m.Update(1.0 / 60, 1.0 / 60);
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_TweenChurn)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
