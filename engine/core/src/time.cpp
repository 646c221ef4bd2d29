/*
 * Thin accessors over the running engine's clock: each call looks the clock up anew, and times are
 * narrowed to float on the way out.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine::Time {

namespace {
Clock& C() { return Engine::Current().clock(); }
}  // namespace

// Inside a fixed step this is the fixed step's length, so the same code can scale by it there and
// in a frame.
float DeltaTime() { return static_cast<float>(C().inFixedStep ? C().fixedDeltaTime : C().deltaTime); }
float UnscaledDeltaTime() { return static_cast<float>(C().unscaledDeltaTime); }
float FixedDeltaTime() { return static_cast<float>(C().fixedDeltaTime); }
// Negative input is stored as 0.
void SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = seconds < 0 ? 0 : seconds; }
float TimeScale() { return static_cast<float>(C().timeScale); }
void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
float GameTime() { return static_cast<float>(C().time); }
float RealtimeSinceStartup() { return static_cast<float>(C().realtimeSinceStartup); }
std::int64_t FrameCount() { return C().frameCount; }
int TargetFrameRate() { return C().targetFrameRate; }
void SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }

}  // namespace engine::Time
