// PoolManager: ready-made copies of templates, handed out in strict rotation. Every template gets a
// queue of copies made once (CreatePool); Reuse takes the copy that has waited longest, shows and
// places it, and puts it at the back of the queue again, so a copy still in view is taken when its
// turn comes. Each frame every copy more than 25 units behind the camera along z is hidden.
// Instance is the pool manager created last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"

class PoolManager : public engine::Component {
 public:
  // How far behind the camera (along z) a copy may lie before it is hidden.
  static constexpr float kHideBehind = 25;

  // A first-in first-out queue of copies. Pools never grow once made, so taking the front and
  // appending it at the back is a turn of the head around a fixed ring.
  struct Queue {
    std::vector<engine::Ref<engine::GameObject>> copies;
    std::size_t head = 0;
    std::size_t Count() const { return copies.size(); }
    // The copy at position i from the front.
    engine::GameObject* At(std::size_t i) const { return copies[(head + i) % copies.size()].Get(); }
  };

  // The pool manager in use (the last one created), or nullptr when there is none.
  static PoolManager* Instance() { return _instance.Get(); }

  // The key of a template in the pool: the engine's identity number of that object.
  static int KeyOf(const engine::GameObject& gameObj);

  // Makes numberOfObj hidden copies of gameObj (at its own pose, without parent) under its key;
  // nothing when the template has a pool already.
  void CreatePool(engine::GameObject& gameObj, int numberOfObj);
  // Shows the copy that has waited longest, puts it at position with orientation, and sends it to
  // the back of its queue. Throws for a key without a pool or with an empty pool.
  void Reuse(int gameObjKey, engine::Vector3 position, engine::Quaternion orientation);
  // The same without moving the copy.
  void Reuse(int gameObjKey);

  // At creation: becomes the instance.
  void Awake() override;
  // At start: the camera of the object tagged "MainCamera".
  void Start() override;
  // Each frame: hides every copy that lies more than 25 units behind the camera.
  void Update() override;

  const std::map<int, Queue>& Pools() const { return pool; }
  engine::Camera* Cam() const { return cam.Get(); }

  static void Describe(engine::ComponentType<PoolManager>& t) {
    t.Method("CreatePool", &PoolManager::CreatePool);
    t.Method<void(int, engine::Vector3, engine::Quaternion)>("Reuse", &PoolManager::Reuse);
    t.Method<void(int)>("Reuse", &PoolManager::Reuse);
  }

 private:
  engine::GameObject& TakeFront(int gameObjKey);

  static engine::Ref<PoolManager> _instance;
  std::map<int, Queue> pool;
  engine::Ref<engine::Camera> cam;
};

// The camera of the scene object tagged "MainCamera"; throws when there is none.
engine::Camera& MainCameraByTag();
