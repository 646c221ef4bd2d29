// Seeded random numbers: the same seed gives the same sequence in every run.
#pragma once

#include <cstdint>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t NextU64();
  // Uniform in [min, max], both included.
  float Range(float min, float max);
  // Uniform in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);

 private:
  std::uint64_t s_[4];
};

// The running engine's source.
namespace Random {
float Range(float min, float max);
int Range(int min, int maxExclusive);
float Value();  // [0, 1]
}  // namespace Random

}  // namespace engine
