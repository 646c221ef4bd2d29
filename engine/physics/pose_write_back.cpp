// After each step the poses of the bodies Bullet moved go to their transforms; each frame the
// interpolated ones are drawn between their last two poses.
#include "engine/physics/physics_system_impl.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

using namespace physics_internal;

void PhysicsSystem::Impl::WriteBack() {
  bool nested = false;
  for (Rigidbody* rb : moved) nested = nested || rb->State().depth > 0;
  if (nested)
    std::stable_sort(moved.begin(), moved.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->State().depth < b->State().depth; });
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

void PhysicsSystem::LateFrame() {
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
