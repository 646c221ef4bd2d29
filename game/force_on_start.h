// ForceOnStart: gives its object's rigid body a push at start: force in world axes, then
// relativeForce in the body's own axes, both ordinary forces acting for one physics step.
//
// Hooks: Start.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"

class ForceOnStart : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ForceOnStart>& t) {
    t.Field("force", &ForceOnStart::force);
    t.Field("relativeForce", &ForceOnStart::relativeForce);
  }

  void Start() override {
    engine::Rigidbody* rb = gameObject().GetComponent<engine::Rigidbody>();
    if (!rb) throw engine::MissingReferenceError("ForceOnStart needs a Rigidbody on its object");
    rb->AddForce(force);
    rb->AddRelativeForce(relativeForce);
  }

  engine::Vector3 force{};
  engine::Vector3 relativeForce{};
};
