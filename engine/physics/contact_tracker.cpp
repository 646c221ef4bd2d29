#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

Collider* ColliderOf(const PhysicsHandle& h, int childIndex) {
  if (h.collider) return h.collider;
  if (h.children && childIndex >= 0 && childIndex < static_cast<int>(h.children->size()))
    return (*h.children)[static_cast<size_t>(childIndex)];
  return nullptr;
}

bool KeyLess(std::int64_t a1, std::int64_t b1, std::int64_t a2, std::int64_t b2) {
  return a1 != a2 ? a1 < a2 : b1 < b2;
}

// The handle of the Bullet object a collider takes part through.
const PhysicsHandle* HandleOf(Collider& c) {
  ColliderState& cs = c.State();
  if (cs.body && !c.IsTrigger()) return &cs.body->State().handle;
  return &cs.handle;
}

}  // namespace

void ContactTracker::Scan(PhysicsWorld& world) {
  btCollisionDispatcher& d = world.dispatcher();
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    auto* h0 = static_cast<const PhysicsHandle*>(m->getBody0()->getUserPointer());
    auto* h1 = static_cast<const PhysicsHandle*>(m->getBody1()->getUserPointer());
    if (!h0 || !h1) continue;
    const bool asleep = !m->getBody0()->isActive() && !m->getBody1()->isActive();
    Collider* lastA = nullptr;
    Collider* lastB = nullptr;
    const size_t manifoldStart = pending_.size();
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kSlop) continue;
      Collider* c0 = ColliderOf(*h0, p.m_index0);
      Collider* c1 = ColliderOf(*h1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Two pieces of one body (two triggers riding on it) never meet.
      if (c0->State().body && c0->State().body == c1->State().body) continue;
      const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      if (a == lastA && b == lastB) continue;
      lastA = a;
      lastB = b;
      // A pair already listed for this manifold is read whole when the record is filled.
      bool listed = false;
      for (size_t k = manifoldStart; k < pending_.size(); ++k)
        if (pending_[k].a == a && pending_[k].b == b) listed = true;
      if (listed) continue;
      pending_.push_back({a->GetInstanceID(), b->GetInstanceID(), a, b, &world, m, swap, asleep, pending_.size()});
    }
  }
}

// Brings a record up to date with this step's manifolds (pending_[first, last)).
void ContactTracker::Fill(Record& r, size_t first, size_t last, bool fresh) {
  const Pending& p = pending_[first];
  Rigidbody* ba = p.a->State().body;
  Rigidbody* bb = p.b->State().body;
  if (fresh) {
    r.idA = p.idA;
    r.idB = p.idB;
    r.trigger = p.a->IsTrigger() || p.b->IsTrigger();
    r.a.Reset(p.a);
    r.b.Reset(p.b);
    r.forA.collider_ = r.b;
    r.forA.thisCollider_ = r.a;
    r.forB.collider_ = r.a;
    r.forB.thisCollider_ = r.b;
  }
  r.world = p.world;
  if (fresh || ba != r.bodyA || bb != r.bodyB) {
    r.bodyA = ba;
    r.bodyB = bb;
    r.forA.rigidbody_.Reset(bb);
    r.forB.rigidbody_.Reset(ba);
    r.forA.gameObject_.Reset(bb ? &bb->gameObject() : &p.b->gameObject());
    r.forB.gameObject_.Reset(ba ? &ba->gameObject() : &p.a->gameObject());
  }
  btVector3 impulse(0, 0, 0);
  // Points are rewritten in place: a slot keeps its references to the pair's colliders from step to
  // step, so a pair that stays touches no reference counts.
  size_t n = 0;
  auto put = [&n](Collision& side, const Ref<Collider>& self, const Ref<Collider>& other, Vector3 point,
                      Vector3 normal, float separation) {
    if (n < side.contacts_.size()) {
      ContactPoint& cp = side.contacts_[n];
      cp.point = point;
      cp.normal = normal;
      cp.separation = separation;
    } else {
      ContactPoint cp;
      cp.point = point;
      cp.normal = normal;
      cp.separation = separation;
      cp.thisCollider = self;
      cp.otherCollider = other;
      side.contacts_.push_back(std::move(cp));
    }
  };
  for (size_t j = first; j < last; ++j) {
    const Pending& q = pending_[j];
    const btPersistentManifold* m = q.manifold;
    auto* h0 = static_cast<const PhysicsHandle*>(m->getBody0()->getUserPointer());
    auto* h1 = static_cast<const PhysicsHandle*>(m->getBody1()->getUserPointer());
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kSlop) continue;
      Collider* c0 = ColliderOf(*h0, pt.m_index0);
      Collider* c1 = ColliderOf(*h1, pt.m_index1);
      if (q.swapped ? (c1 != q.a || c0 != q.b) : (c0 != q.a || c1 != q.b)) continue;
      // Bullet's normal points towards body 0, out of body 1's surface.
      const btVector3 nA = q.swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      const Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      const Vector3 normal = FromBt(nA);
      put(r.forA, r.a, r.b, point, normal, pt.getDistance());
      put(r.forB, r.b, r.a, point, -normal, pt.getDistance());
      ++n;
      impulse += nA * pt.getAppliedImpulse();
    }
  }
  r.forA.contacts_.resize(n);
  r.forB.contacts_.resize(n);
  Vector3 impulseOnA = FromBt(impulse);
  r.forA.impulse_ = impulseOnA;
  r.forB.impulse_ = -impulseOnA;
  Vector3 velA = ba ? FromBt(ba->State().preStepVelocity) : Vector3{};
  Vector3 velB = bb ? FromBt(bb->State().preStepVelocity) : Vector3{};
  r.forA.relativeVelocity_ = velB - velA;
  r.forB.relativeVelocity_ = velA - velB;
}

