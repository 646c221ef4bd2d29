// Ease: the curves a tween can follow, as a map from elapsed fraction (0..1) to progress.
// OutQuad is the default: it starts fast and settles, which suits most UI and speed changes.
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine };

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress for fraction t; t is clamped to [0, 1], and every curve maps 0 to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
