// PhysicsWorld: one Bullet dynamics world (one per loaded scene). Objects pair by layer (group and
// mask both ways); static pieces sleep so that two of them never reach the narrow phase, and a
// trigger riding on a body ignores that body. Internal to engine/physics. Gravity (0, -9.81, 0); stepped only by PhysicsSystem, one fixed
// step at a time (Bullet keeps no accumulator of its own).
#pragma once

#include <memory>
#include <vector>

#include "physics_state.h"

namespace engine {

class ContactTracker;
class Scene;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene* scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene* scene() const { return scene_; }
  btDiscreteDynamicsWorld& world() { return *world_; }
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }

  // The tracker whose unread points come from this world's manifolds: it settles them before any
  // change to the world (every add, removal and step below).
  void SetContacts(ContactTracker* tracker) { contacts_ = tracker; }
  // Objects are added with their layer's bit as group and the matrix row as mask; a body with
  // the state it belongs to.
  void AddBody(btRigidBody& body, BodyState& owner, int layer, std::uint32_t mask);
  void RemoveBody(btRigidBody& body);
  void AddObject(btCollisionObject& object, int layer, std::uint32_t mask);
  void RemoveObject(btCollisionObject& object);
  void AddConstraint(btTypedConstraint& c);
  void RemoveConstraint(btTypedConstraint& c);

  // Ends every pair Bullet's broadphase holds, with its manifold, in one pass: for a world whose
  // objects are all about to leave it (its scene is going), since each removal would otherwise
  // sweep every pair. A step afterwards finds the pairs again.
  void ReleasePairs();

  // Hears the dynamic bodies a step moved (the awake ones).
  class BodyMoves {
   public:
    // Runs during Step, once Bullet is done with the step, for each body it moved, in Bullet's
    // order of its moving bodies; nothing of Bullet's may change meanwhile.
    virtual void BodyMoved(BodyState& body) = 0;

   protected:
    ~BodyMoves() = default;
  };
  // One step; moves hears of every body it moved.
  void Step(double dt, BodyMoves& moves);
  std::int64_t stepCount() const { return steps_; }

 private:
  Scene* scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::int64_t steps_ = 0;
  ContactTracker* contacts_ = nullptr;
  void BeforeChange();
  // Beside Bullet's array of collision objects, place for place: the state of each body (nullptr
  // for an object that is no body), so that the listing of moved bodies finds a body's state from
  // the cache line Bullet's own loop reads (the object's place in the array) and not through its
  // user pointer, a line further on.
  std::vector<BodyState*> owners_;
  void NoteAdded(btCollisionObject& object, BodyState* owner);
  void NoteRemoved(int place);
  void Renote();
};

}  // namespace engine
