#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input_state.h"

namespace engine {

const std::vector<std::pair<std::string, CanvasRenderMode>>& EnumNames<CanvasRenderMode>::Values() {
  static const std::vector<std::pair<std::string, CanvasRenderMode>> v = {
      {"ScreenSpace", CanvasRenderMode::ScreenSpace}, {"WorldSpace", CanvasRenderMode::WorldSpace}};
  return v;
}

void Canvas::Describe(ComponentType<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("scaleFactor", &Canvas::scaleFactor);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::Scale(int w, int h) const {
  if (scaleFactor > 0) return scaleFactor;
  if (w <= 0 || h <= 0) {
    w = Screen::Width();
    h = Screen::Height();
  }
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  return std::min(static_cast<float>(w) / referenceResolution.x, static_cast<float>(h) / referenceResolution.y);
}

void Canvas::Awake() { SyncTransformScale(); }
void Canvas::LateUpdate() { SyncTransformScale(); }

void Canvas::SyncTransformScale() {
  if (renderMode != CanvasRenderMode::ScreenSpace) return;
  const float s = Scale();
  if (transform().LocalScale() != Vector3{s, s, s}) transform().SetLocalScale({s, s, s});
}

}  // namespace engine
