// ContactTracker: contacts and trigger overlaps found by walking Bullet's manifolds once per step.
// A pair is keyed by the two colliders' instance ids (not pointers, so order and reuse cannot break
// determinism) and compared with the previous step's pairs for enter/stay/exit. The hooks run after
// the scan, in key order, never from inside Bullet. Only pairs that someone hears are tracked, and
// only a side that hears is filled (contact_listeners.h): a side that starts listening while its
// pair touches gets an enter, one that stops gets nothing more. Internal to engine/physics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_listeners.h"
#include "engine/physics/physics_state.h"

namespace engine {

class Component;
class GameObject;

class ContactTracker {
 public:
  // A point counts as touching up to this gap; Bullet keeps points further apart than that.
  static constexpr float kSlop = 0.01f;

  // Grows whenever the set of listeners may have grown (physics_system: objects made, bodies
  // registered or moved between colliders); the scan trusts cached answers until it changes.
  void SetListenEpoch(std::int64_t epoch) { listenEpoch_ = epoch; }
  // A collider left the simulation: from the next delivery round on, until the records naming it
  // have ended, every record's colliders are looked up through their weak references.
  void ColliderRemoved() { ++removals_; }
  // Adds the touching pairs of one world after its step.
  void Scan(PhysicsWorld& world);
  // Compares with the previous step and calls the hooks; keeps this step's pairs.
  void Dispatch();
  // A world is going away with its scene: its pairs end without hooks.
  void Forget(PhysicsWorld* world);
  int PairCount() const { return static_cast<int>(previous_.size()); }
  // Grows by one at the end of every Dispatch.
  std::int64_t Epoch() const { return epoch_; }

 private:
  // One collider pair's touching points in one manifold, read again when the record is filled
  // (the manifold stays valid until the next step).
  struct Pending {
    std::int64_t idA, idB;
    Collider* a;
    Collider* b;
    PhysicsWorld* world;
    const btPersistentManifold* manifold;
    bool swapped;  // a is the manifold's body 1
    bool asleep;   // Bullet left the manifold as it was: both objects sleep
    bool heardA, heardB;
    size_t order;  // place in the scan: the dispatcher's manifold order, which does not depend on addresses
  };
  struct Record {
    std::int64_t idA = 0, idB = 0;
    PhysicsWorld* world = nullptr;
    bool trigger = false;
    Ref<Collider> a, b;
    // The same colliders, read directly while no collider has left the simulation since the
    // last round: a collider is freed only after it has left, and its records end in the round
    // after it did.
    Collider* rawA = nullptr;
    Collider* rawB = nullptr;
    // What each side is handed, kept from step to step and refreshed in place (no allocation,
    // no reference counting for a pair that stays).
    Collision forA, forB;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    bool heardA = false, heardB = false;  // filled and delivered for this side
    bool namedA = false, namedB = false;  // this side's record names the parties
  };
  enum class Kind { None, Enter, Stay, Exit };
  struct Event {
    Kind kindA, kindB;
    bool fromPrevious;
    size_t index;
  };

  // Whether anyone hears the collider's pairs of this kind.
  bool Heard(Collider& c, bool trigger) const { return MayBeHeard(c, trigger, listenEpoch_); }
  // HeardBits of a Bullet object, from its cache or found again.
  int HeardOf(const btCollisionObject& o) const;
  void Fill(Record& r, size_t first, size_t last);
  void Name(Record& r, bool sideA, const Pending& p);
  void Deliver(const Event& e, Record& r);
  void Side(Kind kind, Record& r, bool sideA);
  bool KeepAcrossReadd(const Record& r) const;

  std::vector<Pending> pending_;
  // Records live on the heap so that the per-step lists move pointers, not records.
  std::vector<std::unique_ptr<Record>> previous_;
  std::vector<std::unique_ptr<Record>> next_;
  std::vector<std::unique_ptr<Record>> spare_;
  std::vector<Event> events_;
  std::vector<Component*> targets_;
  std::int64_t epoch_ = 0;
  std::int64_t listenEpoch_ = 0;
  std::int64_t removals_ = 0, removalsSeen_ = 0;
  bool trustRaw_ = false;
};

}  // namespace engine
