#include "contact_tracker.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "contact_listeners.h"
#include "physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

bool KeyLess(std::int64_t a1, std::int64_t b1, std::int64_t a2, std::int64_t b2) {
  return a1 != a2 ? a1 < a2 : b1 < b2;
}

// The hot loops below walk thousands of records, colliders and bodies a step, each somewhere else in
// memory: each chunk's reads are made first in a loop without calls, so that the misses overlap.
constexpr size_t kChunk = 64;
// The handle of the Bullet object a collider takes part through.
const PhysicsHandle* HandleOf(Collider& c) {
  ColliderState& cs = c.State();
  if (cs.body && !c.IsTrigger()) return &cs.body->State().handle;
  return &cs.handle;
}

}  // namespace

int ContactTracker::HeardOf(const btCollisionObject& o) {
  int stamp = Stamp();
  if (o.getUserIndex3() == stamp) return o.getUserIndex2();
  if (stamp == infoStamp_ && info_.size() >= kMaxInfo) {
    // Bodies rebuilt again and again under one stamp leave stale slots behind: start afresh.
    ++infoGeneration_;
    stamp = Stamp();
  }
  if (stamp != infoStamp_) {
    // Every cached answer is stale: their slots go with them.
    info_.clear();
    infoStamp_ = stamp;
  }
  auto* h = static_cast<const PhysicsHandle*>(o.getUserPointer());
  int bits = 0;
  if (!h || !h->collider) {
    bits = kManyPieces;
  } else {
    if (h->kind == PhysicsHandle::Kind::Trigger) bits |= kIsTrigger;
    if (MayBeHeard(*h->collider, false, listenEpoch_)) bits |= kHeardContact;
    if (MayBeHeard(*h->collider, true, listenEpoch_)) bits |= kHeardTrigger;
    bits |= static_cast<int>(info_.size()) << kInfoShift;
    const ContactListeners& l = h->collider->State().listeners;  // brought up to date just above
    info_.push_back(
        {h->collider, h->collider->State().body, h->collider->GetInstanceID(), l.goneAt, l.contactStay, l.triggerStay});
  }
  // The cache is ours to write: Bullet never reads the user indices.
  auto& writable = const_cast<btCollisionObject&>(o);
  writable.setUserIndex2(bits);
  writable.setUserIndex3(stamp);
  return bits;
}

void ContactTracker::Scan(PhysicsWorld& world) {
  const Engine* engine = Engine::TryCurrent();
  gone_ = engine ? engine->ObjectsGone() : -1;
  btCollisionDispatcher& d = world.dispatcher();
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const int bits0 = HeardOf(*m->getBody0()), bits1 = HeardOf(*m->getBody1());
    if (!((bits0 | bits1) & kManyPieces)) {
      // One collider a side (most manifolds): the pair is known before any point is read, and a pair
      // nobody hears costs nothing more.
      const bool trigger = ((bits0 | bits1) & kIsTrigger) != 0;
      const int wanted = trigger ? kHeardTrigger : kHeardContact;
      const bool heard0 = (bits0 & wanted) != 0, heard1 = (bits1 & wanted) != 0;
      if (!heard0 && !heard1) continue;
      const ObjectInfo& i0 = info_[static_cast<size_t>(bits0 >> kInfoShift)];
      const ObjectInfo& i1 = info_[static_cast<size_t>(bits1 >> kInfoShift)];
      if (i0.collider == i1.collider || (i0.body && i0.body == i1.body)) continue;
      const bool asleep = !m->getBody0()->isActive() && !m->getBody1()->isActive();
      bool touching = false;
      for (int j = 0; j < np && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= kSlop;
      if (!touching) continue;
      const bool swap = i1.id < i0.id;
      const ObjectInfo& a = swap ? i1 : i0;
      const ObjectInfo& b = swap ? i0 : i1;
      Pending q{a.id,
                b.id,
                a.collider,
                b.collider,
                a.body,
                b.body,
                &world,
                m,
                swap,
                asleep,
                swap ? heard1 : heard0,
                swap ? heard0 : heard1,
                trigger,
                true,
                pending_.size()};
      q.cachedA = a.goneAt == gone_;  // nothing freed since the table was filled: its listeners are as it says
      q.cachedB = b.goneAt == gone_;
      q.stayPointsA = a.contactStay;
      q.stayPointsB = b.contactStay;
      q.stayQuietA = !(trigger ? a.triggerStay : a.contactStay);
      q.stayQuietB = !(trigger ? b.triggerStay : b.contactStay);
      pending_.push_back(q);
      continue;
    }
    auto* h0 = static_cast<const PhysicsHandle*>(m->getBody0()->getUserPointer());
    auto* h1 = static_cast<const PhysicsHandle*>(m->getBody1()->getUserPointer());
    if (!h0 || !h1) continue;
    const bool asleep = !m->getBody0()->isActive() && !m->getBody1()->isActive();
    // A compound on one side or both: each point names its pieces.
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
      const bool trigger = a->IsTrigger() || b->IsTrigger();
      const bool heardA = Heard(*a, trigger), heardB = Heard(*b, trigger);
      if (!heardA && !heardB) continue;
      pending_.push_back({a->GetInstanceID(), b->GetInstanceID(), a, b, a->State().body, b->State().body, &world,
                          m, swap, asleep, heardA, heardB, trigger, false, pending_.size()});
    }
  }
}

