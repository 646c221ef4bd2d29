// Scene: the objects of one loaded scene file (or the keep-across-loads scene). It owns its
// objects; their hierarchy lives in their transforms. Prototypes (templates that fields refer to,
// for copying at run time) belong to the scene too but are never awake.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object_list.h"

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex, std::string path);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  // Position in the build list; -1 for a scene that is not in it.
  int BuildIndex() const { return buildIndex_; }
  const std::string& Path() const { return path_; }
  bool IsPersistent() const { return persistent_; }

  // A new object owned by this scene, at its root.
  GameObject& CreateObject(std::string name);
  GameObject& CreatePrototype(std::string name);
  // Root objects in creation order.
  std::vector<GameObject*> RootObjects() const;
  // Every object, creation order.
  const ObjectList& Objects() const { return objects_; }
  // By path of names from the root ("Player/Body").
  GameObject* Find(std::string_view path) const;

  // Engine side.
  std::unique_ptr<GameObject> Release(GameObject& object);
  void Adopt(std::unique_ptr<GameObject> object);
  void Erase(GameObject& object) { EraseEach({&object}); }
  // Erases objects (of any scenes) with their subtrees, as the end of a frame does: each leaves its
  // parent first (one pass over a parent's children, however many of them go), then each subtree
  // is freed, children before their parent, in the order given.
  static void EraseEach(const std::vector<GameObject*>& objects);
  // Every object at once (the scene's unload, once their hooks have run): linear in their number.
  void EraseAll();
  bool IsPrototype(const GameObject& object) const;
  void SetPersistent(bool p) { persistent_ = p; }
  // Awake once its objects have been awoken; objects built before that get no activation hooks.
  bool IsAwake() const { return awake_; }
  void SetAwake() { awake_ = true; }
  // Being unloaded: no longer awake, so what its hooks create in it now goes with it unawoken, and
  // destruction requests for its objects are left to the unload.
  bool IsUnloading() const { return unloading_; }
  void SetUnloading() {
    unloading_ = true;
    awake_ = false;
    objects_.KeepGaps(true);
  }
  void ClearPrototypes();

  // Slot for a subsystem's per-scene data (the physics world), owned by that subsystem.
  void* subsystemData = nullptr;

 private:
  std::string name_;
  int buildIndex_;
  std::string path_;
  bool persistent_ = false;
  bool awake_ = false;
  bool unloading_ = false;
  void EraseSubtree(GameObject& object);

  ObjectList objects_;
  std::vector<std::unique_ptr<GameObject>> prototypes_;
};

}  // namespace engine
