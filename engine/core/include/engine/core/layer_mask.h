// A set of layers as a 32-bit mask: layer L belongs to it when bit L is 1.
#pragma once

#include <cstdint>

namespace engine {

struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t v) : value(v) {}
  static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Of(int layer) { return LayerMask(1u << layer); }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
