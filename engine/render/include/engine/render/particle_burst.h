// ParticleBurst: bursts of small coloured quads (dust puffs, sparkles, confetti) that fly out of
// the object with a random velocity, fall with gravity, spin, shrink and fade over their life.
// Emit() (a scene-wired action) starts a burst of `count` particles; they advance in Update on
// game time, so slow motion slows them too. Random draws come from the component's own seeded
// source, so effects never shift the game's random sequence.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component_registry.h"

namespace engine {

struct Particle {
  Vector3 position, velocity;
  Color color;
  float age = 0, life = 1, size = 0.1f, angle = 0, spin = 0;
};

class ParticleBurst : public Component {
 public:
  int count = 16;
  float speed = 3;            // metres a second, along a random direction
  float speedSpread = 0.5f;   // fraction of speed added or removed at random
  Vector3 direction{0, 1, 0}; // mean direction of the burst
  float spreadAngle = 60;     // degrees around direction
  float gravity = 9.81f;      // metres a second squared, downwards
  float lifetime = 0.8f;      // seconds
  float size = 0.15f;         // metres
  std::vector<Color> colors{Color{1, 1, 1, 1}};  // each particle picks one
  bool emitOnStart = false;
  int seed = 1;

  static void Describe(ComponentType<ParticleBurst>& t);

  // Awake: makes room for the particles of two bursts. Start: one burst when emitOnStart. Update
  // (each frame, game time): moves, ages and drops the particles; the renderer draws what is left
  // after the frame's LateUpdate.
  void Awake() override;
  void Start() override;
  void Update() override;
  void Emit();
  // Emits n particles.
  void EmitCount(int n);

  const std::vector<Particle>& Particles() const { return particles_; }
  static constexpr int kMostAtOnce = 2000;  // particles of one burst, whatever a scene asks for

 private:
  std::vector<Particle> particles_;
  RandomSource random_;
  bool seeded_ = false;
};

}  // namespace engine
