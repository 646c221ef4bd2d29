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
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    auto* h0 = static_cast<const PhysicsHandle*>(m->getBody0()->getUserPointer());
    auto* h1 = static_cast<const PhysicsHandle*>(m->getBody1()->getUserPointer());
    if (!h0 || !h1) continue;
    Pending* run = nullptr;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kSlop) continue;
      Collider* c0 = ColliderOf(*h0, p.m_index0);
      Collider* c1 = ColliderOf(*h1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      if (!run || run->a != a || run->b != b || run->first + run->count != points_.size()) {
        pending_.push_back({a->GetInstanceID(), b->GetInstanceID(), a, b, &world,
                            static_cast<std::uint32_t>(points_.size()), 0, btVector3(0, 0, 0)});
        run = &pending_.back();
      }
      // Bullet's normal points towards body 0, out of body 1's surface.
      const btVector3 nA = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
      ContactPoint cp;
      cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      cp.normal = FromBt(nA);
      cp.separation = p.getDistance();
      cp.thisCollider = a;
      cp.otherCollider = b;
      points_.push_back(cp);
      run->count++;
      run->impulseOnA += nA * p.getAppliedImpulse();
    }
  }
}

void ContactTracker::Dispatch() {
  // One record per collider pair: compound children and several manifolds fold together.
  std::sort(pending_.begin(), pending_.end(), [](const Pending& x, const Pending& y) {
    if (x.idA != y.idA || x.idB != y.idB) return KeyLess(x.idA, x.idB, y.idA, y.idB);
    return x.first < y.first;
  });
  current_.clear();
  for (size_t i = 0; i < pending_.size();) {
    const Pending& p = pending_[i];
    Record r;
    r.idA = p.idA;
    r.idB = p.idB;
    r.world = p.world;
    r.trigger = p.a->IsTrigger() || p.b->IsTrigger();
    r.a.Reset(p.a);
    r.b.Reset(p.b);
    Rigidbody* ba = p.a->State().body;
    Rigidbody* bb = p.b->State().body;
    r.bodyA.Reset(ba);
    r.bodyB.Reset(bb);
    r.partyA.Reset(ba ? &ba->gameObject() : &p.a->gameObject());
    r.partyB.Reset(bb ? &bb->gameObject() : &p.b->gameObject());
    r.velA = ba ? FromBt(ba->State().preStepVelocity) : Vector3{};
    r.velB = bb ? FromBt(bb->State().preStepVelocity) : Vector3{};
    btVector3 impulse(0, 0, 0);
    size_t j = i;
    for (; j < pending_.size() && pending_[j].idA == p.idA && pending_[j].idB == p.idB; ++j) {
      const Pending& q = pending_[j];
      r.points.insert(r.points.end(), points_.begin() + q.first, points_.begin() + q.first + q.count);
      impulse += q.impulseOnA;
    }
    r.impulseOnA = FromBt(impulse);
    current_.push_back(std::move(r));
    i = j;
  }
  pending_.clear();
  points_.clear();

  // Diff in key order.
  events_.clear();
  std::vector<Record> next;
  next.reserve(current_.size());
  size_t pi = 0, ci = 0;
  while (pi < previous_.size() || ci < current_.size()) {
    bool takePrev = ci == current_.size() ||
                    (pi < previous_.size() &&
                     KeyLess(previous_[pi].idA, previous_[pi].idB, current_[ci].idA, current_[ci].idB));
    bool both = !takePrev && pi < previous_.size() && previous_[pi].idA == current_[ci].idA &&
                previous_[pi].idB == current_[ci].idB;
    if (both) {
      next.push_back(std::move(current_[ci]));
      events_.push_back({Kind::Stay, false, next.size() - 1});
      ++pi;
      ++ci;
    } else if (takePrev) {
      if (KeepAcrossReadd(previous_[pi])) {
        next.push_back(std::move(previous_[pi]));
        events_.push_back({Kind::Stay, false, next.size() - 1});
      } else {
        events_.push_back({Kind::Exit, true, pi});
      }
      ++pi;
    } else {
      next.push_back(std::move(current_[ci]));
      events_.push_back({Kind::Enter, false, next.size() - 1});
      ++ci;
    }
  }
  // previous_ still holds the ended pairs (moved-from entries are not referenced by events).
  for (const Event& e : events_) Deliver(e.kind, e.fromPrevious ? previous_[e.index] : next[e.index]);
  previous_ = std::move(next);
  current_.clear();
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
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(), [world](const Record& r) { return r.world == world; }),
                  previous_.end());
}

void ContactTracker::Deliver(Kind kind, const Record& r) {
  Side(kind, r, true);
  Side(kind, r, false);
}

void ContactTracker::Side(Kind kind, const Record& r, bool sideA) {
  Collider* self = sideA ? r.a.Get() : r.b.Get();
  Collider* other = sideA ? r.b.Get() : r.a.Get();
  if (!self || self->IsDestroying()) return;
  Engine& engine = Engine::Current();

  // The hooks go to the collider's object and to its body's object.
  targets_.clear();
  GameObject& own = self->gameObject();
  for (auto& c : own.Components()) targets_.push_back(c.get());
  Rigidbody* body = sideA ? r.bodyA.Get() : r.bodyB.Get();
  if (body && &body->gameObject() != &own)
    for (auto& c : body->gameObject().Components()) targets_.push_back(c.get());
  // A hook may add components: targets_ is a copy taken before any of them runs.
  std::vector<Component*> targets;
  targets.swap(targets_);

  if (r.trigger) {
    if (!other) {
      targets_.swap(targets);
      return;
    }
    const char* hook = kind == Kind::Enter ? "OnTriggerEnter" : kind == Kind::Stay ? "OnTriggerStay" : "OnTriggerExit";
    for (Component* c : targets) {
      if (c->IsDestroying()) continue;
      switch (kind) {
        case Kind::Enter: engine.Guard(*c, hook, [c, other] { c->OnTriggerEnter(*other); }); break;
        case Kind::Stay: engine.Guard(*c, hook, [c, other] { c->OnTriggerStay(*other); }); break;
        case Kind::Exit: engine.Guard(*c, hook, [c, other] { c->OnTriggerExit(*other); }); break;
      }
    }
    targets_.swap(targets);
    return;
  }

  Collision col;
  col.gameObject_ = sideA ? r.partyB : r.partyA;
  col.collider_ = sideA ? r.b : r.a;
  col.rigidbody_ = sideA ? r.bodyB : r.bodyA;
  col.thisCollider_ = sideA ? r.a : r.b;
  if (kind != Kind::Exit) {
    col.contacts_ = r.points;
    if (!sideA) {
      for (ContactPoint& p : col.contacts_) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
      }
    }
    col.impulse_ = sideA ? r.impulseOnA : -r.impulseOnA;
    col.relativeVelocity_ = sideA ? r.velB - r.velA : r.velA - r.velB;
  }
  const Collision* pc = &col;
  const char* hook = kind == Kind::Enter ? "OnCollisionEnter" : kind == Kind::Stay ? "OnCollisionStay" : "OnCollisionExit";
  for (Component* c : targets) {
    if (c->IsDestroying()) continue;
    switch (kind) {
      case Kind::Enter: engine.Guard(*c, hook, [c, pc] { c->OnCollisionEnter(*pc); }); break;
      case Kind::Stay: engine.Guard(*c, hook, [c, pc] { c->OnCollisionStay(*pc); }); break;
      case Kind::Exit: engine.Guard(*c, hook, [c, pc] { c->OnCollisionExit(*pc); }); break;
    }
  }
  targets_.swap(targets);
}

}  // namespace engine