void ContactTracker::Dispatch() {
  // One record per collider pair: compound children and several manifolds fold together. Within a
  // pair the scan order decides the contacts' order and the impulse's sum, never the manifolds' addresses.
  std::sort(pending_.begin(), pending_.end(), [](const Pending& x, const Pending& y) {
    if (x.idA != y.idA || x.idB != y.idB) return KeyLess(x.idA, x.idB, y.idA, y.idB);
    return x.order < y.order;
  });

  // Diff against the previous step in key order.
  events_.clear();
  next_.clear();
  size_t pi = 0, ci = 0;
  while (pi < previous_.size() || ci < pending_.size()) {
    size_t cj = ci;
    if (ci < pending_.size())
      while (cj < pending_.size() && pending_[cj].idA == pending_[ci].idA && pending_[cj].idB == pending_[ci].idB) ++cj;
    bool takePrev = ci == pending_.size() ||
                    (pi < previous_.size() &&
                     KeyLess(previous_[pi]->idA, previous_[pi]->idB, pending_[ci].idA, pending_[ci].idB));
    bool both = !takePrev && pi < previous_.size() && previous_[pi]->idA == pending_[ci].idA &&
                previous_[pi]->idB == pending_[ci].idB;
    if (both && previous_[pi]->trigger != (pending_[ci].a->IsTrigger() || pending_[ci].b->IsTrigger())) {
      // A collider became a trigger or stopped being one: the contact ends and an overlap begins,
      // or the other way round.
      events_.push_back({Kind::Exit, true, pi});
      ++pi;
      continue;
    }
    if (both) {
      next_.push_back(std::move(previous_[pi]));
      // A sleeping pair's manifold has not changed since the record was filled.
      bool unchanged = true;
      for (size_t k = ci; k < cj && unchanged; ++k) unchanged = pending_[k].asleep;
      if (!unchanged) Fill(*next_.back(), ci, cj, false);
      events_.push_back({Kind::Stay, false, next_.size() - 1});
      ++pi;
      ci = cj;
    } else if (takePrev) {
      if (KeepAcrossReadd(*previous_[pi])) {
        next_.push_back(std::move(previous_[pi]));
        events_.push_back({Kind::Stay, false, next_.size() - 1});
      } else {
        events_.push_back({Kind::Exit, true, pi});
      }
      ++pi;
    } else {
      std::unique_ptr<Record> r;
      if (!spare_.empty()) {
        r = std::move(spare_.back());
        spare_.pop_back();
      } else {
        r = std::make_unique<Record>();
      }
      Fill(*r, ci, cj, true);
      next_.push_back(std::move(r));
      events_.push_back({Kind::Enter, false, next_.size() - 1});
      ci = cj;
    }
  }
  pending_.clear();
  // previous_ still holds the ended pairs (moved-from entries are not referenced by events).
  for (const Event& e : events_) Deliver(e.kind, e.fromPrevious ? *previous_[e.index] : *next_[e.index]);
  // Ended records go back to the pool, emptied of their references.
  for (auto& r : previous_) {
    if (!r) continue;
    *r = Record{};
    if (spare_.size() < 4096) spare_.push_back(std::move(r));
  }
  previous_.swap(next_);
  next_.clear();
  ++epoch_;
}

