/*
 * Each change of the attached health reaches SetValue, which redraws the bar and starts a
 * coroutine that counts down and then hands over to two fade tweens. _isVis stays set from that
 * call until the image's fade completes, and it gates the per-frame rotation. SetHealth has to
 * come before SetValue, because the fraction needs the attached capacity.
 */
#include "ozk_utils/health_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace Ozk::Utils {

namespace {
void SetAlpha(engine::Image& image, float a) { image.SetAlpha(a); }
}  // namespace

void HealthUI::Start() {
  SetAlpha(*_sliderIMG, 0);
  SetAlpha(*_sliderBG, 0);
}

void HealthUI::SetHealth(Health& h) {
  h.OnChange.Subscribe(*this, [self = engine::Ref<HealthUI>(this)](float value) {
    if (self) self->SetValue(value);
  });
  _health = &h;
  _healthAlive = h.Lifetime();
  _hasHealth = true;
}

const Health& HealthUI::AttachedHealth() const {
  // The raw pointer cannot show that its Health has died; the token expires with it, so it is
  // tested before the dereference.
  if (!_health || _healthAlive.expired())
    throw engine::MissingReferenceError("HealthUI on \"" + gameObject().Path() + "\" has no health attached");
  return *_health;
}

void HealthUI::SetValue(float value) {
  // An amount of 25 with capacity 100 fills 0.25. Capacity is read here, so changing it alone does
  // not redraw the bar.
  _sliderIMG->SetFillAmount(value / AttachedHealth().capacity);
  _isVis = true;
  SetAlpha(*_sliderIMG, 1);
  SetAlpha(*_sliderBG, 1);
  _waitTime = _showTime;
  // One countdown at a time, and no fade working against the alpha just set.
  StopAllCoroutines();
  _disappearTweener.Kill();
  _disappearTweenerBG.Kill();
  StartCoroutine(WaitAndDisappear());
}

engine::Routine HealthUI::WaitAndDisappear() {
  while (_waitTime >= 0) {
    _waitTime -= engine::Time::UnscaledDeltaTime();
    co_await engine::WaitForEndOfFrame();
  }
  _disappearTweener.Kill();
  _disappearTweenerBG.Kill();
  _disappearTweener = FadeOut(*_sliderIMG).OnComplete([self = engine::Ref<HealthUI>(this)] {
    if (self) self->_isVis = false;
  });
  _disappearTweenerBG = FadeOut(*_sliderBG);
}

engine::Tweener HealthUI::FadeOut(engine::Image& image) {
  engine::Ref<engine::Image> target(&image);
  engine::Color end = image.color;
  end.a = 0;
  return engine::Tween::To([target] { return target->color; }, [target](engine::Color c) { target->SetColor(c); },
                           end, kFadeSeconds)
      .SetTarget(image);
}

void HealthUI::Update() {
  if (!_isVis) return;
  _sliderBG->transform().SetRotation(engine::Quaternion::Identity());
  _sliderIMG->transform().SetRotation(engine::Quaternion::Identity());
}

}  // namespace Ozk::Utils
