/*
 * Freezes a rigid body when a heel touches a solid collider, and builds the heels taller one pair
 * at a time. Both contact hooks funnel into Attach, which reports the left heel's lowest point
 * through OnAttach, stops the body and raises the shared attached flag. Release undoes the freeze
 * and, after a delay, re-arms `_canAttach`, which gates the next attachment. Levelling up moves
 * the lowest piece, and with it the point that the next attachment reports.
 */
#include "ozk_vantrel/ragdoll/sticky_shoes.h"

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "engine/scene/component_registry.h"
#include "ozk_utils/bool_condition.h"
#include "ozk_vantrel/heel_part.h"
#include "rilv_utils/time_manager.h"

namespace Ozk::Vantrel::Ragdoll {

using Ozk::Vantrel::HeelPart;

void StickyShoes::Describe(engine::ComponentType<StickyShoes>& t) {
  t.Field("OnAttach", &StickyShoes::OnAttach);
  t.Field("isAttachedBool", &StickyShoes::isAttachedBool);
  t.Field("_rb", &StickyShoes::_rb);
  t.Field("_puppet", &StickyShoes::_puppet);
  t.Field("_layerMask", &StickyShoes::_layerMask);
  t.Field("_leftHeel", &StickyShoes::_leftHeel);
  t.Field("_rightHeel", &StickyShoes::_rightHeel);
  t.Field("_leftStack", &StickyShoes::_leftStack);
  t.Field("_rightStack", &StickyShoes::_rightStack);
  t.Field("_level", &StickyShoes::_level);
  t.Field("_bottom", &StickyShoes::_bottom);
  t.Method("OnCollisionE", &StickyShoes::OnCollisionE);
  t.Method("OnCollisionEC", &StickyShoes::OnCollisionEC);
  t.Method("Release", &StickyShoes::Release);
  t.Method("LevelUp", &StickyShoes::LevelUp);
  t.Method("LevelDown", &StickyShoes::LevelDown);
}

// Level 0 means no heels, so the base pair is hidden; at other levels the scene's own active state
// stands.
void StickyShoes::Start() {
  if (_level != 0) return;
  _rightHeel->gameObject().SetActive(false);
  _leftHeel->gameObject().SetActive(false);
}

void StickyShoes::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::UpArrow)) LevelUp();
}

// A scene may set the level without filling the stacks: then the lowest piece there is, the base
// piece when the stack is empty, stands in for the missing copies.
const HeelPart& StickyShoes::Lowest(const std::vector<engine::Ref<HeelPart>>& stack, const engine::Ref<HeelPart>& base) const {
  // At level 1 the base piece is the lowest; from level 2 it is the newest copy, since LevelUp
  // hangs each copy from the bottom of the one before.
  return _level >= 2 && !stack.empty() ? *stack.back() : *base;
}

engine::Vector3 StickyShoes::AttachPoint() const { return Lowest(_leftStack, _leftHeel)._bottomT->transform().Position(); }

void StickyShoes::OnCollisionE(const engine::Collider& other) { Attach(&other); }

void StickyShoes::OnCollisionEC(const engine::Collision& c) { Attach(c.collider()); }

// Listeners of OnAttach run first, while the body still has its velocity and the attached flag is
// not yet raised by this contact. Triggers leave the shoes armed, so a solid contact can still
// attach afterwards.
void StickyShoes::Attach(const engine::Collider* other) {
  if (!_canAttach) return;
  if (!other) throw engine::MissingReferenceError("the contact's collider is gone");
  if (other->IsTrigger()) return;
  OnAttach.Invoke(AttachPoint());
  engine::Rigidbody& rb = *_rb;
  rb.SetAngularVelocity({0, 0, 0});
  rb.SetVelocity({0, 0, 0});
  rb.SetIsKinematic(true);
  isAttachedBool->value = true;
  _canAttach = false;
}

void StickyShoes::Release() {
  _rb->SetIsKinematic(false);
  isAttachedBool->value = false;
  engine::Ref<StickyShoes> self(this);
  // The body is free at once, but contacts are ignored until the delay ends, so the surface just
  // left cannot catch it again immediately. The Ref lets the callback do nothing if the shoes are
  // destroyed meanwhile.
  Rilv::Utils::TimeManager::Instance().DoWithDelay(kReattachDelay, [self] {
    if (StickyShoes* me = self.Get()) me->_canAttach = true;
  });
}

// Going from 0 to 1 only shows the base pair. From 1 to 2 a copy goes at the base's bottom marker,
// and from 2 to 3 the next goes at the first copy's marker.
void StickyShoes::LevelUp() {
  if (_level <= 0) {
    _rightHeel->gameObject().SetActive(true);
    _leftHeel->gameObject().SetActive(true);
    ++_level;
    return;
  }
  // Anchors before anything changes: the bottom markers of the lowest pieces.
  const HeelPart& leftLowest = Lowest(_leftStack, _leftHeel);
  const HeelPart& rightLowest = Lowest(_rightStack, _rightHeel);
  const engine::Vector3 leftAnchor = leftLowest._bottomT->transform().Position();
  const engine::Vector3 rightAnchor = rightLowest._bottomT->transform().Position();

  HeelPart& rightBase = *_rightHeel;
  HeelPart& leftBase = *_leftHeel;
  HeelPart* rightCopy = engine::Instantiate(rightBase.gameObject()).GetComponent<HeelPart>();
  HeelPart* leftCopy = engine::Instantiate(leftBase.gameObject()).GetComponent<HeelPart>();
  CloneTransportFromTo(rightBase, *rightCopy);
  CloneTransportFromTo(leftBase, *leftCopy);
  _rightStack.emplace_back(rightCopy);
  _leftStack.emplace_back(leftCopy);
  rightCopy->transform().SetPosition(rightAnchor);
  leftCopy->transform().SetPosition(leftAnchor);
  ++_level;
}

void StickyShoes::CloneTransportFromTo(HeelPart& from_, HeelPart& to_) {
  // The parent comes first because the local scale copied next is relative to it.
  to_.transform().SetParent(from_.transform().Parent(), true);
  to_.transform().SetLocalScale(from_.transform().LocalScale());
  to_.transform().SetRotation(from_.transform().Rotation());
}

}  // namespace Ozk::Vantrel::Ragdoll
