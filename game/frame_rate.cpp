/*
 * Passes the header's frame-rate constant to the engine's time settings at start.
 */
#include "game/frame_rate.h"

#include "engine/core/time.h"

void FrameRate::Start() { engine::Time::SetTargetFrameRate(kFps); }
