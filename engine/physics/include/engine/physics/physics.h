// Physics: the queries and settings components use, over the running engine's PhysicsSystem.
// Layer sets pick which objects a query sees; triggers are seen unless hitTriggers is false.
#pragma once

#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;          // of the surface hit, towards the ray's origin
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or nullptr
  Transform* transform = nullptr;  // of the body's object if any, else of the collider's
};

namespace Physics {

// The first hit along direction (any length above 0) within maxDistance; false when none.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
             LayerMask mask = LayerMask::All(), bool hitTriggers = true);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = 3.4e38f, LayerMask mask = LayerMask::All());
// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   LayerMask mask = LayerMask::All(), bool hitTriggers = true);
// The same into hits (cleared first), whose storage a caller that casts often keeps.
void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                LayerMask mask = LayerMask::All(), bool hitTriggers = true);
// Colliders overlapping the volume, in instance-id order.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = LayerMask::All(),
                                     bool hitTriggers = true);
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, LayerMask mask = LayerMask::All(),
                                  bool hitTriggers = true);

// The collision matrix: all pairs collide until told otherwise.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
Vector3 Gravity();
void SetGravity(Vector3 g);

}  // namespace Physics

}  // namespace engine
