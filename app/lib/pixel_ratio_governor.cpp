#include "app/lib/pixel_ratio_governor.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// A gap this long is a stall (a level loading, a collection), not the fill rate: left out.
constexpr double kStall = 0.1;
}  // namespace

PixelRatioGovernor::PixelRatioGovernor(double screenRatio)
    : ratio_(std::clamp(screenRatio > 0 ? screenRatio : 1.0, kLowest, kCap)) {}

double PixelRatioGovernor::AtDisplayFrame(double now) {
  if (ratio_ <= kLowest) return ratio_;
  if (!started_) {
    started_ = true;
    warmUntil_ = now + kWarmUp;
    last_ = now;
    measured_ = 0;
    frames_ = 0;
    return ratio_;
  }
  const double gap = now - last_;
  last_ = now;
  if (now < warmUntil_ || gap <= 0 || gap > kStall) return ratio_;
  measured_ += gap;
  ++frames_;
  if (measured_ < kStretch) return ratio_;
  const double rate = static_cast<double>(frames_) / measured_;
  if (rate < kSlowBelow) {
    // The pixels drawn go with the square of the ratio: aim at the rate that keeps up, in
    // quarter steps, a quarter at least.
    const double wanted = std::floor(ratio_ * std::sqrt(rate / 60.0) * 4) / 4;
    ratio_ = std::max(kLowest, std::min(ratio_ - 0.25, wanted));
  }
  started_ = false;  // the next stretch starts after a warm-up, at the new size if it changed
  return ratio_;
}

}  // namespace app