// A side's record names the other party's object and body from the moment the side first hears the
// pair (its colliders are set when the record begins).
void ContactTracker::Name(Entry& e, bool sideA, const Pending& p) {
  Record& r = *e.record;
  Collision& c = sideA ? r.forA : r.forB;
  Rigidbody* other = sideA ? e.bodyB : e.bodyA;
  c.rigidbody_.Reset(other);
  c.gameObject_.Reset(other ? &other->gameObject() : sideA ? &p.b->gameObject() : &p.a->gameObject());
  (sideA ? e.namedA : e.namedB) = true;
}

bool ContactTracker::StayPoints(const Pending& p, bool sideA) const {
  if (sideA ? p.cachedA : p.cachedB) return sideA ? p.stayPointsA : p.stayPointsB;
  return HearsStays(sideA ? *p.a : *p.b);
}

bool ContactTracker::StayQuiet(const Pending& p, bool sideA) const {
  if (sideA ? p.cachedA : p.cachedB) return sideA ? p.stayQuietA : p.stayQuietB;
  return StayUnheard(sideA ? *p.a : *p.b, p.trigger);
}

bool ContactTracker::StayUnheard(Collider& c, bool trigger) const {
  const ContactListeners& l = c.State().listeners;
  return l.built && l.epoch == listenEpoch_ && l.goneAt == gone_ && !(trigger ? l.triggerStay : l.contactStay);
}

bool ContactTracker::HearsStays(Collider& c) const {
  const ContactListeners& l = c.State().listeners;
  return !l.built || l.epoch != listenEpoch_ || l.contactStay;
}

