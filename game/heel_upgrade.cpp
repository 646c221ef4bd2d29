/*
 * Looks the character up once at start; the first entry then levels up its shoes and destroys the
 * pick-up's own object.
 */
#include "game/heel_upgrade.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "ozk_vantrel/pm_flipper.h"
#include "ozk_vantrel/ragdoll/sticky_shoes.h"

void HeelUpgrade::Describe(engine::ComponentType<HeelUpgrade>& t) {
  t.Field("_leftShoe", &HeelUpgrade::_leftShoe);
  t.Field("_rightShoe", &HeelUpgrade::_rightShoe);
  t.Method("Enter", &HeelUpgrade::Enter);
}

void HeelUpgrade::Start() { _flipper.Reset(engine::FindObjectOfType<Ozk::Vantrel::PMFlipper>()); }

void HeelUpgrade::Enter(const engine::Collider&) {
  if (used) return;
  // Set before the level-up, so a further call returns early while the object still exists.
  used = true;
  _flipper->shoes->LevelUp();
  engine::Destroy(&gameObject());
}
