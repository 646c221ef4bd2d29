// RendererActions: swaps a renderer's material for another, for scene-wired events.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_registry.h"

namespace Ozk::Utils {

class RendererActions : public engine::Component {
 public:
  static void Describe(engine::ComponentType<RendererActions>& t) {
    t.Field("_renderer", &RendererActions::_renderer);
    t.Field("_destinationMat", &RendererActions::_destinationMat);
    t.Method("SetMaterialToDest", &RendererActions::SetMaterialToDest);
  }

  // Assigns over the renderer's current material without keeping the old one, so this component
  // cannot switch back. _renderer has to be wired before the call; calling again just assigns the
  // same material.
  void SetMaterialToDest() { _renderer->material() = _destinationMat; }

  engine::Ref<engine::MeshRenderer> _renderer;
  // Held by value, unlike the renderer, which is reached through a Ref.
  engine::Material _destinationMat;
};

}  // namespace Ozk::Utils
