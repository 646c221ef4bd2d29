/*
 * Hands fps to the engine once, in Awake; later changes are not picked up.
 */
#include "rilv_utils/target_fps.h"

#include "engine/core/time.h"

namespace Rilv::Utils {

void TargetFPS::Awake() { engine::Time::SetTargetFrameRate(fps); }

}  // namespace Rilv::Utils
