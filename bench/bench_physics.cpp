// Physics through the engine against bare Bullet, on one scene: a static floor 200 × 1 × 200 m with
// its top at y = 0 and N loose boxes of 0.5 m (mass 1, friction 1, no bounce, no damping, sleep
// thresholds 0.2 m/s and 0.2 rad/s) in about four layers of K × K, K = ceil(sqrt(N / 4)), 1 m apart from
// y = 1 m, each with a hashed jitter (±0.1 m across, 0–0.3 m up, ±0.4 rad about x), stepped 1,000 times
// at 0.01 s. Three ways, timed without setup:
//   Bare/N      a Bullet world set up as the engine sets it up, stepped by hand: the same values
//               reach Bullet in the same order, so it is the engine's simulation exactly (the
//               summary checks the final poses and the pairs begun);
//   Engine/N    engine frames of 0.01 s over Rigidbody + BoxCollider objects, no component listening;
//   Listened/N  the same with a registered component counting contact hooks on every box;
//   Begun/N     the same with a component on every box that hooks only begins and ends (no stays).
// The three run interleaved, round after round, so that a machine busy with other work slows them
// alike; each run's thread CPU time is kept, and at the end the ratios to Bare of each round and
// their median are printed. Contacts (pairs
// that begin touching) are counted once per N in an untimed run of each.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/thread_cpu_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component_registry.h"

namespace {

constexpr double kDt = 0.01;
constexpr float kBox = 0.5f;
constexpr float kSleep = 0.2f;
constexpr int kRounds = 3;

// 1,000 steps; HW_BENCH_STEPS=N for fewer (a run under valgrind's cachegrind, which counts the
// instructions and simulated cache misses of each function whatever else the machine runs).
int Steps() {
  static const int steps = [] {
    const char* s = std::getenv("HW_BENCH_STEPS");
    return s ? std::max(1, std::atoi(s)) : 1000;
  }();
  return steps;
}

// A well-mixed hash of (i, salt) in [0, 1).
float Hash01(std::uint32_t i, std::uint32_t salt) {
  std::uint64_t z = (static_cast<std::uint64_t>(i) << 32 | salt) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

struct Pose {
  float x, y, z, angleX;
};

Pose BoxPose(int i, int n) {
  const int k = static_cast<int>(std::ceil(std::sqrt(n / 4.0)));
  const int layer = i / (k * k), cell = i % (k * k);
  const float half = 0.5f * static_cast<float>(k - 1);
  const auto u = static_cast<std::uint32_t>(i);
  return {static_cast<float>(cell % k) - half + (Hash01(u, 1) - 0.5f) * 0.2f,
          1.0f + static_cast<float>(layer) + Hash01(u, 2) * 0.3f,
          static_cast<float>(cell / k) - half + (Hash01(u, 3) - 0.5f) * 0.2f, (Hash01(u, 4) - 0.5f) * 0.8f};
}

// A hash of every box's final pose, bit for bit, in box order: equal for the two worlds when they
// ran the same simulation.
struct PoseHash {
  std::uint64_t h = 1469598103934665603ull;
  void Add(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  void Add(engine::Vector3 p, const engine::Quaternion& q) {
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Add(v);
  }
};

// ---- bare Bullet, as the engine sets it up ----

// The rotation a box's transform holds, as the engine makes it (degrees, then normalised), so that
// both worlds hand Bullet the same bits.
btQuaternion BoxRotation(const Pose& p) {
  const engine::Quaternion q = engine::Quaternion::AngleAxis(p.angleX * 57.29578f, {1, 0, 0}).Normalized();
  return btQuaternion(q.x, q.y, q.z, q.w);
}

// The same simulation as the engine's world, step for step: the same values reach Bullet in the
// same order (bodies made at the origin and then placed, so that their first inertia tensor is the
// engine's too; the floor added after the bodies, as the engine's first sync adds static pieces
// after bodies), so that the two piles are one pile (PoseHash tells) and a ratio measures only what
// the engine adds.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape{btVector3(100, 0.5f, 100)};
  btCollisionObject floor;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit BareWorld(int n) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world.getSolverInfo().m_numIterations = 10;
    world.setForceUpdateAllAabbs(false);
    for (int i = 0; i < n; ++i) {
      const Pose p = BoxPose(i, n);
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(kBox / 2, kBox / 2, kBox / 2)));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
      info.m_friction = 1;
      info.m_restitution = 0;
      info.m_linearDamping = 0;
      info.m_angularDamping = 0;
      info.m_linearSleepingThreshold = kSleep;
      info.m_angularSleepingThreshold = kSleep;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      btRigidBody& b = *bodies.back();
      const btTransform pose(BoxRotation(p), btVector3(p.x, p.y, p.z));
      b.setWorldTransform(pose);
      b.setInterpolationWorldTransform(pose);
      b.setUserIndex(i + 1);
      world.addRigidBody(&b, 1, -1);
    }
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setInterpolationWorldTransform(floor.getWorldTransform());
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    floor.forceActivationState(ISLAND_SLEEPING);
    floor.setFriction(1);
    world.addCollisionObject(&floor, 1, -1);
  }
  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
  void Step() { world.stepSimulation(static_cast<btScalar>(kDt), 0, static_cast<btScalar>(kDt)); }

  // The poses as the engine writes them back to its transforms.
  std::uint64_t Hash() const {
    PoseHash hash;
    const btTransform noOffset(btQuaternion::getIdentity(), btVector3(0, 0, 0));
    for (const auto& b : bodies) {
      const btTransform pose = b->getWorldTransform() * noOffset.inverse();
      const btQuaternion r = pose.getRotation();
      hash.Add({pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z()},
               engine::Quaternion(r.x(), r.y(), r.z(), r.w()).Normalized());
    }
    return hash.h;
  }

  // Pairs touching (a point within 1 cm) now, as sorted keys.
  void Touching(std::vector<std::uint64_t>& out) {
    out.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
      bool touching = false;
      for (int j = 0; j < mf->getNumContacts() && !touching; ++j) touching = mf->getContactPoint(j).getDistance() <= 0.01f;
      if (!touching) continue;
      auto a = static_cast<std::uint64_t>(mf->getBody0()->getUserIndex() + 1);
      auto b = static_cast<std::uint64_t>(mf->getBody1()->getUserIndex() + 1);
      out.push_back(std::min(a, b) << 32 | std::max(a, b));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
};

