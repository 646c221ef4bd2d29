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
  return objects_.Add(std::make_unique<GameObject>(*this, std::move(name)));
}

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
  for (auto& o : objects_) {
    if (o->transform().Parent() || o->Name() != first || o->IsDestroying()) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) { return objects_.Remove(object); }

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  objects_.Add(std::move(object));
}

void Scene::EraseEach(const std::vector<GameObject*>& objects) {
  // Leaving the parents first: many children of one parent going in one frame cost one pass over
  // its children, not one each; a single one is found by address, without reading the others.
  std::vector<std::pair<GameObject*, Transform*>> parents;  // each parent once, with its first leaver
  for (GameObject* o : objects) {
    Transform* p = o->transform_.parent_;
    if (!p) continue;
    o->leavingParent_ = true;
    GameObject& parent = p->gameObject();
    if (parent.losingChildren_++ == 0) parents.emplace_back(&parent, &o->transform_);
  }
  for (auto [parent, first] : parents) {
    parent->transform_.TouchTree();
    auto& children = parent->transform_.children_;
    if (parent->losingChildren_ == 1)
      std::erase(children, first);
    else
      std::erase_if(children, [](Transform* c) { return c->gameObject().leavingParent_; });
    parent->losingChildren_ = 0;
  }
  for (GameObject* o : objects) {
    o->leavingParent_ = false;
    o->transform_.parent_ = nullptr;
    o->transform_.Invalidate();
    o->scene_->EraseSubtree(*o);
  }
}

void Scene::EraseSubtree(GameObject& object) {
  // Children are erased with their parent, and freed before it.
  std::vector<Transform*> children = std::move(object.transform_.children_);
  object.transform_.children_.clear();
  for (Transform* c : children) {
    c->parent_ = nullptr;
    c->Invalidate();
    EraseSubtree(c->gameObject());
  }
  Release(object);  // freed here, after its children
}

void Scene::EraseAll() {
  // Moved out first: a component's destructor that reaches the scene finds it already empty.
  auto objects = objects_.TakeAll();
  for (auto& o : objects) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  objects.clear();
}

void Scene::ClearPrototypes() { prototypes_.clear(); }

}  // namespace engine
