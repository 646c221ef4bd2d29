/*
 * Owns the Bullet parts of one world and moves bodies, plain collision objects and constraints in
 * and out of it. Those are borrowed by reference, so callers must keep them alive while they are
 * in the world. On the way in a layer becomes a filter group bit.
 */
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Layer 3 gives 8. Masking with 31 keeps the shift in range, and the unsigned shift lets layer 31
// reach the top bit.
int Group(int layer) { return static_cast<int>(1u << (layer & 31)); }

}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Same world, same inputs, same run: no randomised solver order.
  world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  world_->getSolverInfo().m_numIterations = 10;
}

PhysicsWorld::~PhysicsWorld() {
  // Whatever is still in the world belongs to components that outlive it: let go of it.
  for (int i = world_->getNumConstraints() - 1; i >= 0; --i) world_->removeConstraint(world_->getConstraint(i));
  auto& objects = world_->getCollisionObjectArray();
  // Backwards, because each removal shrinks the array. Constraints have gone first, as they refer
  // to bodies.
  for (int i = objects.size() - 1; i >= 0; --i) world_->removeCollisionObject(objects[i]);
}

void PhysicsWorld::AddBody(btRigidBody& body, int layer, std::uint32_t mask) {
  world_->addRigidBody(&body, Group(layer), static_cast<int>(mask));
}

void PhysicsWorld::RemoveBody(btRigidBody& body) { world_->removeRigidBody(&body); }

void PhysicsWorld::AddObject(btCollisionObject& object, int layer, std::uint32_t mask) {
  world_->addCollisionObject(&object, Group(layer), static_cast<int>(mask));
}

void PhysicsWorld::RemoveObject(btCollisionObject& object) { world_->removeCollisionObject(&object); }

// True turns off collisions between the two linked bodies.
void PhysicsWorld::AddConstraint(btTypedConstraint& c) { world_->addConstraint(&c, true); }

void PhysicsWorld::RemoveConstraint(btTypedConstraint& c) { world_->removeConstraint(&c); }

void PhysicsWorld::Step(double dt) {
  // With 0 as its substep limit Bullet advances by exactly dt, without splitting it or carrying a
  // remainder over.
  world_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  ++steps_;
}

}  // namespace engine
