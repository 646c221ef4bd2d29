#include "game/splitter.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"

#include <stdexcept>

float Splitter::pitch = Splitter::kInitialPitch;

void Splitter::Start() {
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (!renderer) throw std::runtime_error("a Splitter needs a MeshRenderer on its own object");
  // A renderer with fewer than two materials has nothing to shift; at() makes that a logged error
  // of this hook rather than a write past the list.
  renderer->materials.at(1).mainTextureOffset = engine::Vector2{engine::Random::Range(0.0f, 1.0f), 0.0f};
}

void Splitter::PlayEffect() {
  _as->SetPitch(pitch);
  pitch = pitch + kPitchStep;
  _as->Play();
}