// Brings the record's hearing sides up to date with this step's manifolds (pending_[first, last)):
// each hearing side names the parties; the points, impulse and velocity are refilled for the sides
// asked for, and the other side is stale until it is refilled.
void ContactTracker::Fill(Entry& e, size_t first, size_t last, bool pointsA, bool pointsB) {
  const Pending& p = pending_[first];
  Rigidbody* ba = p.bodyA;
  Rigidbody* bb = p.bodyB;
  if (ba != e.bodyA || bb != e.bodyB) {
    e.bodyA = ba;
    e.bodyB = bb;
    e.namedA = e.namedB = false;
  }
  const bool sameWorld = e.world == p.world;  // the record's is the entry's since it was last written
  e.world = p.world;
  pointsA = pointsA && e.heardA && !e.trigger;
  pointsB = pointsB && e.heardB && !e.trigger;
  e.staleA = !pointsA && !e.trigger;
  e.staleB = !pointsB && !e.trigger;
  e.armed = pointsA || pointsB;
  // Nothing to write into the record: a stay of sides nobody hooks, already named.
  if (!pointsA && !pointsB && (!e.heardA || e.namedA) && (!e.heardB || e.namedB) && sameWorld) return;
  Record& r = *e.record;
  r.world = p.world;
  if (e.heardA && !e.namedA) Name(e, true, p);
  if (e.heardB && !e.namedB) Name(e, false, p);
  if (!pointsA && !pointsB) return;  // an overlap carries no points
  // The points are read when a hook first asks for them (FillSide), from what this step left.
  const Pending& q = pending_[first];
  const bool hadMore = r.source.more;
  r.source = {q.manifold,  q.a,       q.b,     static_cast<std::uint32_t>(&e - next_.data()),
              generation_, q.swapped, q.whole, last - first > 1};
  if (last - first > 1 || hadMore) {
    r.moreSources.clear();
    for (size_t j = first + 1; j < last; ++j) {
      const Pending& more = pending_[j];
      r.moreSources.push_back({more.manifold, more.a, more.b, 0, 0, more.swapped, more.whole, false});
    }
  }
  r.tracker = this;
  // Stale until a hook reads them: a side nobody reads keeps the points it had.
  if (pointsA) {
    r.forA.fill_ = &r;
    e.staleA = true;
  }
  if (pointsB) {
    r.forB.fill_ = &r;
    e.staleB = true;
  }
  settled_ = false;
}

void Collision::FillNow() const { fill_->tracker->FillSide(*fill_, *this); }

void ContactTracker::FillSide(const ContactFill& fill, const Collision& which) {
  Record& r = static_cast<Record&>(const_cast<ContactFill&>(fill));
  const bool sideA = &which == &r.forA;
  Collision& side = sideA ? r.forA : r.forB;
  side.fill_ = nullptr;
  if (r.source.armedAt != generation_) return;  // what they were to be read from may be gone
  const std::uint32_t place = r.source.entry;
  if (place >= previous_.size() || previous_[place].record.get() != &r) return;  // its world was forgotten
  Entry& entry = previous_[place];
  (sideA ? entry.staleA : entry.staleB) = false;
  btVector3 impulse(0, 0, 0);
  // Points are rewritten in place: a pair that stays allocates nothing.
  size_t n = 0;
  const size_t sources = 1 + (r.source.more ? r.moreSources.size() : 0);
  for (size_t j = 0; j < sources; ++j) {
    const Record::Source& q = j == 0 ? r.source : r.moreSources[j - 1];
    const btPersistentManifold* m = q.manifold;
    // With one collider a side every point is the pair's; pieces of compounds are told apart.
    const bool whole = q.whole;
    auto* h0 = whole ? nullptr : static_cast<const PhysicsHandle*>(m->getBody0()->getUserPointer());
    auto* h1 = whole ? nullptr : static_cast<const PhysicsHandle*>(m->getBody1()->getUserPointer());
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kSlop) continue;
      if (!whole) {
        Collider* c0 = ColliderOf(*h0, pt.m_index0);
        Collider* c1 = ColliderOf(*h1, pt.m_index1);
        if (q.swapped ? (c1 != q.a || c0 != q.b) : (c0 != q.a || c1 != q.b)) continue;
      }
      // Bullet's normal points towards body 0, out of body 1's surface.
      const btVector3 nA = q.swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      const Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      const Vector3 normal = sideA ? FromBt(nA) : -FromBt(nA);
      const ContactPoint cp{point, normal, pt.getDistance()};
      if (n < side.contacts_.size())
        side.contacts_[n] = cp;
      else
        side.contacts_.push_back(cp);
      ++n;
      impulse += nA * pt.getAppliedImpulse();
    }
  }
  side.contacts_.resize(n);
  const Vector3 impulseOnA = FromBt(impulse);
  const Vector3 velA = entry.bodyA ? FromBt(entry.bodyA->State().preStepVelocity) : Vector3{};
  const Vector3 velB = entry.bodyB ? FromBt(entry.bodyB->State().preStepVelocity) : Vector3{};
  side.impulse_ = sideA ? impulseOnA : -impulseOnA;
  side.relativeVelocity_ = sideA ? velB - velA : velA - velB;
}

