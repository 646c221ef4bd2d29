/*
 * A seeded generator with range helpers, and free functions that draw from the running engine's
 * instance, so all their callers share one sequence and each draw shifts the later ones.
 */
#include "engine/core/random.h"

#include "engine/core/engine.h"

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Needs k from 1 to 63, as shifting by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
  // SplitMix advances the seed by reference, so the state words differ. The state must not be all
  // zeros, or it would stay so.
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: small, fast, and the same on every platform (std distributions are not).
std::uint64_t RandomSource::NextU64() {
  std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float RandomSource::Range(float min, float max) {
  // 24 random bits over [0, 2^24]: both ends reachable.
  double u = static_cast<double>(NextU64() >> 40) / static_cast<double>((1ull << 24) - 1);
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first, because the span can exceed int. For Range(3, 7) the span is 4, and a draw of
  // 10 gives 3 + 2 = 5.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextU64() % span));
}

namespace Random {
float Range(float min, float max) { return Engine::Current().random().Range(min, max); }
int Range(int min, int maxExclusive) { return Engine::Current().random().Range(min, maxExclusive); }
// Can return exactly 1, unlike generators that stop short of it.
float Value() { return Engine::Current().random().Range(0.0f, 1.0f); }
}  // namespace Random

}  // namespace engine
