/*
 * Advances its object along z, derives the camera's field of view and the sound from the pointer
 * and speed, and lays track from PoolManager's rings. Start makes the pools before the first
 * tiles. ChooseTile has to set num before each LayTile, which places that template, records it in
 * prevRand and moves zPos on.
 */
#include "game/runner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "game/pool_manager.h"

namespace {

PoolManager& Pool() {
  PoolManager* p = PoolManager::Instance();
  if (!p) throw engine::MissingReferenceError("Runner: there is no PoolManager");
  return *p;
}

}  // namespace

void Runner::Start() {
  cam.Reset(&MainCameraByTag());
  aud.Reset(gameObject().GetComponent<engine::AudioSource>());
  for (const auto& tile : Tiles) Pool().CreatePool(*tile, kCopiesPerTemplate);
  for (int i = 0; i < starTiles; ++i)
    if (ChooseTile()) LayTile();
}

bool Runner::ChooseTile() {
  if (Tiles.empty()) return false;
  // Drawing until the template differs can only end when another template exists.
  bool another = false;
  for (const auto& tile : Tiles) another |= PoolManager::KeyOf(*tile) != prevRand;
  if (!another) {
    num = PoolManager::KeyOf(*Tiles.front());
    return true;
  }
  // LayTile leaves num equal to prevRand, which is what lets the next call enter this loop;
  // repeats of the last template are drawn again.
  while (prevRand == num) {
    const int i = engine::Random::Range(0, static_cast<int>(Tiles.size()));
    num = PoolManager::KeyOf(*Tiles[static_cast<size_t>(i)]);
  }
  return true;
}

void Runner::LayTile() {
  Pool().Reuse(num, {0, 0, zPos}, engine::Quaternion::Identity());
  prevRand = num;
  zPos += kTileSpacing;
}

void Runner::Update() {
  const float dt = engine::Time::DeltaTime();
  // The clamp below keeps speed within 1, so this fails only for a higher value set from
  // elsewhere. Letting go at speed 0.25 gives acceleration -0.5: over 0.02 s speed falls by 0.01
  // and the field of view by 0.1, within its limits.
  if (speed <= kAccelerationCap) {
    // A speed below 0 from a scene counts as standing still (no root of a negative number).
    acceleration = engine::Input::GetMouseButton(0) ? kHeldAcceleration : -std::sqrt(std::max(speed, 0.0f));
    speed += acceleration * dt;
    cam->fieldOfView = std::clamp(cam->fieldOfView + acceleration * dt * kFieldOfViewPerAcceleration,
                                  kMinFieldOfView, kMaxFieldOfView);
  }
  speed = std::clamp(speed, 0.0f, 1.0f);
  // Speed 1 gives about 3.16, cut to 3; below about 0.156 the lower limit holds.
  aud->SetPitch(std::clamp(std::sqrt(10 * speed), kMinPitch, kMaxPitch));
  aud->SetVolume(std::clamp(0.3f * speed, kMinVolume, kMaxVolume));
  // With zPos 100 and the runner at 0.5, 100 < 100.5 lays a tile and zPos becomes 150.
  if (zPos < transform().Position().z + kLayAhead && ChooseTile()) LayTile();
  transform().Translate({0, 0, speed}, engine::Space::World);
}
