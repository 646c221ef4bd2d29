/*
 * Emits bursts of particles from the object's position and moves them each frame until their life
 * runs out. Emit and EmitCount append to one vector, which Update ages, moves and compacts in
 * place. Awake reserves its room, and the random stream is seeded at the first burst.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace engine {

void ParticleBurst::Describe(ComponentType<ParticleBurst>& t) {
  t.Field("count", &ParticleBurst::count);
  t.Field("speed", &ParticleBurst::speed);
  t.Field("speedSpread", &ParticleBurst::speedSpread);
  t.Field("direction", &ParticleBurst::direction);
  t.Field("spreadAngle", &ParticleBurst::spreadAngle);
  t.Field("gravity", &ParticleBurst::gravity);
  t.Field("lifetime", &ParticleBurst::lifetime);
  t.Field("size", &ParticleBurst::size);
  t.Field("colors", &ParticleBurst::colors);
  t.Field("emitOnStart", &ParticleBurst::emitOnStart);
  t.Field("seed", &ParticleBurst::seed);
  t.Method("Emit", &ParticleBurst::Emit);
  t.Method("EmitCount", &ParticleBurst::EmitCount);
}

void ParticleBurst::Awake() {
  // Room for two bursts alive at once (one emitted while the last fades), made with the scene.
  particles_.reserve(2 * static_cast<size_t>(std::clamp(count, 0, kMostAtOnce)));
}

void ParticleBurst::Start() {
  if (emitOnStart) Emit();
}

void ParticleBurst::Emit() { EmitCount(count); }

void ParticleBurst::EmitCount(int n) {
  // Seeding happens once, so later bursts continue the stream instead of repeating the first;
  // changing seed afterwards has no effect.
  if (!seeded_) {
    random_.Seed(static_cast<std::uint64_t>(seed));
    seeded_ = true;
  }
  // A burst never holds more than a few thousand quads, whatever a scene asks for.
  if (n > kMostAtOnce) n = kMostAtOnce;
  const Vector3 origin = transform().Position();
  Vector3 dir = transform().TransformDirection(direction).Normalized();
  // A direction without length gives nothing to aim at, so up takes its place.
  if (dir == Vector3{}) dir = Vector3::Up();
  const Quaternion toDir = Quaternion::FromToRotation(Vector3::Up(), dir);
  for (int i = 0; i < n; ++i) {
    Particle p;
    const float cone = random_.Range(0.0f, spreadAngle) * Mathf::kDeg2Rad;
    const float around = random_.Range(0.0f, 2 * Mathf::kPi);
    // A unit vector tilted by cone from up; toDir then turns up onto dir. With cone = 0 it is (0,
    // 1, 0) and the particle flies along dir.
    const Vector3 local{std::sin(cone) * std::cos(around), std::cos(cone), std::sin(cone) * std::sin(around)};
    // A speed of 4 with speedSpread 0.25 gives 3 to 5.
    const float s = speed * (1 + random_.Range(-speedSpread, speedSpread));
    p.position = origin;
    p.velocity = (toDir * local) * s;
    p.color = colors.empty() ? Color::White() : colors[static_cast<size_t>(random_.Range(0, static_cast<int>(colors.size())))];
    p.life = lifetime * random_.Range(0.7f, 1.3f);
    p.size = size * random_.Range(0.7f, 1.3f);
    p.angle = random_.Range(0.0f, 360.0f);
    p.spin = random_.Range(-360.0f, 360.0f);
    particles_.push_back(p);
  }
}

void ParticleBurst::Update() {
  const float dt = Time::DeltaTime();
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    // Expired particles are not copied down, so survivors keep their order: of three, with the
    // second expired, the third moves to slot 1 and the size becomes 2.
    if (p.age >= p.life) continue;
    // Velocity changes first, so this frame's gravity already counts in its move.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

}  // namespace engine
