/*
 * Gives each object an id, 0 without an engine, and a token that expires with it.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"

namespace engine {

Object::Object() : token_(std::make_shared<const Object*>(this)) {
  Engine* e = Engine::TryCurrent();
  id_ = e ? e->NextInstanceId() : 0;
}

Object::~Object() {
  if (Engine* e = Engine::TryCurrent()) e->NoteObjectGone();
}

}  // namespace engine