// ---- through the engine ----

struct Listener : engine::Component {
  long long enters = 0, stays = 0, exits = 0;
  void OnCollisionEnter(const engine::Collision& c) override {
    // Each pair once: a box counts the floor, and of two boxes the one made first.
    if (!c.rigidbody() || c.gameObject()->GetInstanceID() > gameObject().GetInstanceID()) ++enters;
  }
  void OnCollisionStay(const engine::Collision&) override { ++stays; }
  void OnCollisionExit(const engine::Collision&) override { ++exits; }
};

// Hears every contact of its box but only its begin and end: the stays are delivered to nobody.
struct BeginEndListener : engine::Component {
  long long enters = 0, exits = 0;
  void OnCollisionEnter(const engine::Collision& c) override { enters += c.contactCount() > 0; }
  void OnCollisionExit(const engine::Collision&) override { ++exits; }
};

enum class Listen { Nobody, Everything, BeginsAndEnds };

struct EngineWorld {
  std::unique_ptr<engine::Engine> e;
  std::vector<Listener*> listeners;
  std::vector<engine::Transform*> boxes;

  EngineWorld(int n, Listen listen) {
    engine::EngineOptions options;
    options.echoLog = false;
    e = std::make_unique<engine::Engine>(options);
    RegisterPhysicsComponents(e->registry());
    e->registry().Add<Listener>("BenchListener");
    e->registry().Add<BeginEndListener>("BenchBeginEndListener");
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    auto& floorBox = floor.AddComponent<engine::BoxCollider>();
    floorBox.SetSize({200, 1, 200});
    floorBox.SetFriction(1);
    for (int i = 0; i < n; ++i) {
      const Pose p = BoxPose(i, n);
      engine::GameObject& o = engine::GameObject::Create("Box");
      o.transform().SetPositionAndRotation({p.x, p.y, p.z},
                                           engine::Quaternion::AngleAxis(p.angleX * 57.29578f, {1, 0, 0}));
      boxes.push_back(&o.transform());
      auto& box = o.AddComponent<engine::BoxCollider>();
      box.SetSize({kBox, kBox, kBox});
      box.SetFriction(1);
      auto& rb = o.AddComponent<engine::Rigidbody>();
      rb.SetAngularDrag(0);
      rb.SetSleepThresholds(kSleep, kSleep);
      if (listen == Listen::Everything) listeners.push_back(&o.AddComponent<Listener>());
      if (listen == Listen::BeginsAndEnds) o.AddComponent<BeginEndListener>();
    }
  }
  void Frame() { e->RunFrame(kDt); }
  std::uint64_t Hash() const {
    PoseHash hash;
    for (const engine::Transform* t : boxes) hash.Add(t->Position(), t->Rotation());
    return hash.h;
  }
};

std::map<std::string, std::vector<double>>& Times() {
  static std::map<std::string, std::vector<double>> t;  // seconds per run, by "kind/N"
  return t;
}

void BM_Bare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<BareWorld>(n);
    state.ResumeTiming();
    auto t0 = ThreadCpuSeconds();
    for (int s = 0; s < Steps(); ++s) w->Step();
    Times()["Bare/" + std::to_string(n)].push_back(ThreadCpuSeconds() - t0);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}

