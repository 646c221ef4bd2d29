/*
 * Ties component types to the strings by which scene files name them.
 */
#include "engine/render/register_components.h"

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/image_fade.h"
#include "engine/ui/show_hide.h"
#include "engine/ui/text.h"

namespace engine {

// Each string stands apart from its C++ type name: a class can be renamed freely while its string
// stays, but changing a string leaves scenes that use the old one without a match.
void RegisterMediaComponents(ComponentRegistry& r) {
  r.Add<MeshRenderer>("MeshRenderer");
  r.Add<Camera>("Camera");
  r.Add<Light>("Light");
  r.Add<ParticleBurst>("ParticleBurst");
  r.Add<Canvas>("Canvas");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
  r.Add<AudioSource>("AudioSource");
  r.Add<ShowHide>("ShowHide");
  r.Add<ImageFade>("ImageFade");
}

}  // namespace engine
