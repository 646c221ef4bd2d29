#include "engine/scene/component_registry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"

namespace engine {

ComponentRegistry::ComponentRegistry() {
  // Scene files can call a few of GameObject's own methods through the pseudo type "GameObject".
  auto info = std::make_unique<ComponentTypeInfo>();
  info->name = "GameObject";
  info->type = std::type_index(typeid(GameObject));
  info->findOn = [](GameObject& o) -> Object* { return &o; };
  ComponentType<GameObject> t(*info);
  t.Method("SetActive", +[](GameObject& o, bool active) { o.SetActive(active); });
  t.Method("Destroy", +[](GameObject& o) { engine::Destroy(&o); });
  Insert(std::move(info));
}

ComponentTypeInfo& ComponentRegistry::Insert(std::unique_ptr<ComponentTypeInfo> info) {
  if (auto it = byName_.find(info->name); it != byName_.end()) {
    if (it->second->type == info->type) return *it->second;  // registered twice by the same module: harmless
    throw std::logic_error("two component types are registered as \"" + info->name + "\"");
  }
  ComponentTypeInfo& added = *info;
  types_.push_back(std::move(info));
  byName_.emplace(added.name, &added);
  byType_.emplace(added.type, &added);  // a type registered under two names is found by its first
  return added;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& t : types_) names.push_back(t->name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
