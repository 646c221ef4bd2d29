// The frame clock: time scale, fixed physics step, game and real frame times, frame count and the
// frame-rate target. The engine owns one; Time (time.h) reads it.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
  double timeScale = 1.0;
  double fixedDeltaTime = 0.01;    // game seconds per physics step; 0 allowed while the scale is 0
  double deltaTime = 0;            // game-time length of the current frame
  double unscaledDeltaTime = 0;    // real-time length of the current frame
  double time = 0;                 // game time since launch
  double fixedTime = 0;            // game time at the last physics step
  double realtimeSinceStartup = 0; // real time since launch
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;        // -1: as fast as the display allows
  bool inFixedStep = false;        // deltaTime reads as the fixed step inside FixedUpdate
  double accumulator = 0;          // game time not yet consumed by physics steps
  int maxStepsPerFrame = 8;        // a slow frame cannot spiral
};

}  // namespace engine
