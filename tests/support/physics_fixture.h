// Shared fixture of the physics tests: a real engine, real Bullet worlds, one physics step a frame,
// and a component that records the contact and trigger hooks it receives.
//
// Contract: PhysicsTest holds one TestEngine (every component type registered, physics included)
// for the whole test. A test that wants a fresh world per case (a table of cases in one test) makes
// a TestEngine of its own inside the loop; while it lives it is the current engine, and Box() and
// Floor() create into whichever engine is current. Steps() always steps the fixture's engine.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/test_engine.h"

namespace hwtest {

// The names every physics test speaks in.
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

struct HookRecorder : engine::Component {
  int enter = 0, stay = 0, exit = 0;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  std::vector<std::string> log;  // "enter Floor", "texit Zone", in call order
  engine::Collision last;
  bool lastValid = false;

  void OnCollisionEnter(const engine::Collision& c) override { Note("enter", c, enter); }
  void OnCollisionStay(const engine::Collision& c) override { Note("stay", c, stay); }
  void OnCollisionExit(const engine::Collision& c) override { Note("exit", c, exit); }
  void OnTriggerEnter(engine::Collider& c) override { NoteT("tenter", c, triggerEnter); }
  void OnTriggerStay(engine::Collider& c) override { NoteT("tstay", c, triggerStay); }
  void OnTriggerExit(engine::Collider& c) override { NoteT("texit", c, triggerExit); }

 private:
  void Note(const char* what, const engine::Collision& c, int& n) {
    ++n;
    last = c;
    lastValid = true;
    log.push_back(std::string(what) + " " + (c.gameObject() ? c.gameObject()->Name() : "?"));
  }
  void NoteT(const char* what, engine::Collider& c, int& n) {
    ++n;
    log.push_back(std::string(what) + " " + c.gameObject().Name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:

  // One physics step (0.01 s) per call.
  void Steps(int n) { engine.Frames(n, 0.01); }

  engine::GameObject& Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size, bool body,
                          float mass = 1) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetPosition(pos);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    if (body) o.AddComponent<engine::Rigidbody>().SetMass(mass);
    return o;
  }
  engine::GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false); }

  TestEngine engine;
};

}  // namespace hwtest
