/*
 * Computes each curve in closed form from a fraction that is clamped first, so time past the end
 * stays at 1.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The halves meet at t = 0.5: 2 * 0.25 and 1 - 2 * 0.25 both give 0.5, so progress doesn't
    // jump.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: { float u = 1 - t; return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u; }
    case Ease::InSine: return 1 - std::cos(t * Mathf::kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * Mathf::kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(t * Mathf::kPi));
  }
  return t;
}

}  // namespace engine
