// After each step the poses of the bodies Bullet moved go to their transforms; each frame the
// interpolated ones are drawn between their last two poses.
#include "physics_system_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

using namespace physics_internal;

namespace {

// Every entry of the pose finite and not zero: then x * identity is x exactly (each entry gains
// only zeros, and the origin the product of finite rows with zeros).
bool PlainPose(const btTransform& t) {
  const auto plain = [](btScalar v) { return v != 0 && std::fabs(v) <= 1e30f; };
  const btMatrix3x3& m = t.getBasis();
  for (int r = 0; r < 3; ++r)
    if (!plain(m[r].x()) || !plain(m[r].y()) || !plain(m[r].z())) return false;
  const btVector3& o = t.getOrigin();
  return plain(o.x()) && plain(o.y()) && plain(o.z());
}

}  // namespace

void PhysicsSystem::Impl::Writer::BodyMoved(BodyState& st) {
  if (impl.nestedBodies == 0) {
    impl.WriteOne(st);
  } else {
    impl.moved.push_back(&st);
  }
}

void PhysicsSystem::Impl::WriteBack() {
  if (moved.empty()) return;
  int deepest = 0;
  for (BodyState* st : moved) deepest = std::max(deepest, st->depth);
  if (deepest > 0) {
    // By depth, keeping Bullet's order within a depth (a counting sort into kept storage).
    depthStarts.assign(static_cast<size_t>(deepest) + 2, 0);
    for (BodyState* st : moved) ++depthStarts[static_cast<size_t>(st->depth) + 1];
    for (size_t d = 1; d < depthStarts.size(); ++d) depthStarts[d] += depthStarts[d - 1];
    writeOrder.resize(moved.size());
    for (BodyState* st : moved) writeOrder[depthStarts[static_cast<size_t>(st->depth)]++] = st;
    moved.swap(writeOrder);
  }
  for (BodyState* st : moved) WriteOne(*st);
  moved.clear();
}

void PhysicsSystem::Impl::WriteOne(BodyState& st) {
  // Bullet lists only dynamic bodies, and nothing switches one to kinematic during a step.
  if (!st.world) return;
  btRigidBody& b = *st.body;
  Transform& t = *st.transform;
  const btTransform& world = b.getWorldTransform();
  // The object's pose is the body's moved back by the centre of mass: with the centre at the
  // object's origin, multiplying by the identity gives the body's own pose bit for bit but where
  // an entry is zero or not finite (a signed zero or a NaN can come out otherwise), so only those
  // poses are multiplied.
  const btTransform pose = st.comAtOrigin && PlainPose(world) ? world : world * st.comInverse;
  Vector3 p = FromBt(pose.getOrigin());
  Quaternion q = FromBt(pose.getRotation());
  // Only interpolated bodies are drawn between their last two poses (a body that starts being
  // interpolated starts afresh: havePoses is cleared).
  if (st.interpolated) {
    if (st.havePoses) {
      st.prevPos = st.curPos;
      st.prevRot = st.curRot;
    } else {
      st.prevPos = p;
      st.prevRot = q;
    }
    st.curPos = p;
    st.curRot = q;
    st.havePoses = true;
    st.writtenStep = sys.steps_;
  }
  t.SetPositionAndRotation(p, q);
  st.seenVersion = t.Version();
  st.seenValid = true;
}

void PhysicsSystem::Interpolate() {
  Engine* e = Engine::TryCurrent();
  if (!e) return;
  const Clock& clock = e->clock();
  float alpha = clock.fixedDeltaTime > 0 ? static_cast<float>(clock.accumulator / clock.fixedDeltaTime) : 1.0f;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (Rigidbody* rb : impl_->interpolated) {
    BodyState& st = rb->State();
    if (rb->isKinematic_ || !st.havePoses) continue;
    Transform& t = rb->transform();
    if (t.Version() != st.seenVersion) continue;  // moved by hand: leave it be
    if (st.writtenStep != steps_) {
      // Bullet did not move it in the last step (asleep): it stands where it was written.
      st.prevPos = st.curPos;
      st.prevRot = st.curRot;
    }
    t.SetPositionAndRotation(Vector3::LerpUnclamped(st.prevPos, st.curPos, alpha),
                             Quaternion::Slerp(st.prevRot, st.curRot, alpha));
    st.seenVersion = t.Version();
  }
}

}  // namespace engine
