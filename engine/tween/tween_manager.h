// TweenManager: runs the engine's tweens once per frame (after the routines, before LateUpdate).
#pragma once

namespace engine {

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  // gameDt: this frame's game time; realDt: its real time (tweens marked independent of the
  // time scale use it).
  void Update(double gameDt, double realDt);
};

}  // namespace engine
