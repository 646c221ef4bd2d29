#include "physics_world.h"

#include "bullet_memory.h"
#include "contact_tracker.h"

namespace engine {

namespace {

int Group(int layer) { return static_cast<int>(1u << (layer & 31)); }

// Bullet's world takes a body out of its list of moving bodies by searching the list from the
// front, so that removing N bodies costs the square of N. This one keeps each listed body's place
// in the body's user index (ours: nothing else reads it) and takes it out at that place, the way
// Bullet's own removal does once it has found it (the last body moves into the gap), so the lists
// and the simulation stay exactly what they were.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteListed(body);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteListed(body);
  }
  // Bullet hands every awake dynamic body to its motion state here, after working out an
  // interpolated pose for it. Ours have no motion state (nothing reads that pose): the loop hands
  // the same bodies, in the same order, to the write-back instead, while Bullet's own reading of
  // each has just brought it into the cache.
  void synchronizeMotionStates() override {
    if (!moves_) return;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
      const auto place = static_cast<size_t>(body->getWorldArrayIndex());  // -1 (not listed) wraps past the end
      if (place >= owners_->size()) continue;
      if (BodyState* st = (*owners_)[place]) moves_->BodyMoved(*st);
    }
  }
  // Who hears of the moved bodies, during a step, and the bodies' states by their place.
  PhysicsWorld::BodyMoves* moves_ = nullptr;
  const std::vector<BodyState*>* owners_ = nullptr;

  void removeRigidBody(btRigidBody* body) override {
    const int i = body->getUserIndex();
    if (i >= 0 && i < m_nonStaticRigidBodies.size() && m_nonStaticRigidBodies[i] == body) {
      const int last = m_nonStaticRigidBodies.size() - 1;
      m_nonStaticRigidBodies.swap(i, last);
      m_nonStaticRigidBodies.pop_back();
      if (i < last) m_nonStaticRigidBodies[i]->setUserIndex(i);
    } else {
      m_nonStaticRigidBodies.remove(body);
    }
    body->setUserIndex(-1);
    btCollisionWorld::removeCollisionObject(body);
  }

 private:
  void NoteListed(btRigidBody* body) {
    const int n = m_nonStaticRigidBodies.size();
    body->setUserIndex(n > 0 && m_nonStaticRigidBodies[n - 1] == body ? n - 1 : -1);
  }
};

// Lets go of every pair of the broadphase, with its manifold, in one pass.
struct ReleaseEveryPair final : btOverlapCallback {
  bool processOverlap(btBroadphasePair&) override { return true; }
};

}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene) {
  PrepareBulletMemory();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Same world, same inputs, same run: no randomised solver order.
  world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  world_->getSolverInfo().m_numIterations = 10;
}

PhysicsWorld::~PhysicsWorld() {
  BeforeChange();
  // Whatever is still in the world belongs to components that outlive it: let go of it.
  ReleasePairs();
  for (int i = world_->getNumConstraints() - 1; i >= 0; --i) world_->removeConstraint(world_->getConstraint(i));
  auto& objects = world_->getCollisionObjectArray();
  for (int i = objects.size() - 1; i >= 0; --i) world_->removeCollisionObject(objects[i]);
}

void PhysicsWorld::BeforeChange() {
  if (contacts_) contacts_->Settle();
}

void PhysicsWorld::NoteAdded(btCollisionObject& object, BodyState* owner) {
  const int place = object.getWorldArrayIndex();
  const auto& objects = world_->getCollisionObjectArray();
  if (place < 0 || place >= objects.size() || objects[place] != &object ||
      owners_.size() + 1 != static_cast<size_t>(objects.size())) {
    Renote();
    return;
  }
  owners_.push_back(owner);
}

void PhysicsWorld::NoteRemoved(int place) {
  // Bullet moves its last object into the place it emptied.
  const auto& objects = world_->getCollisionObjectArray();
  if (place < 0 || static_cast<size_t>(place) >= owners_.size() ||
      owners_.size() != static_cast<size_t>(objects.size()) + 1) {
    Renote();
    return;
  }
  owners_[static_cast<size_t>(place)] = owners_.back();
  owners_.pop_back();
  if (place < objects.size() && objects[place]->getWorldArrayIndex() != place) Renote();
}

void PhysicsWorld::Renote() {
  // Not as expected of Bullet: every place looked up afresh.
  const auto& objects = world_->getCollisionObjectArray();
  owners_.assign(static_cast<size_t>(objects.size()), nullptr);
  for (int i = 0; i < objects.size(); ++i) {
    objects[i]->setWorldArrayIndex(i);
    if (btRigidBody::upcast(objects[i]))
      if (auto* h = static_cast<const PhysicsHandle*>(objects[i]->getUserPointer());
          h && h->kind == PhysicsHandle::Kind::Body)
        owners_[static_cast<size_t>(i)] = h->state;
  }
}

void PhysicsWorld::AddBody(btRigidBody& body, BodyState& owner, int layer, std::uint32_t mask) {
  BeforeChange();
  world_->addRigidBody(&body, Group(layer), static_cast<int>(mask));
  NoteAdded(body, &owner);
}

void PhysicsWorld::RemoveBody(btRigidBody& body) {
  BeforeChange();
  const int place = body.getWorldArrayIndex();
  world_->removeRigidBody(&body);
  NoteRemoved(place);
}

void PhysicsWorld::AddObject(btCollisionObject& object, int layer, std::uint32_t mask) {
  BeforeChange();
  world_->addCollisionObject(&object, Group(layer), static_cast<int>(mask));
  NoteAdded(object, nullptr);
}

void PhysicsWorld::RemoveObject(btCollisionObject& object) {
  BeforeChange();
  const int place = object.getWorldArrayIndex();
  world_->removeCollisionObject(&object);
  NoteRemoved(place);
}

void PhysicsWorld::AddConstraint(btTypedConstraint& c) { world_->addConstraint(&c, true); }

void PhysicsWorld::RemoveConstraint(btTypedConstraint& c) { world_->removeConstraint(&c); }

void PhysicsWorld::ReleasePairs() {
  btOverlappingPairCache* pairs = broadphase_->getOverlappingPairCache();
  if (pairs->getNumOverlappingPairs() == 0) return;
  BeforeChange();
  ReleaseEveryPair release;
  pairs->processAllOverlappingPairs(&release, dispatcher_.get());
}

void PhysicsWorld::Step(double dt, BodyMoves& moves) {
  BeforeChange();
  auto& dynamics = static_cast<DynamicsWorld&>(*world_);
  dynamics.moves_ = &moves;
  dynamics.owners_ = &owners_;
  world_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  dynamics.moves_ = nullptr;
  ++steps_;
}

}  // namespace engine
