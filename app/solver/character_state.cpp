/*
 * Reads the character and the solid objects around it from the running engine, without changing
 * either. ReadCharacter gathers the flags and position the trials check after each frame, and the
 * two ray helpers name the object below a point by its path. LookAhead walks along a line with
 * such rays to measure a gap.
 */
#include "app/solver/character_state.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ragdoll/puppet.h"
#include "ozk_utils/bool_condition.h"
#include "ozk_vantrel/pm_flipper.h"

namespace solver {

CharacterState ReadCharacter() {
  CharacterState s;
  auto* flipper = engine::FindObjectOfType<Ozk::Vantrel::PMFlipper>();
  if (!flipper) return s;
  s.present = true;
  const Ozk::Utils::BoolCondition* flag = flipper->isFeetAttached.Get();
  // A flag object that is missing counts as not attached, so Standing() is then false.
  s.attached = flag && flag->value;
  s.straightening = flipper->IsResetingRotation();
  s.sliding = flipper->IsSliding();
  const engine::Puppet* puppet = flipper->_puppet.Get();
  s.dead = flipper->Deaths() > 0 || (puppet && puppet->State() == engine::PuppetState::Dead);
  s.position = flipper->transform().Position();
  engine::Vector3 f = flipper->transform().Forward();
  f.y = 0;
  // Forward (0, 0.6, 0.8) is levelled to length 0.8 and scaled by -1/0.8, which gives (0, 0, -1).
  // A forward that points almost straight up or down has no level part to divide by, hence the
  // fixed direction.
  s.ahead = f.Magnitude() > 1e-4f ? f * (-1.0f / f.Magnitude()) : engine::Vector3{0, 0, 1};
  return s;
}

std::string SurfaceUnder(engine::Vector3 point) {
  // Layers 8 and 9 are the character's root and limbs.
  const engine::LayerMask mask(~((1u << 8) | (1u << 9)));
  engine::RaycastHit hit;
  // The ray starts 0.3 m above the point, so that a surface level with the feet is still hit, and
  // its length of 1.3 m leaves 1 m below them.
  if (!engine::Physics::Raycast(point + engine::Vector3{0, 0.3f, 0}, engine::Vector3{0, -1, 0}, 1.3f, hit, mask, false))
    return "";
  return hit.collider ? hit.collider->gameObject().Path() : "";
}

namespace {

std::string SolidBelow(engine::Vector3 point, float above, float below) {
  const engine::LayerMask mask(~((1u << 8) | (1u << 9)));
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(point + engine::Vector3{0, above, 0}, engine::Vector3{0, -1, 0}, above + below, hit, mask,
                                false))
    return "";
  return hit.collider ? hit.collider->gameObject().Path() : "";
}

}  // namespace

GapAhead LookAhead(engine::Vector3 feet, engine::Vector3 ahead, float range) {
  GapAhead g;
  g.from = SurfaceUnder(feet);
  constexpr float kStep = 0.05f;
  bool onFrom = true;
  const int steps = static_cast<int>(range / kStep);
  for (int i = 1; i <= steps; ++i) {
    // Computed from the index, so rounding does not add up over the steps.
    const float d = static_cast<float>(i) * kStep;
    const std::string s = SolidBelow(feet + ahead * d, 4, 8);
    if (onFrom) {
      if (s == g.from && !s.empty()) {
        // The last sample still on the surface, so the edge lies within one step of 5 cm after it.
        g.endsAt = d;
        continue;
      }
      onFrom = false;
    }
    // Once the first surface has ended, samples that hit nothing or hit it again are passed over.
    if (!s.empty() && s != g.from) {
      g.to = s;
      g.startsAt = d;
      return g;
    }
  }
  return g;
}

}  // namespace solver