bool ContactTracker::KeepAcrossReadd(const Record& r) const {
  // Re-adding an object to Bullet (a switch to kinematic on landing, a layer change) releases its
  // manifolds; the pair is found again at the following step. Carry it over instead of ending it.
  Collider* a = r.a.Get();
  Collider* b = r.b.Get();
  if (!a || !b) return false;
  if (!a->State().registered || !b->State().registered) return false;
  const PhysicsHandle* ha = HandleOf(*a);
  const PhysicsHandle* hb = HandleOf(*b);
  // Re-added during the last dispatch or since: the pair may be missing from this scan only.
  return ha->readdEpoch + 1 >= epoch_ || hb->readdEpoch + 1 >= epoch_;
}

void ContactTracker::Forget(PhysicsWorld* world) {
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                 [world](const std::unique_ptr<Record>& r) { return r->world == world; }),
                  previous_.end());
}

void ContactTracker::Deliver(Kind kind, Record& r) {
  if (kind == Kind::Exit) {
    for (Collision* c : {&r.forA, &r.forB}) {
      c->contacts_.clear();
      c->impulse_ = Vector3{};
      c->relativeVelocity_ = Vector3{};
    }
  }
  Side(kind, r, true);
  Side(kind, r, false);
}

void ContactTracker::Side(Kind kind, Record& r, bool sideA) {
  Collider* self = sideA ? r.a.Get() : r.b.Get();
  Collider* other = sideA ? r.b.Get() : r.a.Get();
  if (!self || self->IsDestroying()) return;
  if (r.trigger && !other) return;  // nothing to name as the other collider
  Engine& engine = Engine::Current();

  // The hooks go to the collider's object and to its body's object; the list is taken before any
  // hook runs, so that a hook adding components does not disturb it.
  // The collider and the body themselves have no use for the hooks and are left out.
  targets_.clear();
  GameObject& own = self->gameObject();
  Rigidbody* body = self->State().registered ? self->State().body : nullptr;
  const Component* skipA = self;
  const Component* skipB = body;
  for (auto& c : own.Components())
    if (c.get() != skipA && c.get() != skipB) targets_.push_back(c.get());
  if (body && &body->gameObject() != &own)
    for (auto& c : body->gameObject().Components())
      if (c.get() != skipB) targets_.push_back(c.get());

  if (r.trigger) {
    const char* hook = kind == Kind::Enter ? "OnTriggerEnter" : kind == Kind::Stay ? "OnTriggerStay" : "OnTriggerExit";
    const unsigned bit = kind == Kind::Enter ? kHookTriggerEnter : kind == Kind::Stay ? kHookTriggerStay : kHookTriggerExit;
    for (Component* c : targets_) {
      if (!c->HasHooks(bit) || c->IsDestroying()) continue;
      switch (kind) {
        case Kind::Enter: engine.Guard(*c, hook, [c, other] { c->OnTriggerEnter(*other); }); break;
        case Kind::Stay: engine.Guard(*c, hook, [c, other] { c->OnTriggerStay(*other); }); break;
        case Kind::Exit: engine.Guard(*c, hook, [c, other] { c->OnTriggerExit(*other); }); break;
      }
    }
    return;
  }
  const Collision* pc = sideA ? &r.forA : &r.forB;
  const char* hook = kind == Kind::Enter ? "OnCollisionEnter" : kind == Kind::Stay ? "OnCollisionStay" : "OnCollisionExit";
  const unsigned bit = kind == Kind::Enter ? kHookCollisionEnter : kind == Kind::Stay ? kHookCollisionStay : kHookCollisionExit;
  for (Component* c : targets_) {
    if (!c->HasHooks(bit) || c->IsDestroying()) continue;
    switch (kind) {
      case Kind::Enter: engine.Guard(*c, hook, [c, pc] { c->OnCollisionEnter(*pc); }); break;
      case Kind::Stay: engine.Guard(*c, hook, [c, pc] { c->OnCollisionStay(*pc); }); break;
      case Kind::Exit: engine.Guard(*c, hook, [c, pc] { c->OnCollisionExit(*pc); }); break;
    }
  }
}

}  // namespace engine
