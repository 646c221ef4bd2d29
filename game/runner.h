// Runner: an endless runner along world +z. Holding the pointer speeds it up, letting go slows it
// down; the camera's field of view follows the acceleration and the pitch of its own sound the
// speed. It lays pooled track tiles 50 units apart ahead of itself, never two of one template in a
// row. Its speed is in world units per frame, not per second.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"

class Runner : public engine::Component {
 public:
  static constexpr float kTileSpacing = 50;
  static constexpr float kLayAhead = 100;         // a tile is laid while zPos is nearer than this
  static constexpr int kCopiesPerTemplate = 2;
  static constexpr float kHeldAcceleration = 0.15f;
  static constexpr float kAccelerationCap = 1.2f;  // above this speed no acceleration is applied
  static constexpr float kFieldOfViewPerAcceleration = 10;
  static constexpr float kMinFieldOfView = 60, kMaxFieldOfView = 80;
  static constexpr float kMinPitch = 1.25f, kMaxPitch = 3;
  static constexpr float kMinVolume = 0.5f, kMaxVolume = 0.7f;

  float speed = 0;
  float acceleration = 0;
  std::vector<engine::Ref<engine::GameObject>> Tiles;

  // At start: camera and sound, two pooled copies of every tile template, the first tiles.
  void Start() override;
  // Each frame: acceleration, speed, field of view, sound, at most one tile, then the step.
  void Update() override;

  float ZPos() const { return zPos; }
  engine::Camera* Cam() const { return cam.Get(); }

  static void Describe(engine::ComponentType<Runner>& t) {
    t.Field("speed", &Runner::speed);
    t.Field("acceleration", &Runner::acceleration);
    t.Field("Tiles", &Runner::Tiles);
    t.Field("starTiles", &Runner::starTiles);
  }

 private:
  // Picks num: a template other than the one laid last, uniformly among the others. With a
  // single template (or a list of one template only) it is that one; false with no templates.
  bool ChooseTile();
  void LayTile();

  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::AudioSource> aud;
  float zPos = 0;
  int starTiles = 2;
  int prevRand = 0;
  int num = 0;
};
