#include "engine/physics/physics_material.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "physics_state.h"

namespace engine {

float CombineMaterial(float a, MaterialCombine ra, float b, MaterialCombine rb) {
  switch (std::max(ra, rb)) {
    case MaterialCombine::Average: return 0.5f * (a + b);
    case MaterialCombine::Minimum: return std::min(a, b);
    case MaterialCombine::Multiply: return a * b;
    case MaterialCombine::Maximum: return std::max(a, b);
  }
  return a * b;
}

namespace {

// Bullet calls this for every contact point it adds or refreshes on an object flagged for it
// (only objects whose colliders need more than Bullet's own product). It holds no state.
bool CombineAtPoint(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                    const btCollisionObjectWrapper* w1, int, int index1) {
  Collider* a = ColliderOf(w0->getCollisionObject(), index0);
  Collider* b = ColliderOf(w1->getCollisionObject(), index1);
  if (!a || !b) return false;
  cp.m_combinedFriction = CombineMaterial(a->EffectiveFriction(), a->FrictionCombine(), b->EffectiveFriction(),
                                          b->FrictionCombine());
  cp.m_combinedRestitution =
      CombineMaterial(a->Bounciness(), a->BounceCombine(), b->Bounciness(), b->BounceCombine());
  return false;
}

}  // namespace

void ApplyMaterials(btCollisionObject& object, const Collider* const* colliders, size_t count) {
  // Bullet multiplies the two objects' values: enough while every collider of the object has the
  // one material and multiplies. Otherwise each point is combined from its two colliders.
  bool uniform = count > 0;
  for (size_t i = 0; i < count && uniform; ++i) {
    const Collider& c = *colliders[i];
    uniform = c.FrictionCombine() == MaterialCombine::Multiply && c.BounceCombine() == MaterialCombine::Multiply &&
              c.EffectiveFriction() == colliders[0]->EffectiveFriction() &&
              c.Bounciness() == colliders[0]->Bounciness();
  }
  if (count > 0) {
    object.setFriction(colliders[0]->EffectiveFriction());
    object.setRestitution(colliders[0]->Bounciness());
  }
  int flags = object.getCollisionFlags();
  if (uniform) {
    flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  } else {
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    gContactAddedCallback = &CombineAtPoint;
  }
  object.setCollisionFlags(flags);
}

}  // namespace engine
