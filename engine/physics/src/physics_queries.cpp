// Ray casts and overlap tests over the loaded scenes' worlds, and the Physics facade.
#include "physics_system_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace engine {

using namespace physics_internal;

// ---- queries ----

namespace {

// Whether a query tests the object behind a broadphase proxy: one of ours, on a layer of the mask,
// and not a trigger unless triggers are asked for.
bool Accept(const btBroadphaseProxy* proxy, LayerMask mask, bool hitTriggers) {
  // The group is compared as bits: group 256 passes mask 768 (256 + 512) and fails mask 512.
  if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask.value)) return false;
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  auto* h = static_cast<const PhysicsHandle*>(o->getUserPointer());
  if (!h) return false;
  if (!hitTriggers && h->kind == PhysicsHandle::Kind::Trigger) return false;
  return true;
}

// Reports the rigidbody's transform when the collider has one, otherwise the collider's own. A
// zero normal is passed on as it is, since normalizing it would divide by zero.
RaycastHit MakeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit hit;
  hit.point = FromBt(point);
  hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
  hit.distance = distance;
  hit.collider = c;
  hit.rigidbody = c ? c->attachedRigidbody() : nullptr;
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : (c ? &c->transform() : nullptr);
  return hit;
}

// A query ray: from the origin along the direction, cut at the distance asked for (and at 1e6).
struct QueryRay {
  btVector3 from, to;
  float length = 0;
};

// False for a ray that can hit nothing: no direction, or no distance to go.
bool MakeQueryRay(Vector3 origin, Vector3 direction, float maxDistance, QueryRay* ray) {
  const float len = direction.Magnitude();
  // Written as a negation so that a NaN distance is refused too. An infinite one passes and is cut
  // to 1e6 below, which keeps the end point finite.
  if (len < 1e-6f || !(maxDistance > 0)) return false;
  ray->length = std::min(maxDistance, 1e6f);
  ray->from = ToBt(origin);
  // The direction's length does not matter: (0, 0, 2) from the origin with distance 10 ends at (0,
  // 0, 10).
  ray->to = ToBt(origin + direction / len * ray->length);
  return true;
}

// Bullet asks needsCollision about each candidate object, then passes hits to addSingleResult,
// whose return value is the fraction of the ray still worth searching.
struct RayCollector : btCollisionWorld::RayResultCallback {
  // With `all`, every hit is added to it; without, the nearest is kept in `best`.
  RayCollector(const QueryRay& ray, LayerMask layers, bool triggers, std::vector<RaycastHit>* every = nullptr)
      : mask(layers), hitTriggers(triggers), from(ray.from), to(ray.to), length(ray.length), all(every) {}

  LayerMask mask;
  bool hitTriggers;
  btVector3 from, to;
  float length;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound this field carries the child's index; with no shape info, -1 suits an object
    // that has a single collider.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(r.m_collisionObject, child);
    // Returning the fraction unchanged ignores the hit without shortening the ray.
    if (!c) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 p = from.lerp(to, r.m_hitFraction);
    // The fraction runs from 0 to 1 along the cut ray: 0.25 of a length of 40 is a distance of 10.
    RaycastHit hit = MakeHit(c, p, n, r.m_hitFraction * length);
    if (all) {
      all->push_back(hit);
      // The fraction is never lowered in this mode, so hits behind this one are still reported.
      return m_closestHitFraction;
    }
    if (!found || hit.distance < best.distance) best = hit;
    found = true;
    // Shortens the ray to this hit, letting Bullet skip whatever lies farther.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

// Gathers the colliders touching the probe. It has no constructor, so all four fields must be set
// before the test; out and probe are borrowed.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  LayerMask mask;
  bool hitTriggers;
  std::vector<Collider*>* out;
  const btCollisionObject* probe;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, hitTriggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can also report points where the shapes are still apart; a distance of exactly 0
    // counts as touching.
    if (cp.getDistance() > 0) return 0;
    // The probe may come as either object, and the piece index must be taken from the same side as
    // the other object.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
    int index = w0->getCollisionObject() == probe ? index1 : index0;
    // For a compound, the wrapper of the touched child sits below the top object's.
    const btCollisionObject* top = other->getCollisionObject();
    // Runs for each contact point, so one collider may be added several times; Overlap removes the
    // repeats.
    if (Collider* c = ColliderOf(top, index)) out->push_back(c);
    return 0;
  }
};

}  // namespace

