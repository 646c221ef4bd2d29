#include "engine/ui/image.h"

#include "engine/math/mathf.h"

namespace engine {

const std::vector<std::pair<std::string, FillMethod>>& EnumNames<FillMethod>::Values() {
  static const std::vector<std::pair<std::string, FillMethod>> v = {{"Horizontal", FillMethod::Horizontal},
                                                                    {"Vertical", FillMethod::Vertical}};
  return v;
}

void Image::Describe(ComponentType<Image>& t) {
  DescribeRect(t);
  t.Field("color", &Image::color);
  t.Field("sprite", &Image::sprite);
  t.Field("fillAmount", &Image::fillAmount_);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("cornerRadius", &Image::cornerRadius);
  t.Method("SetFillAmount", &Image::SetFillAmount);
  t.Method("SetAlpha", &Image::SetAlpha);
}

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

}  // namespace engine
