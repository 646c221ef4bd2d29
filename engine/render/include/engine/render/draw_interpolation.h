// DrawInterpolation: draws its object, and every mesh under it, between the poses they had after
// the last two fixed steps. The simulation moves a body in steps of the fixed step (0.01 s), so
// at 60 frames a second a frame shows one step or two, and a body in flight judders by a step's
// way every third frame; drawn between its last two step poses it glides. Only the picture
// moves: transforms, and with them the game and the headless trace, keep the simulated poses.
// Put it on the character's root and on a camera that moves in fixed steps.
//
// A mesh or camera moved since the last step (by hand, or by the physics' own interpolation) is
// drawn where it stands; a jump longer than snapDistance in one step (a teleport) is drawn at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_subsystem.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace engine {

class MeshRenderer;
class Transform;

// A transform's world poses after the last two fixed steps.
struct StepPoses {
  Vector3 prevPos{}, curPos{};
  Quaternion prevRot{}, curRot{};
  std::int64_t step = -1;  // the step whose pose cur holds; -1: never recorded
  // Notes the pose after a step: the last one becomes the previous one, unless it is a jump.
  void Record(const Transform& t, std::int64_t stepIndex, float snapDistance);
  // The pose to draw at, with alpha the share of a step that has passed since the last step.
  // False when it should be drawn where it stands (not recorded in the last step, or moved since).
  bool Drawn(const Transform& t, std::int64_t lastStep, float alpha, Vector3& position, Quaternion& rotation) const;
};

class DrawInterpolation : public Component {
 public:
  float snapDistance = 1.0f;  // metres in one step: a longer move is a jump, drawn at once

  static void Describe(ComponentType<DrawInterpolation>& t) { t.Field("snapDistance", &DrawInterpolation::snapDistance); }

  // When enabled: joins the recording; when disabled: leaves it.
  void OnEnable() override;
  void OnDisable() override;

  // After each fixed step (and the portals' transit): notes its own pose and each mesh's under it.
  void RecordStep(std::int64_t step);
  const StepPoses& OwnPoses() const { return own_; }

  // The pose to draw a transform at: a camera's with a DrawInterpolation, or its own.
  static void DrawnPose(const Transform& t, Vector3& position, Quaternion& rotation);

 private:
  StepPoses own_;
  // The meshes under it, gathered again only when the hierarchy under it changes (its tree
  // version): a tall heel stack would otherwise be walked every step.
  std::vector<MeshRenderer*> renderers_;
  std::uint64_t listedVersion_ = 0;
  bool listed_ = false;
};

// The recording: every enabled DrawInterpolation, after every fixed step, and the frame's share
// of a step for drawing.
class DrawPoses : public EngineSubsystem {
 public:
  void Schedule(FrameSchedule& s) override;
  void Add(DrawInterpolation& d);
  void Remove(DrawInterpolation& d);
  std::int64_t LastStep() const { return step_; }
  // The share of a step that has passed since the last step (1 when time stands still).
  static float Alpha();

 private:
  std::vector<DrawInterpolation*> members_;
  std::int64_t step_ = 0;
};

}  // namespace engine
