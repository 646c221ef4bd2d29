/*
 * Converts event arguments between a Transform and its game object, keeping null as null.
 */
#include "engine/events/event_args.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine::event_args {

Object* FromTransform(Transform* t) { return t ? &t->gameObject() : nullptr; }
// The static_cast is unchecked, so the object passed in must really be a GameObject.
Transform* ToTransform(Object* gameObject) {
  return gameObject ? &static_cast<GameObject*>(gameObject)->transform() : nullptr;
}

}  // namespace engine::event_args