void ContactTracker::Settle() {
  if (settled_) return;
  settled_ = true;
  // The hooks still to come will look, once things have changed; the delivered ones have had
  // their look, and what they did not read is let go.
  for (size_t i = delivering_; i < events_.size(); ++i) {
    Record& r = *events_[i].record;
    r.forA.Settle();
    r.forB.Settle();
  }
  NextGeneration();
}

void ContactTracker::NextGeneration() {
  if (++generation_ != 0) return;
  for (Entry& e : previous_) e.record->forA.fill_ = e.record->forB.fill_ = nullptr;
  for (Event& e : events_) e.record->forA.fill_ = e.record->forB.fill_ = nullptr;
  generation_ = 1;
}

void ContactTracker::Diff() {
  // A batch nobody delivered (no Contacts phase ran since the last step: a frame schedule without
  // the physics' delivery) ends unheard rather than late.
  NextGeneration();  // what an undelivered batch armed is let go
  events_.clear();
  while (!ended_.empty()) {
    Recycle(std::move(ended_.back()));
    ended_.pop_back();
  }
  delivering_ = 0;
  // One record per collider pair: compound children and several manifolds fold together. Within a
  // pair the scan order decides the contacts' order and the impulse's sum, never the manifolds' addresses.
  SortPending();
  const Engine* engine = Engine::TryCurrent();
  gone_ = engine ? engine->ObjectsGone() : -1;

  // Diff against the previous step in key order.
  next_.clear();
  size_t pi = 0, ci = 0;
  size_t warmedP = 0, warmedC = 0;
  while (pi < previous_.size() || ci < pending_.size()) {
    if (pi >= warmedP) warmedP = WarmPrevious(warmedP);
    if (ci >= warmedC) warmedC = WarmPending(warmedC);
    size_t cj = ci;
    if (ci < pending_.size())
      while (cj < pending_.size() && pending_[cj].idA == pending_[ci].idA && pending_[cj].idB == pending_[ci].idB) ++cj;
    bool takePrev = ci == pending_.size() ||
                    (pi < previous_.size() &&
                     KeyLess(previous_[pi].idA, previous_[pi].idB, pending_[ci].idA, pending_[ci].idB));
    bool both = !takePrev && pi < previous_.size() && previous_[pi].idA == pending_[ci].idA &&
                previous_[pi].idB == pending_[ci].idB;
    if (both && previous_[pi].trigger != pending_[ci].trigger) {
      // A collider became a trigger or stopped being one: the contact ends and an overlap begins,
      // or the other way round.
      EndPair(previous_[pi]);
      ++pi;
      continue;
    }
    if (both) {
      next_.push_back(std::move(previous_[pi]));
      Entry& e = next_.back();
      const Pending& p = pending_[ci];
      // A side that was not listening until now hears a begin; one that stopped hears nothing.
      const Kind kindA = p.heardA ? (e.heardA ? Kind::Stay : Kind::Enter) : Kind::None;
      const Kind kindB = p.heardB ? (e.heardB ? Kind::Stay : Kind::Enter) : Kind::None;
      const bool newSide = (p.heardA && !e.heardA) || (p.heardB && !e.heardB);
      e.heardA = p.heardA;
      e.heardB = p.heardB;
      // A side whose stay nobody hooks keeps its points as they were (stale) until one does.
      const bool pointsA = kindA != Kind::Stay || StayPoints(p, true);
      const bool pointsB = kindB != Kind::Stay || StayPoints(p, false);
      const Kind deliverA = kindA == Kind::Stay && StayQuiet(p, true) ? Kind::None : kindA;
      const Kind deliverB = kindB == Kind::Stay && StayQuiet(p, false) ? Kind::None : kindB;
      // A sleeping pair's manifold has not changed since the record was filled.
      bool unchanged = !newSide && !(pointsA && p.heardA && e.staleA) && !(pointsB && p.heardB && e.staleB);
      for (size_t k = ci; k < cj && unchanged; ++k) unchanged = pending_[k].asleep;
      if (!unchanged) Fill(e, ci, cj, pointsA, pointsB);
      if (deliverA != Kind::None || deliverB != Kind::None)
        events_.push_back({deliverA, deliverB, e.namedA, e.namedB, e.trigger, e.record.get(), p.a, p.b,
                           static_cast<std::uint32_t>(next_.size() - 1)});
      ++pi;
      ci = cj;
    } else if (takePrev) {
      Entry& old = previous_[pi];
      if (KeepAcrossReadd(*old.record)) {
        next_.push_back(std::move(old));
        const Entry& e = next_.back();
        events_.push_back({e.heardA ? Kind::Stay : Kind::None, e.heardB ? Kind::Stay : Kind::None, e.namedA, e.namedB,
                           e.trigger, e.record.get(), e.record->rawA, e.record->rawB,
                           static_cast<std::uint32_t>(next_.size() - 1)});
      } else {
        EndPair(old);
      }
      ++pi;
    } else {
      std::unique_ptr<Record> r;
      if (!spare_.empty()) {
        r = std::move(spare_.back());
        spare_.pop_back();
      } else {
        r = std::make_unique<Record>();
        // The pool's list at its full size, made along with a record rather than when pairs end.
        if (spare_.capacity() < kMaxSpare) spare_.reserve(kMaxSpare);
      }
      const Pending& p = pending_[ci];
      r->trigger = p.trigger;
      r->forA.thisCollider_.Reset(p.a);
      r->forA.collider_.Reset(p.b);
      r->forB.thisCollider_ = r->forA.collider_;
      r->forB.collider_ = r->forA.thisCollider_;
      r->rawA = p.a;
      r->rawB = p.b;
      Entry& e = next_.emplace_back();
      e.idA = p.idA;
      e.idB = p.idB;
      e.record = std::move(r);
      e.bodyA = p.bodyA;
      e.bodyB = p.bodyB;
      e.trigger = p.trigger;
      e.heardA = p.heardA;
      e.heardB = p.heardB;
      Fill(e, ci, cj, true, true);
      events_.push_back({p.heardA ? Kind::Enter : Kind::None, p.heardB ? Kind::Enter : Kind::None, e.namedA, e.namedB,
                         e.trigger, e.record.get(), p.a, p.b, static_cast<std::uint32_t>(next_.size() - 1)});
      ci = cj;
    }
  }
  pending_.clear();
  previous_.swap(next_);
  next_.clear();
  ++epoch_;
}

