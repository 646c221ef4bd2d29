// HealthTarget: something that can be hit, for the health-bar demo: it holds a Health, shows it on
// a HealthUI from the start, and on Hit takes damage (back to full once it would drop to 0 or
// below, so the demo goes on) and is knocked by an impulse on its body.
//
// Hooks: Start.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"
#include "ozk_utils/health.h"
#include "ozk_utils/health_ui.h"

class HealthTarget : public engine::Component {
 public:
  Ozk::Utils::Health health;
  engine::Ref<Ozk::Utils::HealthUI> bar;
  engine::Ref<engine::Rigidbody> body;
  float damage = 15;
  engine::Vector3 knock{0, 1, 3};

  void Start() override { bar->SetHealth(health); }
  // Scene-wired: damage, and a knock when there is a body.
  void Hit();
  // Scene-wired: back to full.
  void Heal() { health.SetAmount(health.capacity); }

  static void Describe(engine::ComponentType<HealthTarget>& t) {
    t.Field("health", &HealthTarget::health);
    t.Field("bar", &HealthTarget::bar);
    t.Field("body", &HealthTarget::body);
    t.Field("damage", &HealthTarget::damage);
    t.Field("knock", &HealthTarget::knock);
    t.Method("Hit", &HealthTarget::Hit);
    t.Method("Heal", &HealthTarget::Heal);
  }
};
