/*
 * On waking, turns off collisions between the listed layer pairs, skipping malformed entries.
 */
#include "physics_settings.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace engine {

void PhysicsSettings::Awake() {
  for (const auto& pair : ignoredLayerPairs) {
    // Size is tested first, so short entries are never indexed.
    if (pair.size() != 2 || pair[0] < 0 || pair[0] > 31 || pair[1] < 0 || pair[1] > 31) {
      Log::Warning("PhysicsSettings: an ignored layer pair must be two layers 0..31; entry skipped");
      continue;
    }
    Physics::IgnoreLayerCollision(pair[0], pair[1], true);
  }
}

}  // namespace engine