void ContactTracker::EndPair(Entry& e) {
  events_.push_back({e.heardA ? Kind::Exit : Kind::None, e.heardB ? Kind::Exit : Kind::None, e.namedA, e.namedB,
                     e.trigger, e.record.get(), e.record->rawA, e.record->rawB, kNoEntry});
  ended_.push_back(std::move(e.record));
}

void ContactTracker::Deliver() {
  // Raw collider pointers hold while no collider has left since the last round: one that leaves
  // during this round is freed no earlier than the frame's deferred destruction.
  trustRaw_ = removals_ == removalsSeen_;
  removalsSeen_ = removals_;
  for (size_t i = 0; i < events_.size(); i += kChunk) {
    const size_t end = std::min(events_.size(), i + kChunk);
    WarmDelivery(i, end);
    for (size_t k = i; k < end; ++k) {
      delivering_ = k;
      DeliverOne(events_[k]);
    }
  }
  NextGeneration();  // sides no hook read keep the points they had
  events_.clear();
  delivering_ = 0;
  settled_ = true;
  while (!ended_.empty()) {
    Recycle(std::move(ended_.back()));
    ended_.pop_back();
  }
}

// Ended records go back to the pool, emptied of their references; their points keep their
// storage, so that a pair beginning later allocates nothing.
void ContactTracker::Recycle(std::unique_ptr<Record> record) {
  if (spare_.size() >= kMaxSpare) return;
  Record& r = *record;
  r.forA.fill_ = r.forB.fill_ = nullptr;
  std::vector<ContactPoint> pointsA = std::move(r.forA.contacts_), pointsB = std::move(r.forB.contacts_);
  std::vector<Record::Source> sources = std::move(r.moreSources);
  r = Record{};
  pointsA.clear();
  pointsB.clear();
  sources.clear();
  r.forA.contacts_ = std::move(pointsA);
  r.forB.contacts_ = std::move(pointsB);
  r.moreSources = std::move(sources);
  spare_.push_back(std::move(record));
}

