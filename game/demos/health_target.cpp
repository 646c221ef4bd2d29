/*
 * Applies one hit: at damage 15, 20 becomes 5, then full again.
 */
#include "game/demos/health_target.h"

void HealthTarget::Hit() {
  const float left = health.Amount() - damage;
  health.SetAmount(left > 0 ? left : health.capacity);
  if (engine::Rigidbody* b = body.Get()) b->AddForce(knock, engine::ForceMode::Impulse);
}
