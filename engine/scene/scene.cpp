/*
 * Keeps the objects alive through owning pointers, while the hierarchy between them is raw
 * pointers from transform to transform. Creating, adopting and releasing an object change only
 * ownership, so destroying one also means cutting its parent and child links; the erasing methods
 * and the destructor do both. Prototypes sit in a list of their own, which the lookups do not
 * walk.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, std::string path)
    : name_(std::move(name)), buildIndex_(buildIndex), path_(std::move(path)) {}

Scene::~Scene() {
  // Unhook transforms before memory goes, so no object points at a freed parent.
  for (auto& o : objects_) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  for (auto& o : prototypes_) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
}

GameObject& Scene::CreateObject(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  return *objects_.back();
}

// Only prototypes_ receives the object, so RootObjects, Find and Release do not meet it. Its flags
// are set directly, with no activation step.
GameObject& Scene::CreatePrototype(std::string name) {
  prototypes_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *prototypes_.back();
  o.prototype_ = true;
  o.activeInHierarchy_ = false;
  return o;
}

bool Scene::IsPrototype(const GameObject& object) const { return object.IsPrototype(); }

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().Parent() && !o->IsDestroying()) roots.push_back(o.get());
  return roots;
}

GameObject* Scene::Find(std::string_view path) const {
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // A root that matches the first name but lacks the rest does not end the search: for
  // "Player/Body" with two roots called Player, the second is tried when the first has no Body.
  for (auto& o : objects_) {
    if (o->transform().Parent() || o->Name() != first || o->IsDestroying()) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it)
    if (it->get() == &object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      objects_.erase(it);
      return owned;
    }
  return nullptr;
}

// Only this object changes owner: its parent and child links stay, and its descendants have to be
// adopted one by one. The pointer must not be null.
void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  objects_.push_back(std::move(object));
}

void Scene::Erase(GameObject& object) {
  if (Transform* p = object.transform_.parent_) std::erase(p->children_, &object.transform_);
  object.transform_.parent_ = nullptr;
  // Children are erased with their parent.
  std::vector<Transform*> children = object.transform().Children();
  // Walks a copy, because each nested Erase takes its own transform out of this object's
  // children_.
  for (Transform* c : children) Erase(c->gameObject());
  auto owned = Release(object);
  if (owned) {
    owned->transform_.children_.clear();
    owned->transform_.parent_ = nullptr;
  }
}

void Scene::EraseAll() {
  // Moved out first: a component's destructor that reaches the scene finds it already empty.
  auto objects = std::move(objects_);
  objects_.clear();
  for (auto& o : objects) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  objects.clear();
}

void Scene::ClearPrototypes() { prototypes_.clear(); }

}  // namespace engine
