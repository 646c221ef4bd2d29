/*
 * Keeps a fixed ring of copies for each template, filed under the template's instance id, and
 * shows and hides those copies instead of making new ones. CreatePool has to run for a template
 * before either Reuse, and both of those take their copy through TakeFront, which also turns the
 * ring. Update hides copies left behind the camera found in Start, without changing the ring
 * order.
 */
#include "game/pool_manager.h"

#include <stdexcept>
#include <string>

engine::Ref<PoolManager> PoolManager::_instance;

engine::Camera& MainCameraByTag() {
  engine::GameObject* holder = engine::GameObject::FindWithTag("MainCamera");
  if (!holder) throw engine::MissingReferenceError("no object is tagged \"MainCamera\"");
  engine::Camera* camera = holder->GetComponent<engine::Camera>();
  if (!camera) throw engine::MissingReferenceError("\"" + holder->Path() + "\" (tagged \"MainCamera\") has no Camera");
  return *camera;
}

int PoolManager::KeyOf(const engine::GameObject& gameObj) { return static_cast<int>(gameObj.GetInstanceID()); }

void PoolManager::Awake() { _instance.Reset(this); }

void PoolManager::Start() { cam.Reset(&MainCameraByTag()); }

void PoolManager::CreatePool(engine::GameObject& gameObj, int numberOfObj) {
  const int key = KeyOf(gameObj);
  if (pool.count(key)) return;
  Queue& queue = pool[key];
  // A negative count would become a huge size in the cast; here it leaves an empty pool instead.
  if (numberOfObj > 0) queue.copies.reserve(static_cast<std::size_t>(numberOfObj));
  for (int i = 0; i < numberOfObj; ++i) {
    engine::GameObject& copy = engine::Instantiate(gameObj);
    copy.SetActive(false);
    queue.copies.emplace_back(&copy);
  }
}

engine::GameObject& PoolManager::TakeFront(int gameObjKey) {
  auto it = pool.find(gameObjKey);
  if (it == pool.end()) throw std::out_of_range("PoolManager.Reuse: no pool for the key " + std::to_string(gameObjKey));
  Queue& queue = it->second;
  // Must come before At, which takes a remainder by the number of copies.
  if (queue.copies.empty())
    throw std::out_of_range("PoolManager.Reuse: the pool of the key " + std::to_string(gameObjKey) + " is empty");
  engine::GameObject* copy = queue.At(0);
  if (!copy)
    throw engine::MissingReferenceError("PoolManager.Reuse: a copy of the key " + std::to_string(gameObjKey) +
                                        " was destroyed");
  // With two copies the head runs 0, 1, 0. It moves only after the checks, so a throw leaves the
  // order unchanged.
  queue.head = (queue.head + 1) % queue.copies.size();
  return *copy;
}

void PoolManager::Reuse(int gameObjKey, engine::Vector3 position, engine::Quaternion orientation) {
  engine::GameObject& copy = TakeFront(gameObjKey);
  copy.SetActive(true);
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(orientation);
}

void PoolManager::Reuse(int gameObjKey) { TakeFront(gameObjKey).SetActive(true); }

void PoolManager::Update() {
  const float camZ = cam->transform().Position().z;
  for (auto& [key, queue] : pool) {
    for (const auto& ref : queue.copies) {
      engine::GameObject* copy = ref.Get();
      // With the camera at z = 100, a copy at 74 is hidden (99 < 100) and one at 75 stays.
      if (copy && copy->ActiveSelf() && copy->transform().Position().z + kHideBehind < camZ) copy->SetActive(false);
    }
  }
}
