/*
 * Narrows a contact down to the character, compares its body's up axis with the trampoline's, then
 * either sets a launch velocity or calls DieQuestionMark. Objects without a PMFlipper are ignored.
 */
#include "game/trampoline.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "ozk_vantrel/pm_flipper.h"

#include <stdexcept>

void Trampoline::Shoot(const engine::Collision& c) {
  engine::GameObject* other = c.gameObject();
  if (!other) return;
  auto* f = other->GetComponent<Ozk::Vantrel::PMFlipper>();
  if (!f) return;
  float d = engine::Vector3::Dot(f->_bodyT->transform().Up(), transform().Up());
  // The dot product is the cosine of the tilt: 20 degrees gives about 0.94 and launches, 30 gives
  // about 0.87 and does not.
  if (d < kUprightDot) {
    f->DieQuestionMark();
    return;
  }
  engine::Transform& t = transform();
  engine::Vector3 v = t.Right() * shootSpeed.x + t.Up() * shootSpeed.y + t.Forward() * shootSpeed.z;
  auto* rb = other->GetComponent<engine::Rigidbody>();
  if (!rb) throw std::runtime_error("the character on a trampoline has no Rigidbody on its root");
  rb->SetVelocity(v);
  f->SetStruggleTrue();
}

void Trampoline::Describe(engine::ComponentType<Trampoline>& t) {
  t.Field("shootSpeed", &Trampoline::shootSpeed);
  t.Method("Shoot", &Trampoline::Shoot);
}
