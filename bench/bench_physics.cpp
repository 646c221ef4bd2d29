// Cost of physics through the engine against bare Bullet: the same world of boxes falling onto a
// floor, 10 s at 100 steps a second (1,000 steps). (a) steps a Bullet world built by hand with the
// same solver settings; (b) runs engine frames, so it adds the scene sync, the pose write-back and
// the contact diffing with every hook dispatched to components. Setup is not timed.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int kSteps = 1000;
constexpr float kDt = 0.01f;

// Grid position of box i: about ten layers of columns, slightly offset so that the pile tumbles.
void BoxPose(int i, int count, float& x, float& y, float& z) {
  int side = static_cast<int>(std::ceil(std::sqrt(count / 10.0)));
  int layer = i / (side * side);
  int cell = i % (side * side);
  x = 1.5f * static_cast<float>(cell % side - side / 2) + 0.1f * static_cast<float>(layer % 3);
  z = 1.5f * static_cast<float>(cell / side - side / 2) + 0.07f * static_cast<float>(layer % 2);
  y = 1.0f + 1.5f * static_cast<float>(layer);
}

float FloorHalfSize(int count) { return 1.5f * static_cast<float>(std::ceil(std::sqrt(count / 10.0))) + 5; }

void BM_BareBullet(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::int64_t contacts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world.getSolverInfo().m_numIterations = 10;
    world.setForceUpdateAllAabbs(false);
    float h = FloorHalfSize(n);
    btBoxShape floorShape(btVector3(h, 0.5f, h));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    floor.forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&floor, 1, -1);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < n; ++i) {
      float x, y, z;
      BoxPose(i, n, x, y, z);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
      info.m_friction = 0.6f;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get(), 1, -1);
    }
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      world.stepSimulation(kDt, 0, kDt);
      // The least any user of the contacts does: look at every manifold once.
      for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
    }
    state.PauseTiming();
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(contacts);
}

struct ContactCounter : engine::Component {
  long long enters = 0, stays = 0, exits = 0;
  void OnCollisionEnter(const engine::Collision&) override { ++enters; }
  void OnCollisionStay(const engine::Collision&) override { ++stays; }
  void OnCollisionExit(const engine::Collision&) override { ++exits; }
};

void BM_ThroughEngine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  long long stays = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::EngineOptions options;
      options.echoLog = false;
      auto e = std::make_unique<engine::Engine>(options);
      float h = FloorHalfSize(n);
      engine::GameObject& floor = engine::GameObject::Create("Floor");
      floor.transform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<engine::BoxCollider>().SetSize({2 * h, 1, 2 * h});
      std::vector<ContactCounter*> counters;
      for (int i = 0; i < n; ++i) {
        float x, y, z;
        BoxPose(i, n, x, y, z);
        engine::GameObject& o = engine::GameObject::Create("Box");
        o.transform().SetPosition({x, y, z});
        o.AddComponent<engine::BoxCollider>();
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.SetAngularDrag(0);
        counters.push_back(&o.AddComponent<ContactCounter>());
      }
      state.ResumeTiming();
      for (int s = 0; s < kSteps; ++s) e->RunFrame(kDt);
      state.PauseTiming();
      for (auto* c : counters) stays += c->stays;
      e.reset();
    }
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(stays);
}

// The engine's own frame cost for the same number of objects and components, without physics: what
// (b) pays for running frames at all, whatever the physics does.
struct Idle : engine::Component {};

void BM_EngineFramesOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::EngineOptions options;
      options.echoLog = false;
      auto e = std::make_unique<engine::Engine>(options);
      for (int i = 0; i < n; ++i) {
        engine::GameObject& o = engine::GameObject::Create("Box");
        o.AddComponent<Idle>();
        o.AddComponent<Idle>();
        o.AddComponent<ContactCounter>();
      }
      state.ResumeTiming();
      for (int s = 0; s < kSteps; ++s) e->RunFrame(kDt);
      state.PauseTiming();
      e.reset();
    }
    state.ResumeTiming();
  }
}

BENCHMARK(BM_EngineFramesOnly)->Arg(500)->Arg(2000)->Arg(5000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBullet)->Arg(500)->Arg(2000)->Arg(5000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThroughEngine)->Arg(500)->Arg(2000)->Arg(5000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