// Casts through each world in turn and keeps the nearest hit of all. hit may be null, and is left
// untouched on a miss.
bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, LayerMask mask,
                            bool hitTriggers) {
  QueryRay ray;
  if (!MakeQueryRay(origin, direction, maxDistance, &ray)) return false;
  impl_->PrepareQueries();
  bool found = false;
  RaycastHit best;
  for (auto& [s, w] : impl_->worlds) {
    RayCollector cb(ray, mask, hitTriggers);
    w->world().rayTest(cb.from, cb.to, cb);
    // Strictly nearer, so on a tie the world listed earlier wins.
    if (cb.found && (!found || cb.best.distance < best.distance)) {
      best = cb.best;
      found = true;
    }
  }
  if (found && hit) *hit = best;
  return found;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                  bool hitTriggers) {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, maxDistance, mask, hitTriggers, out);
  return out;
}

// Fills the caller's vector, so its storage can be reused between calls. It is cleared before the
// ray is checked, so a ray that can hit nothing leaves it empty.
void PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, bool hitTriggers,
                               std::vector<RaycastHit>& out) {
  out.clear();
  QueryRay ray;
  if (!MakeQueryRay(origin, direction, maxDistance, &ray)) return;
  impl_->PrepareQueries();
  for (auto& [s, w] : impl_->worlds) {
    RayCollector cb(ray, mask, hitTriggers, &out);
    w->world().rayTest(cb.from, cb.to, cb);
  }
  const auto nearer = [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    // Equal distances fall back to the instance ID, so the result does not depend on the order
    // Bullet found the hits. The collider is not null here: the collector drops hits without one.
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
  };
  // A stable order either way; a ray's few hits are put in place without the merge sort's buffer.
  if (out.size() > 32) {
    std::stable_sort(out.begin(), out.end(), nearer);
    return;
  }
  // Insertion sort: 5, 2, 3 becomes 2, 5, 3 and then 2, 3, 5. Only a strictly nearer hit moves
  // forward, so equal ones keep their order.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && nearer(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

namespace {
std::vector<Collider*> Overlap(std::vector<std::pair<Scene*, std::unique_ptr<PhysicsWorld>>>& worlds,
                               btCollisionShape& shape, Vector3 center, LayerMask mask, bool hitTriggers) {
  std::vector<Collider*> out;
  // A temporary object that is tested against each world but added to none. It only points at the
  // shape, which the caller keeps alive.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  for (auto& [s, w] : worlds) {
    OverlapCollector cb;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.out = &out;
    cb.probe = &probe;
    w->world().contactTest(&probe, cb);
  }
  // Puts repeats side by side, as unique needs, and makes the order independent of how the
  // contacts were found.
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
}  // namespace

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, LayerMask mask, bool hitTriggers) {
  impl_->PrepareQueries();
  // A zero or negative radius becomes a tiny sphere, so the query acts almost as a point test.
  btSphereShape shape(std::max(radius, 1e-4f));
  return Overlap(impl_->worlds, shape, center, mask, hitTriggers);
}

std::vector<Collider*> PhysicsSystem::OverlapBox(Vector3 center, Vector3 halfExtents, LayerMask mask, bool hitTriggers) {
  impl_->PrepareQueries();
  // Extents of (-1, 2, 3) work as (1, 2, 3). The box is aligned with the world axes, since Overlap
  // gives the probe no rotation.
  btBoxShape shape(ToBt(Abs(halfExtents)));
  return Overlap(impl_->worlds, shape, center, mask, hitTriggers);
}

// ---- the facade ----

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, LayerMask mask, bool hitTriggers) {
  return PhysicsSystem::Current().Raycast(origin, direction, maxDistance, &hit, mask, hitTriggers);
}
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
  // This form reports only whether something was hit, and triggers count as hits.
  return PhysicsSystem::Current().Raycast(origin, direction, maxDistance, nullptr, mask, true);
}
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                   bool hitTriggers) {
  return PhysicsSystem::Current().RaycastAll(origin, direction, maxDistance, mask, hitTriggers);
}
void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::vector<RaycastHit>& hits, LayerMask mask,
                bool hitTriggers) {
  PhysicsSystem::Current().RaycastAll(origin, direction, maxDistance, mask, hitTriggers, hits);
}
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask, bool hitTriggers) {
  return PhysicsSystem::Current().OverlapSphere(center, radius, mask, hitTriggers);
}
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, LayerMask mask, bool hitTriggers) {
  return PhysicsSystem::Current().OverlapBox(center, halfExtents, mask, hitTriggers);
}
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  auto& sys = PhysicsSystem::Current();
  // Returns when the pair is already as asked, so MatrixChanged runs only on a real change.
  if (sys.matrix().Collides(layerA, layerB) == !ignore) return;
  sys.matrix().Ignore(layerA, layerB, ignore);
  sys.MatrixChanged();
}
bool GetIgnoreLayerCollision(int layerA, int layerB) { return !PhysicsSystem::Current().matrix().Collides(layerA, layerB); }
Vector3 Gravity() { return PhysicsSystem::Current().Gravity(); }
void SetGravity(Vector3 g) { PhysicsSystem::Current().SetGravity(g); }

}  // namespace Physics

}  // namespace engine
