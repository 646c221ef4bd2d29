/*
 * Hands the constant kFps to the engine once, in Awake.
 */
#include "rilv_utils/tfps.h"

#include "engine/core/time.h"

namespace Rilv::Utils {

void TFPS::Awake() { engine::Time::SetTargetFrameRate(kFps); }

}  // namespace Rilv::Utils
