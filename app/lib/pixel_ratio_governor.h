// PixelRatioGovernor: the browser page's default ratio of canvas pixels to CSS pixels, chosen from
// the frame rate the display actually delivers. It starts at the screen's ratio capped at 2 and
// steps down (never up) while the display frames of a measured stretch come slower than a phone
// that keeps up would give them: fill rate is what a phone's GPU runs short of first, and a ratio
// of 3 draws 2.25 times the pixels of 2. A page that asks for a ratio (`dpr=D`) keeps it.
#pragma once

namespace app {

class PixelRatioGovernor {
 public:
  static constexpr double kCap = 2.0;        // the start, for a screen of ratio 2 or more
  static constexpr double kLowest = 1.0;
  static constexpr double kWarmUp = 1.0;     // seconds after a (re)start that are not measured
  static constexpr double kStretch = 2.0;    // seconds a measurement lasts
  static constexpr double kSlowBelow = 50;   // display frames a second that call for fewer pixels

  explicit PixelRatioGovernor(double screenRatio);
  // At each display frame, with a monotonic time in seconds; returns the ratio to draw at.
  double AtDisplayFrame(double nowSeconds);
  // The page was frozen (hidden, sideways): the stretch being measured is not representative.
  void Restart() { started_ = false; }
  double Ratio() const { return ratio_; }

 private:
  double ratio_;
  bool started_ = false;
  double warmUntil_ = 0;
  double last_ = 0;
  double measured_ = 0;  // seconds of display frames counted in this stretch
  long frames_ = 0;
};

}  // namespace app