size_t ContactTracker::WarmPrevious(size_t first) {
  const size_t last = std::min(previous_.size(), first + kChunk);
  float sum = 0;
  for (size_t i = first; i < last; ++i) {
    // The two cache lines a refill writes (the sources with side A's first word, and side B's):
    // the points themselves are read only if a hook asks for them.
    const Entry& e = previous_[i];
    if (!e.armed) continue;  // a pair whose stays nobody hooks is not armed again
    const Record& r = *e.record;
    sum += static_cast<float>(r.source.whole) + static_cast<float>(r.forB.fill_ != nullptr);
  }
  warmSink_ += sum;
  return last;
}

size_t ContactTracker::WarmPending(size_t first) {
  const size_t last = std::min(pending_.size(), first + kChunk);
  float sum = 0;
  for (size_t i = first; i < last; ++i) {
    const Pending& p = pending_[i];
    // A pair whose stays no side's hook hears (begins and ends only) is not refilled when it stays,
    // which nearly all pairs do: nothing of it to read ahead.
    const bool pointsA = p.heardA && (!p.cachedA || p.stayPointsA);
    const bool pointsB = p.heardB && (!p.cachedB || p.stayPointsB);
    if (!pointsA && !pointsB && !p.trigger) continue;
    // The colliders' listeners only where the scan's table could not answer for them (the points
    // and velocities are read only when a hook asks for them).
    if (!p.cachedA) sum += static_cast<float>(p.a->State().listeners.contactStay);
    if (!p.cachedB) sum += static_cast<float>(p.b->State().listeners.contactStay);
  }
  warmSink_ += sum;
  return last;
}

int ContactTracker::WarmDelivery(size_t first, size_t last) {
  // Raw collider pointers are safe to follow only while no collider has left.
  if (!trustRaw_ || removals_ != removalsSeen_) return 0;
  // A hook earlier in the round may have freed objects: the count as it is now.
  const Engine* engine = Engine::TryCurrent();
  const std::int64_t goneNow = engine ? engine->ObjectsGone() : -1;
  int sum = 0;
  for (size_t i = first; i < last; ++i) {
    const Event& e = events_[i];
    for (Collider* c : {e.kindA != Kind::None ? e.rawA : nullptr, e.kindB != Kind::None ? e.rawB : nullptr}) {
      if (!c) continue;
      const ContactListeners& l = c->State().listeners;
      sum += c->IsDestroying() + l.built;
      if (l.checkedIn == epoch_) continue;  // delivered to already this round: all at hand
      // Nothing freed since all were last seen alive: no lifetime token need be read (ListenersAt).
      bool alive = l.built && l.epoch == listenEpoch_ && l.goneAt == goneNow;
      if (!alive) {
        alive = true;
        for (const auto& token : l.alive) alive = alive && !token.expired();
      }
      // A listener is read only while none has gone: one that has may be freed memory.
      if (alive)
        for (Component* comp : e.trigger ? l.trigger : l.contact) sum += comp->HasHooks(~0u);
    }
  }
  warmSink_ += static_cast<float>(sum);
  return sum;
}

