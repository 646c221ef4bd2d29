// Where Bullet's rigid bodies live: side by side in slabs of their own, instead of one by one among
// their scene objects' other pieces. Bullet's step walks every awake body several times (integration,
// islands, the solver's setup and its write-back); bodies made among objects, transforms, colliders
// and shapes are spread over many times the memory and cost the step cache and TLB misses that the
// same bodies made together do not. A freed slot is taken first by the next body; slabs are never
// given back (like Bullet's recycled blocks, bullet_memory.h). Sanitizer builds make each body on its
// own, so that their checks see every one. Internal to engine/physics.
#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

namespace engine {

struct BodyRelease {
  void operator()(btRigidBody* body) const;
};
using BodyPtr = std::unique_ptr<btRigidBody, BodyRelease>;

BodyPtr MakeBody(const btRigidBody::btRigidBodyConstructionInfo& info);

}  // namespace engine
