// ImageFade: a scene-wired action that fades an interface image's alpha from one value to
// another (a white flash on a death, a banner fading out), on the engine's tweens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tweener.h"

namespace engine {

class Image;

class ImageFade : public Component {
 public:
  Ref<Image> image;  // absent: the image on this object
  float from = 1;
  float to = 0;
  float duration = 0.4f;
  bool unscaledTime = false;  // true: runs on real time, unaffected by slow motion

  static void Describe(ComponentType<ImageFade>& t);

  // Sets the alpha to `from` and starts the fade (a running one stops where it is).
  void Play();
  void Stop();
  // OnDestroy: stops the fade where it is.
  void OnDestroy() override { Stop(); }

 private:
  Tweener tween_;
};

}  // namespace engine
