// CollisionMatrix: which pairs of the 32 layers collide (all of them unless told otherwise).
// Symmetric: ignoring (a, b) also ignores (b, a).
#pragma once

#include <cstdint>

namespace engine {

class CollisionMatrix {
 public:
  CollisionMatrix() { Reset(); }
  void Reset() {
    for (auto& row : rows_) row = 0xFFFFFFFFu;
  }
  // Layers outside 0..31 are ignored.
  void Ignore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
      rows_[a] &= ~(1u << b);
      rows_[b] &= ~(1u << a);
    } else {
      rows_[a] |= 1u << b;
      rows_[b] |= 1u << a;
    }
  }
  bool Collides(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (rows_[a] >> b) & 1u;
  }
  // The layers that layer a collides with, as a bit set.
  std::uint32_t Row(int a) const { return a >= 0 && a < 32 ? rows_[a] : 0u; }
  bool operator==(const CollisionMatrix&) const = default;

 private:
  std::uint32_t rows_[32];
};

}  // namespace engine
