// HealthUI: a health bar of two world-space images (a filled bar over its background), typically
// hanging over a character. Invisible until the health changes; then it shows the new fraction for
// _showTime seconds of real time and fades out over 1 s of game time. While shown it is kept at the
// world's identity rotation, level and unturned whatever its holder does.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tweener.h"
#include "engine/ui/image.h"
#include "ozk_utils/health.h"

namespace Ozk::Utils {

class HealthUI : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 1;

  // Shows h from now on: every change of its amount shows the bar. Attaching does not show it.
  void SetHealth(Health& h);
  // Scene-wired, and called on every change of the attached health: fills the bar to
  // value / capacity and shows it for the full show time. A change restarts the show time and
  // stops a fade that is running, so the bar always stays _showTime after the last change.
  void SetValue(float value);

  // At start: both images transparent (their colour kept).
  void Start() override;
  // Each frame while shown: both images back at the identity rotation.
  void Update() override;

  bool IsVisible() const { return _isVis; }

  static void Describe(engine::ComponentType<HealthUI>& t) {
    t.Field("_sliderIMG", &HealthUI::_sliderIMG);
    t.Field("_sliderBG", &HealthUI::_sliderBG);
    t.Field("_showTime", &HealthUI::_showTime);
    t.Method("SetValue", &HealthUI::SetValue);
  }

 private:
  engine::Routine WaitAndDisappear();
  const Health& AttachedHealth() const;
  engine::Tweener FadeOut(engine::Image& image);

  engine::Ref<engine::Image> _sliderIMG;
  engine::Ref<engine::Image> _sliderBG;
  const Health* _health = nullptr;
  std::weak_ptr<const Health*> _healthAlive;
  float _showTime = 2;
  bool _hasHealth = false;
  bool _isVis = false;
  engine::Tweener _disappearTweener;
  engine::Tweener _disappearTweenerBG;
  float _waitTime = 0;
};

}  // namespace Ozk::Utils
