// Time: the running engine's clock, as the components read and set it.
#pragma once

#include <cstdint>

namespace engine::Time {

float DeltaTime();          // game seconds of this frame (the fixed step inside FixedUpdate)
float UnscaledDeltaTime();  // real seconds of this frame
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float TimeScale();
void SetTimeScale(float scale);
float GameTime();               // game seconds since launch
float RealtimeSinceStartup();   // real seconds since launch
std::int64_t FrameCount();
int TargetFrameRate();
void SetTargetFrameRate(int fps);

}  // namespace engine::Time
