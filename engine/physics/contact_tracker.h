// ContactTracker: contacts and trigger overlaps found by walking Bullet's manifolds once per step.
// A pair is keyed by the two colliders' instance ids (not pointers, so order and reuse cannot break
// determinism) and compared with the previous step's pairs for enter/stay/exit. The hooks run after
// the scan, in key order, never from inside Bullet. Internal to engine/physics.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_state.h"

namespace engine {

class Component;
class GameObject;

class ContactTracker {
 public:
  // A point counts as touching up to this gap; Bullet keeps points further apart than that.
  static constexpr float kSlop = 0.01f;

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
  struct Pending {
    std::int64_t idA, idB;
    Collider* a;
    Collider* b;
    PhysicsWorld* world;
    std::uint32_t first, count;  // into points_
    btVector3 impulseOnA;
  };
  struct Record {
    std::int64_t idA = 0, idB = 0;
    PhysicsWorld* world = nullptr;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Ref<GameObject> partyA, partyB;  // the body's object, else the collider's
    std::vector<ContactPoint> points;  // normals towards a
    Vector3 impulseOnA;
    Vector3 velA, velB;
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    bool fromPrevious;
    size_t index;
  };

  void Deliver(Kind kind, const Record& r);
  void Side(Kind kind, const Record& r, bool sideA);
  bool KeepAcrossReadd(const Record& r) const;

  std::vector<Pending> pending_;
  std::vector<ContactPoint> points_;
  std::vector<Record> previous_;
  std::vector<Record> current_;
  std::vector<Event> events_;
  std::vector<Component*> targets_;
  std::int64_t epoch_ = 0;
};

}  // namespace engine
