/*
 * Drifts the object along world x with a sign fixed in Start and returns it to the start marker's
 * x near the end marker; SetX keeps y and z.
 */
#include "ozk_utils/cloud_x_mover.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace Ozk::Utils {

void CloudXMover::SetX(float x) {
  engine::Vector3 p = transform().Position();
  p.x = x;
  transform().SetPosition(p);
}

void CloudXMover::Start() {
  const float startX = _start->transform().Position().x;
  const float d = _end->transform().Position().x - startX;
  _direction = d > 0 ? 1 : -1;
  // Markers at x = 10 and 4 give d = -6 and direction -1, so r = 2 starts the object at 8.
  const float r = engine::Random::Range(0.0f, std::fabs(d));
  SetX(startX + r * static_cast<float>(_direction));
}

void CloudXMover::Update() {
  transform().Translate({engine::Time::DeltaTime() * _speed * static_cast<float>(_direction), 0, 0},
                        engine::Space::World);
  if (std::fabs(transform().Position().x - _end->transform().Position().x) < kWrapWindow)
    SetX(_start->transform().Position().x);
}

}  // namespace Ozk::Utils
