/*
 * Turns by speed times frame time: 10 over 0.02 s gives 0.2 degrees.
 */
#include "game/simple_rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void SimpleRotator::Update() {
  transform().Rotate(engine::Vector3{0, engine::Time::DeltaTime() * speed, 0}, engine::Space::World);
}