void ContactTracker::SortPending() {
  // Sorted as small keys, then moved into place once: the scan's entries are too big to shuffle.
  // Ids fit 32 bits for as long as a game runs, so a pair's key is one number.
  bool small = true;
  sortKeys_.clear();
  for (const Pending& p : pending_) {
    small = small && p.idA >= 0 && p.idB >= 0 && p.idA <= 0xffffffffll && p.idB <= 0xffffffffll;
    sortKeys_.push_back({static_cast<std::uint64_t>(p.idA) << 32 | (static_cast<std::uint64_t>(p.idB) & 0xffffffffull),
                         static_cast<std::uint32_t>(p.order)});
  }
  if (small) {
    // A stable radix sort by bytes: the keys are in scan order, so equal keys stay in it. Only the
    // bytes in which some keys differ are counted and sorted by (ids of one scene share their high
    // bytes).
    std::uint64_t differ = 0;
    const std::uint64_t first = sortKeys_.empty() ? 0 : sortKeys_[0].key;
    for (const SortKey& k : sortKeys_) differ |= k.key ^ first;
    int digits[8];
    int nd = 0;
    for (int d = 0; d < 8; ++d)
      if ((differ >> (8 * d)) & 0xff) digits[nd++] = d;
    std::uint32_t counts[8][256] = {};
    for (const SortKey& k : sortKeys_)
      for (int i = 0; i < nd; ++i) ++counts[i][(k.key >> (8 * digits[i])) & 0xff];
    sortSpare_.resize(sortKeys_.size());
    for (int i = 0; i < nd; ++i) {
      const int d = digits[i];
      std::uint32_t* c = counts[i];
      std::uint32_t sum = 0;
      for (int b = 0; b < 256; ++b) {
        const std::uint32_t n = c[b];
        c[b] = sum;
        sum += n;
      }
      for (const SortKey& k : sortKeys_) sortSpare_[c[(k.key >> (8 * d)) & 0xff]++] = k;
      sortKeys_.swap(sortSpare_);
    }
  } else {
    std::sort(sortKeys_.begin(), sortKeys_.end(), [this](const SortKey& x, const SortKey& y) {
      const Pending& px = pending_[x.order];
      const Pending& py = pending_[y.order];
      if (px.idA != py.idA || px.idB != py.idB) return KeyLess(px.idA, px.idB, py.idA, py.idB);
      return x.order < y.order;
    });
  }
  sorted_.clear();
  for (const SortKey& k : sortKeys_) sorted_.push_back(pending_[k.order]);
  pending_.swap(sorted_);
}

bool ContactTracker::KeepAcrossReadd(const Record& r) const {
  // Re-adding an object to Bullet (a switch to kinematic on landing, a layer change) releases its
  // manifolds; the pair is found again at the following step. Carry it over instead of ending it.
  Collider* a = r.a().Get();
  Collider* b = r.b().Get();
  if (!a || !b) return false;
  if (!a->State().registered || !b->State().registered) return false;
  const PhysicsHandle* ha = HandleOf(*a);
  const PhysicsHandle* hb = HandleOf(*b);
  // Re-added since the last Diff (in a hook of its delivery, or by this step's sync): the pair may be
  // missing from this scan only.
  return ha->readdEpoch >= epoch_ || hb->readdEpoch >= epoch_;
}

void ContactTracker::Forget(PhysicsWorld* world) {
  // Also in the middle of a delivery (a scene replaced from a hook): the world's events still to
  // come are dropped, and its records wait in ended_ until the delivery is over.
  for (Event& e : events_)
    if (e.record->world == world) e.kindA = e.kindB = Kind::None;
  for (Entry& e : previous_)
    if (e.world == world) ended_.push_back(std::move(e.record));
  std::erase_if(previous_, [](const Entry& e) { return !e.record; });
}

