/*
 * Play sets the image's alpha and hands the rest to a tween held in tween_, which Stop or the next
 * Play kills.
 */
#include "image_fade.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace engine {

void ImageFade::Describe(ComponentType<ImageFade>& t) {
  t.Field("image", &ImageFade::image);
  t.Field("from", &ImageFade::from);
  t.Field("to", &ImageFade::to);
  t.Field("duration", &ImageFade::duration);
  t.Field("unscaledTime", &ImageFade::unscaledTime);
  t.Method("Play", &ImageFade::Play);
  t.Method("Stop", &ImageFade::Stop);
}

void ImageFade::Play() {
  Image* img = image ? image.Get() : gameObject().GetComponent<Image>();
  if (!img) return;
  // Killed before the alpha is set, or the old fade could go on writing over the new one.
  tween_.Kill();
  img->color.a = from;
  // The callbacks hold a Ref, not the raw pointer, so that they can test on each step whether the
  // image still exists.
  Ref<Image> ref(img);
  tween_ = Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                     [ref](float a) {
                       if (ref) ref->color.a = a;
                     },
                     to, duration)
               .SetTarget(*img)
               .SetUpdate(unscaledTime);
}

void ImageFade::Stop() { tween_.Kill(); }

}  // namespace engine