void RunEngine(benchmark::State& state, Listen listen) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<EngineWorld>(n, listen);
    state.ResumeTiming();
    auto t0 = ThreadCpuSeconds();
    for (int s = 0; s < Steps(); ++s) w->Frame();
    const char* kind = listen == Listen::Everything ? "Listened/" : listen == Listen::BeginsAndEnds ? "Begun/" : "Engine/";
    Times()[kind + std::to_string(n)].push_back(ThreadCpuSeconds() - t0);
    state.PauseTiming();
    if (engine::PhysicsSystem::Current().StepCount() != Steps()) state.SkipWithError("not one step per frame");
    w.reset();
    state.ResumeTiming();
  }
}
void BM_Engine(benchmark::State& state) { RunEngine(state, Listen::Nobody); }
void BM_Listened(benchmark::State& state) { RunEngine(state, Listen::Everything); }
void BM_Begun(benchmark::State& state) { RunEngine(state, Listen::BeginsAndEnds); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Summary(const std::vector<int>& sizes) {
  std::printf("\n%8s %10s %10s %10s %12s %12s %10s %10s\n", "boxes", "bare s", "engine s", "listened s",
              "engine/bare", "listened/bare", "bare pairs", "eng pairs");
  double firstBare = 0, firstEngine = 0, firstListened = 0;
  for (int n : sizes) {
    auto& bare = Times()["Bare/" + std::to_string(n)];
    auto& eng = Times()["Engine/" + std::to_string(n)];
    auto& lis = Times()["Listened/" + std::to_string(n)];
    auto& begun = Times()["Begun/" + std::to_string(n)];
    std::vector<double> re, rl, rb;
    for (size_t i = 0; i < bare.size() && i < eng.size() && i < lis.size(); ++i) {
      re.push_back(eng[i] / bare[i]);
      rl.push_back(lis[i] / bare[i]);
      if (i < begun.size()) rb.push_back(begun[i] / bare[i]);
    }
    // Contacts: pairs that begin touching, from an untimed run of each.
    long long bareEnters = 0;
    std::uint64_t bareHash = 0, engineHash = 0;
    {
      BareWorld w(n);
      std::vector<std::uint64_t> prev, now;
      for (int s = 0; s < Steps(); ++s) {
        w.Step();
        w.Touching(now);
        size_t j = 0;
        for (std::uint64_t k : now) {
          while (j < prev.size() && prev[j] < k) ++j;
          if (j == prev.size() || prev[j] != k) ++bareEnters;
        }
        prev.swap(now);
      }
      bareHash = w.Hash();
    }
    long long engineEnters = 0;
    {
      EngineWorld w(n, Listen::Everything);
      for (int s = 0; s < Steps(); ++s) w.Frame();
      for (auto* l : w.listeners) engineEnters += l->enters;
      engineHash = w.Hash();
    }
    const double b = Median(bare), e = Median(eng), l = Median(lis);
    std::printf("%8d %10.3f %10.3f %10.3f %12.3f %12.3f %10lld %10lld\n", n, b, e, l, Median(re), Median(rl),
                bareEnters, engineEnters);
    std::printf("%8s ratios by round: engine", "");
    for (double r : re) std::printf(" %.3f", r);
    std::printf("; listened");
    for (double r : rl) std::printf(" %.3f", r);
    std::printf("; begins and ends only");
    for (double r : rb) std::printf(" %.3f", r);
    std::printf(" (median %.3f)\n", Median(rb));
    std::printf("%8s final poses: bare %016llx, engine %016llx: %s\n", "", static_cast<unsigned long long>(bareHash),
                static_cast<unsigned long long>(engineHash),
                bareHash == engineHash && bareEnters == engineEnters ? "one simulation" : "THE TWO WORLDS DIFFER");
    if (n == sizes.front()) {
      firstBare = b;
      firstEngine = e;
      firstListened = l;
    } else {
      const double scale = static_cast<double>(n) / sizes.front();
      std::printf("%8s growth from %d boxes (x%.0f boxes): bare x%.2f, engine x%.2f, listened x%.2f\n", "",
                  sizes.front(), scale, b / firstBare, e / firstEngine, l / firstListened);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {500, 2000, 5000};
  // HW_BENCH_ROUNDS=1 for a quick look.
  int rounds = kRounds;
  if (const char* r = std::getenv("HW_BENCH_ROUNDS")) rounds = std::max(1, std::atoi(r));
  for (int r = 0; r < rounds; ++r)
    for (int n : sizes) {
      benchmark::RegisterBenchmark("Bare", BM_Bare)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("Engine", BM_Engine)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("Listened", BM_Listened)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("Begun", BM_Begun)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::vector<int> ran;
  for (int n : sizes)
    if (!Times()["Bare/" + std::to_string(n)].empty() && !Times()["Engine/" + std::to_string(n)].empty() &&
        !Times()["Listened/" + std::to_string(n)].empty())
      ran.push_back(n);
  if (!ran.empty()) Summary(ran);
  return 0;
}
