// GameObject: a node of a scene with a name, a layer (0–31), a tag, its own active flag, a
// transform and components. Objects are owned by their scene; Destroy() removes them at the end
// of the frame, with their children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  // A new empty object at the root of the active scene.
  static GameObject& Create(std::string name = "GameObject");
  // First active object with the tag in the loaded scenes, or nullptr.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // An active object by path of names from a scene root ("Level/Door"), or nullptr.
  static GameObject* Find(std::string_view path);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Deactivating runs OnDisable on the components of this object and its children and stops their
  // routines; activating runs Awake (the first time) and OnEnable.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  // Path of names from the scene root, "Player/Body/Heel".
  std::string Path() const;
  // The same path written into out (its storage kept: no allocation once it is long enough).
  void WritePath(std::string& out) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Adds a component by its registered type name; throws std::invalid_argument for an unknown name.
  Component& AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
  }
  // This object's and its descendants' components, depth first; inactive objects are skipped
  // unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // The same into a list the caller keeps (cleared first), so a per-step caller allocates
  // nothing once the list has grown to its size.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    VisitHierarchy(includeInactive, [&](const GameObject& o) {
      for (auto& c : o.components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
      return true;
    });
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Engine side: activation bookkeeping.
  void Attach(std::unique_ptr<Component> component);
  void RemoveDestroyedComponents();
  bool IsPrototype() const { return prototype_; }
  // Called by Transform when the parent changes: re-derives the active-in-hierarchy flags.
  void ParentChanged();
  // Sets the own active flag while the object is being built, before anything is awake.
  void InitActive(bool activeSelf);

 private:
  friend class Engine;
  friend class Scene;
  friend class ObjectList;
  template <class F>
  void VisitHierarchy(bool includeInactive, F&& f) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    VisitFrom(includeInactive, f);
  }
  template <class F>
  bool VisitFrom(bool includeInactive, F& f) const {
    if (!f(*this)) return false;
    for (Transform* c : transform_.Children()) {
      const GameObject& child = c->gameObject();
      if (!includeInactive && !child.activeSelf_) continue;
      if (!child.VisitFrom(includeInactive, f)) return false;
    }
    return true;
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  void RefreshActive();

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool awoken_ = false;
  bool prototype_ = false;
  // Marks of one end-of-frame erasure (Scene::EraseEach).
  bool leavingParent_ = false;
  int losingChildren_ = 0;
  size_t sceneSlot_ = static_cast<size_t>(-1);  // index in the scene's ObjectList
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Deferred destruction at the end of the frame. Destroying something absent or already destroyed
// does nothing.
void Destroy(GameObject* object);
void Destroy(Component* component);
// After a delay in seconds of game time.
void Destroy(GameObject* object, float delaySeconds);
// Copies an object with its children and components; references inside the copied hierarchy point
// to the copy. The copy is created in the active scene under parent (nullptr: at the root).
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Keeps the object (a root; a child is detached first) across later scene loads.
void DontDestroyOnLoad(GameObject& object);

// The first active, enabled component of type T in the loaded scenes, in creation order.
template <class T>
T* FindObjectOfType();

}  // namespace engine
