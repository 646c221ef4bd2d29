/*
 * Keeps the list of types a scene file can name and answers lookups by name or by C++ type. The
 * constructor enters the pseudo type "GameObject" by hand, and other types arrive through the Add
 * template; both end in Insert, which guards against name clashes.
 */
#include "engine/scene/component_registry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"

namespace engine {

namespace {
// Scene files can call a few of GameObject's own methods through the pseudo type "GameObject".
struct GameObjectActions {
  static void SetActive(GameObject& o, bool v) { o.SetActive(v); }
};
}  // namespace

// There is no create function for this entry, and findOn returns the object itself, so listeners
// can target it like a component.
ComponentRegistry::ComponentRegistry() {
  auto info = std::make_unique<ComponentTypeInfo>();
  info->name = "GameObject";
  info->type = std::type_index(typeid(GameObject));
  info->findOn = [](GameObject& o) -> Object* { return &o; };
  MethodInfo setActive;
  setActive.name = "SetActive";
  setActive.param = std::type_index(typeid(bool));
  setActive.paramTypeName = FieldCodec<bool>::TypeName();
  // The argument arrives without its type: the caller must pass a pointer to a bool, which is what
  // param announces.
  setActive.invoke1 = [](Object& o, const void* a) {
    GameObjectActions::SetActive(static_cast<GameObject&>(o), *static_cast<const bool*>(a));
  };
  // Decodes a static argument from the scene file; the shared pointer still destroys it as a bool
  // after the type is dropped.
  setActive.decode = [](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<const void> {
    auto v = std::make_shared<bool>();
    FieldCodec<bool>::Read(*v, j, ctx);
    return v;
  };
  info->methods.push_back(std::move(setActive));
  MethodInfo destroy;
  destroy.name = "Destroy";
  destroy.invoke0 = [](Object& o) { engine::Destroy(&static_cast<GameObject&>(o)); };
  info->methods.push_back(std::move(destroy));
  Insert(std::move(info));
}

// Takes ownership. The same name with the same type returns the entry already there and drops the
// new one; the same name with another type throws. Entries sit behind unique pointers, so their
// addresses hold while the list grows, and listeners can keep pointers to them.
ComponentTypeInfo& ComponentRegistry::Insert(std::unique_ptr<ComponentTypeInfo> info) {
  for (auto& t : types_)
    if (t->name == info->name) {
      if (t->type == info->type) return *t;  // registered twice by the same module: harmless
      throw std::logic_error("two component types are registered as \"" + info->name + "\"");
    }
  types_.push_back(std::move(info));
  return *types_.back();
}

// Returns null for an unknown name, which callers turn into their own error.
const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
  for (auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& t : types_) names.push_back(t->name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
