/*
 * Creates, finds, activates and destroys game objects and attaches their components. Each object
 * caches whether it is active in the hierarchy, from its own switch and its parent's cached flag,
 * and tells the engine when that changes. Destruction is only requested here; the engine carries
 * it out later in the frame.
 */
#include "engine/core/game_object.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
  Engine& e = Engine::Current();
  GameObject& o = e.scenes().Active().CreateObject(std::move(name));
  e.Awaken(o);
  return o;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (Scene* s : Engine::Current().scenes().Loaded())
    for (auto& o : s->Objects())
      if (o->ActiveInHierarchy() && !o->IsDestroying() && o->CompareTag(tag)) return o.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : Engine::Current().scenes().Loaded())
    for (auto& o : s->Objects())
      if (o->ActiveInHierarchy() && !o->IsDestroying() && o->CompareTag(tag)) out.push_back(o.get());
  return out;
}

GameObject* GameObject::Find(std::string_view path) {
  // Each scene offers one match. If that one is inactive, the search moves on to the next scene.
  for (Scene* s : Engine::Current().scenes().Loaded())
    if (GameObject* o = s->Find(path); o && o->ActiveInHierarchy()) return o;
  return nullptr;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31, got " + std::to_string(layer));
  if (layer == layer_) return;
  layer_ = layer;
  if (Engine* e = Engine::TryCurrent()) e->NotifyLayerChanged(*this);
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  transform_.TouchTree();
  RefreshActive();
}

void GameObject::ParentChanged() { RefreshActive(); }

// Neither notifies the engine nor visits children, so a parent has to be initialised before its
// children read its flag.
void GameObject::InitActive(bool activeSelf) {
  activeSelf_ = activeSelf;
  transform_.TouchTree();
  Transform* p = transform_.Parent();
  activeInHierarchy_ = !prototype_ && activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
}

void GameObject::RefreshActive() {
  Transform* p = transform_.Parent();
  bool now = !prototype_ && activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  bool changed = now != activeInHierarchy_;
  // Stored before the hooks and the children run, as both read it. Going down from parent to child
  // keeps each child's result based on a current flag.
  activeInHierarchy_ = now;
  if (changed) {
    if (Engine* e = Engine::TryCurrent()) e->NotifyActivation(*this, now);
  }
  for (Transform* c : transform_.Children()) c->gameObject().RefreshActive();
}

// Sizes the buffer once, then fills it from the back. For UI/Menu/Ok the length is 2 + 5 + 3 = 10:
// Ok goes to 8, a slash to 7, Menu to 3, a slash to 2 and UI to 0, where no slash follows.
void GameObject::WritePath(std::string& out) const {
  size_t length = name_.size();
  for (const Transform* t = transform_.Parent(); t; t = t->Parent()) length += t->gameObject().Name().size() + 1;
  out.resize(length);
  size_t end = length;
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    const std::string& name = t->gameObject().Name();
    end -= name.size();
    name.copy(out.data() + end, name.size());
    if (end > 0) out[--end] = '/';
  }
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
  return path;
}

Component& GameObject::AddComponent(std::string_view typeName) {
  const ComponentTypeInfo* info = Engine::Current().registry().Find(typeName);
  if (!info || !info->create) throw std::invalid_argument("unknown component type \"" + std::string(typeName) + "\"");
  auto c = info->create();
  Component& ref = *c;
  Attach(std::move(c));
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  if (Engine* e = Engine::TryCurrent()) {
    // Looks up the dynamic type, so a derived component passed as a base pointer finds its own
    // entry. Without an entry the type stays null.
    c.type_ = e->registry().Find(std::type_index(typeid(c)));
    if (c.type_) {
      // Must be set before the component awakens: the engine picks its per-frame lists by these
      // hooks at that moment.
      c.hooks_ = c.type_->hooks;
      for (auto& f : c.type_->fields) f.attach(c);
    }
  }
  components_.push_back(std::move(component));
  transform_.TouchTree();
  // On an object not awoken yet the component just waits; the engine awakens it together with the
  // object.
  if (awoken_ && activeInHierarchy_) Engine::Current().AwakenComponent(c);
}

// The engine drops these components from its own lists before calling this, since erasing them
// here frees them.
void GameObject::RemoveDestroyedComponents() {
  if (std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->IsDestroying(); }) > 0)
    transform_.TouchTree();
}

// An object already marked is skipped, so repeated calls queue it once.
void Destroy(GameObject* object) {
  if (object && !object->IsDestroying()) Engine::Current().RequestDestroy(*object);
}

void Destroy(Component* component) {
  if (component && !component->IsDestroying()) Engine::Current().RequestDestroy(*component);
}

// The delay counts game time: 2 seconds at time scale 0.5 last 4 real ones. Until then the object
// isn't marked and lives on as usual. Zero or less acts like the plain call.
void Destroy(GameObject* object, float delaySeconds) {
  if (object && !object->IsDestroying()) Engine::Current().RequestDestroy(*object, delaySeconds);
}

void DontDestroyOnLoad(GameObject& object) { Engine::Current().scenes().MakePersistent(object); }

}  // namespace engine
