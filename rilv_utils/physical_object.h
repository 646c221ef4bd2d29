// PhysicalObject: a base for components that act on their own object's rigid body, which it takes
// at creation.
//
// Hooks: Awake.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"

namespace Rilv::Utils {

class PhysicalObject : public engine::Component {
 public:
  static void Describe(engine::ComponentType<PhysicalObject>& t) { t.Field("_rb", &PhysicalObject::_rb); }

  void Awake() override { _rb.Reset(gameObject().GetComponent<engine::Rigidbody>()); }

  engine::Ref<engine::Rigidbody> _rb;
};

}  // namespace Rilv::Utils
