/*
 * Ties each interface component type to a string in the registry; the string stands apart from the
 * class name, so a class can be renamed without touching it.
 */
#include "engine/ui/register_components.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "image_fade.h"
#include "engine/ui/show_hide.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterInterfaceComponents(ComponentRegistry& r) {
  r.Add<Canvas>("Canvas");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
  r.Add<ShowHide>("ShowHide");
  r.Add<ImageFade>("ImageFade");
}

}  // namespace engine
