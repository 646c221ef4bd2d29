#include "engine/render/draw_interpolation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
constexpr float kSnapDegrees = 90.0f;  // a turn larger than this in one step is a jump too
}

void StepPoses::Record(const Transform& t, std::int64_t stepIndex, float snapDistance) {
  const Vector3 p = t.Position();
  const Quaternion q = t.Rotation();
  // A gap of a step or more (not recorded, just made) starts afresh, as does a jump.
  const bool fresh = step < 0 || step != stepIndex - 1 || Vector3::Distance(p, curPos) > snapDistance ||
                     Quaternion::Angle(q, curRot) > kSnapDegrees;
  prevPos = fresh ? p : curPos;
  prevRot = fresh ? q : curRot;
  curPos = p;
  curRot = q;
  step = stepIndex;
}

bool StepPoses::Drawn(const Transform& t, std::int64_t lastStep, float alpha, Vector3& position,
                      Quaternion& rotation) const {
  if (step != lastStep) return false;
  if (t.Position() != curPos || t.Rotation() != curRot) return false;
  position = Vector3::LerpUnclamped(prevPos, curPos, alpha);
  rotation = Quaternion::Slerp(prevRot, curRot, alpha);
  return true;
}

void DrawInterpolation::OnEnable() {
  listed_ = false;
  Engine::Current().Subsystem<DrawPoses>().Add(*this);
}

void DrawInterpolation::OnDisable() {
  if (DrawPoses* d = Engine::Current().FindSubsystem<DrawPoses>()) d->Remove(*this);
  own_.step = -1;
  listed_ = false;
}

void DrawInterpolation::RecordStep(std::int64_t step) {
  own_.Record(transform(), step, snapDistance);
  const std::uint64_t version = transform().TreeVersion();
  if (!listed_ || version != listedVersion_) {
    gameObject().GetComponentsInChildren(renderers_);
    listedVersion_ = version;
    listed_ = true;
  }
  // A mesh told to go stays listed until the end of the frame frees it, which changes the version.
  for (MeshRenderer* r : renderers_)
    if (!r->IsDestroying()) r->DrawPoseRecord().Record(r->transform(), step, snapDistance);
}

void DrawInterpolation::DrawnPose(const Transform& t, Vector3& position, Quaternion& rotation) {
  position = t.Position();
  rotation = t.Rotation();
  Engine* e = Engine::TryCurrent();
  const DrawPoses* poses = e ? e->FindSubsystem<DrawPoses>() : nullptr;
  const auto* d = poses ? t.gameObject().GetComponent<DrawInterpolation>() : nullptr;
  if (d && d->IsActiveAndEnabled()) d->OwnPoses().Drawn(t, poses->LastStep(), DrawPoses::Alpha(), position, rotation);
}

void DrawPoses::Schedule(FrameSchedule& s) {
  // After the portals' transit, which may still move what the step moved.
  s.Add(FramePhase::PostStep, "draw poses", [this](double) {
    ++step_;
    for (size_t i = 0; i < members_.size(); ++i) members_[i]->RecordStep(step_);
  }, 100);
}

void DrawPoses::Add(DrawInterpolation& d) {
  if (std::find(members_.begin(), members_.end(), &d) == members_.end()) members_.push_back(&d);
}

void DrawPoses::Remove(DrawInterpolation& d) { members_.erase(std::remove(members_.begin(), members_.end(), &d), members_.end()); }

float DrawPoses::Alpha() {
  Engine* e = Engine::TryCurrent();
  if (!e) return 1.0f;
  const Clock& clock = e->clock();
  const float a = clock.fixedDeltaTime > 0 ? static_cast<float>(clock.accumulator / clock.fixedDeltaTime) : 1.0f;
  return std::clamp(a, 0.0f, 1.0f);
}

}  // namespace engine
