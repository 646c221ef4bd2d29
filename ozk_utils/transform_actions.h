// TransformActions: one-shot pose actions for scene-wired events (detach from the parent, copy
// another object's position or rotation), and optionally copying a reference object's pose in
// every frame.
//
// Hooks: Update (the per-frame copies: position first, then rotation).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class TransformActions : public engine::Component {
 public:
  static void Describe(engine::ComponentType<TransformActions>& t) {
    t.Field("_reference", &TransformActions::_reference);
    t.Field("_copyPositionInUpdate", &TransformActions::_copyPositionInUpdate);
    t.Field("_copyRotationInUpdate", &TransformActions::_copyRotationInUpdate);
    t.Method("SetParentToNull", &TransformActions::SetParentToNull);
    t.Method("CopyPosition", &TransformActions::CopyPosition);
    t.Method("CopyRotation", &TransformActions::CopyRotation);
  }

  void Update() override {
    if (_copyPositionInUpdate) CopyPosition(_reference);
    if (_copyRotationInUpdate) CopyRotation(_reference);
  }
  // Detaches the holder; it keeps its world pose.
  void SetParentToNull() { transform().DetachFromParent(); }
  void CopyPosition(engine::Ref<engine::GameObject> _ref) { transform().SetPosition(_ref->transform().Position()); }
  void CopyRotation(engine::Ref<engine::GameObject> _ref) { transform().SetRotation(_ref->transform().Rotation()); }

  engine::Ref<engine::GameObject> _reference;
  bool _copyPositionInUpdate = false;
  bool _copyRotationInUpdate = false;
};

}  // namespace Ozk::Utils
