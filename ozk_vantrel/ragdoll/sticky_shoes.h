// StickyShoes: the character's feet. They stick to the first solid surface a heel touches and
// hold the character's rigid body still there until a jump releases them, and they keep the heel
// stack of both shoes: level 0 shows no heel, 1 the two base pieces, n the base pieces and n - 1
// copies under each shoe, each copy at the bottom marker of the piece above it.
//
// The attach and release reach the character through the shared BoolCondition and OnAttach
// (wired to PMFlipper.FeetAttached). OnCollisionE / OnCollisionEC and Release are entry points for
// scene-wired events (a heel's contact relay, the character's OnJump).
//
// Hooks: Start (hides the base pieces at level 0); Update (the up-arrow key adds a heel level).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/events/scene_event.h"
#include "engine/math/vector.h"
#include "engine/physics/collision.h"

namespace engine {
template <class T>
class ComponentType;
class Collider;
class Puppet;
class Rigidbody;
}  // namespace engine

namespace Ozk::Utils {
class BoolCondition;
}

namespace Ozk::Vantrel {
class HeelPart;
}

namespace Ozk::Vantrel::Ragdoll {

class StickyShoes : public engine::Component {
 public:
  static constexpr float kReattachDelay = 1.0f;  // real seconds after a release

  static void Describe(engine::ComponentType<StickyShoes>& t);

  void Start() override;
  void Update() override;

  // Attach on touching a collider that is not a trigger (the collider itself, or a contact's
  // other party).
  void OnCollisionE(const engine::Collider& other);
  void OnCollisionEC(const engine::Collision& c);
  // Frees the body, clears the flag, and lets the feet stick again 1 s of real time later.
  void Release();
  void LevelUp();
  void LevelDown() {}

  // --- read by tests ---
  int Level() const { return _level; }
  // Where the feet would attach now: the bottom marker of the lowest left piece.
  engine::Vector3 AttachPoint() const;

  engine::SceneEvent<engine::Vector3> OnAttach;
  engine::Ref<Ozk::Utils::BoolCondition> isAttachedBool;
  engine::Ref<engine::Rigidbody> _rb;
  engine::Ref<engine::Puppet> _puppet;
  engine::LayerMask _layerMask;
  engine::Ref<Ozk::Vantrel::HeelPart> _leftHeel;
  engine::Ref<Ozk::Vantrel::HeelPart> _rightHeel;
  std::vector<engine::Ref<Ozk::Vantrel::HeelPart>> _leftStack;
  std::vector<engine::Ref<Ozk::Vantrel::HeelPart>> _rightStack;
  int _level = 0;
  engine::Vector3 _bottom{};

 private:
  void Attach(const engine::Collider* other);
  const Ozk::Vantrel::HeelPart& Lowest(const std::vector<engine::Ref<Ozk::Vantrel::HeelPart>>& stack,
                                       const engine::Ref<Ozk::Vantrel::HeelPart>& base) const;
  void CloneTransportFromTo(Ozk::Vantrel::HeelPart& from_, Ozk::Vantrel::HeelPart& to_);

  bool _canAttach = true;
};

}  // namespace Ozk::Vantrel::Ragdoll
