/*
 * Each LateUpdate picks the active virtual camera of highest priority and copies its pose onto
 * this object.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

VirtualCamera* CameraBrain::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (Component* c : Engine::Current().LiveComponents()) {
    auto* v = dynamic_cast<VirtualCamera*>(c);
    if (!v || v->IsDestroying() || !v->IsActiveAndEnabled()) continue;
    // Strictly greater, so of two cameras at priority 10 the one awoken first wins.
    if (!best || v->priority > best->priority) best = v;
  }
  return best;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* v = LiveCamera();
  // With no virtual camera live, the object keeps its last pose.
  if (!v || &v->gameObject() == &gameObject()) return;
  transform().SetPositionAndRotation(v->transform().Position(), v->transform().Rotation());
}

}  // namespace engine
