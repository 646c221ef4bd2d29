// After each step the poses of the bodies Bullet moved go to their transforms; each frame the
// interpolated ones are drawn between their last two poses.
#include "physics_system_impl.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

using namespace physics_internal;

void PhysicsSystem::Impl::WriteBack() {
  int deepest = 0;
  for (Rigidbody* rb : moved) deepest = std::max(deepest, rb->State().depth);
  if (deepest > 0) {
    // By depth, keeping Bullet's order within a depth (a counting sort into kept storage).
    depthStarts.assign(static_cast<size_t>(deepest) + 2, 0);
    for (Rigidbody* rb : moved) ++depthStarts[static_cast<size_t>(rb->State().depth) + 1];
    for (size_t d = 1; d < depthStarts.size(); ++d) depthStarts[d] += depthStarts[d - 1];
    writeOrder.resize(moved.size());
    for (Rigidbody* rb : moved) writeOrder[depthStarts[static_cast<size_t>(rb->State().depth)]++] = rb;
    moved.swap(writeOrder);
  }
  for (Rigidbody* rb : moved) {
    BodyState& st = rb->State();
    if (!st.world || rb->isKinematic_) continue;
    btRigidBody& b = *st.body;
    Transform& t = rb->transform();
    btTransform pose = b.getWorldTransform() * st.comOffset.inverse();
    Vector3 p = FromBt(pose.getOrigin());
    Quaternion q = FromBt(pose.getRotation());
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
    t.SetPositionAndRotation(p, q);
    st.seenVersion = t.Version();
    st.seenValid = true;
  }
  moved.clear();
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