void ContactTracker::DeliverOne(const Event& e) {
  Record& r = *e.record;
  if (e.kindA == Kind::Exit || e.kindB == Kind::Exit) {
    for (Collision* c : {&r.forA, &r.forB}) {
      c->fill_ = nullptr;
      c->contacts_.clear();
      c->impulse_ = Vector3{};
      c->relativeVelocity_ = Vector3{};
    }
  }
  if (e.kindA != Kind::None) Side(e.kindA, e, true);
  if (e.kindB != Kind::None) Side(e.kindB, e, false);
}

void ContactTracker::Side(Kind kind, const Event& e, bool sideA) {
  Record& r = *e.record;
  // A collider that left during this round (a hook switched it off, or destroyed its object at
  // once) may be freed memory from then on: the rest of the round reads the weak references.
  const bool raw = trustRaw_ && removals_ == removalsSeen_;
  Collider* self = raw ? (sideA ? e.rawA : e.rawB) : (sideA ? r.a().Get() : r.b().Get());
  Collider* other = raw ? (sideA ? e.rawB : e.rawA) : (sideA ? r.b().Get() : r.a().Get());
  if (!self || self->IsDestroying()) return;
  if (e.trigger && !other) return;  // nothing to name as the other collider
  if (!(sideA ? e.namedA : e.namedB)) return;
  Engine& engine = Engine::Current();

  // The hooks go to the collider's object and to its body's object. The list holds still while they
  // run: it is rebuilt only by the tracker's own look-ups (a hook adding a component is seen at the
  // collider's next delivery).
  const ContactListeners& listeners = ListenersAt(*self, listenEpoch_, epoch_);
  const std::vector<Component*>& list = e.trigger ? listeners.trigger : listeners.contact;
  if (list.empty()) {
    // The scan counted a listener that has been destroyed since: this side no longer hears the
    // pair, and one that comes later hears a begin. (The entry is looked for where the diff left
    // it: a world forgotten from a hook meanwhile takes its entries out.)
    if (e.entry < previous_.size() && previous_[e.entry].record.get() == &r)
      (sideA ? previous_[e.entry].heardA : previous_[e.entry].heardB) = false;
    return;
  }

  if (e.trigger) {
    const char* hook = kind == Kind::Enter ? "OnTriggerEnter" : kind == Kind::Stay ? "OnTriggerStay" : "OnTriggerExit";
    const unsigned bit = kind == Kind::Enter ? kHookTriggerEnter : kind == Kind::Stay ? kHookTriggerStay : kHookTriggerExit;
    for (Component* c : list) {
      if (!c->HasHooks(bit) || c->IsDestroying()) continue;
      switch (kind) {
        case Kind::Enter: engine.Guard(*c, hook, [c, other] { c->OnTriggerEnter(*other); }); break;
        case Kind::Stay: engine.Guard(*c, hook, [c, other] { c->OnTriggerStay(*other); }); break;
        case Kind::Exit: engine.Guard(*c, hook, [c, other] { c->OnTriggerExit(*other); }); break;
        case Kind::None: break;
      }
    }
    return;
  }
  const Collision* pc = sideA ? &r.forA : &r.forB;
  const char* hook = kind == Kind::Enter ? "OnCollisionEnter" : kind == Kind::Stay ? "OnCollisionStay" : "OnCollisionExit";
  const unsigned bit = kind == Kind::Enter ? kHookCollisionEnter : kind == Kind::Stay ? kHookCollisionStay : kHookCollisionExit;
  for (Component* c : list) {
    if (!c->HasHooks(bit) || c->IsDestroying()) continue;
    switch (kind) {
      case Kind::Enter: engine.Guard(*c, hook, [c, pc] { c->OnCollisionEnter(*pc); }); break;
      case Kind::Stay: engine.Guard(*c, hook, [c, pc] { c->OnCollisionStay(*pc); }); break;
      case Kind::Exit: engine.Guard(*c, hook, [c, pc] { c->OnCollisionExit(*pc); }); break;
      case Kind::None: break;
    }
  }
}

}  // namespace engine
