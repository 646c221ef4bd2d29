// The component registry: type name → factory, serialised fields and invokable methods.
// Each component describes itself in one static function beside the class:
//
//   static void Describe(ComponentType<LevelManager>& t) {
//     t.Field("speed", &LevelManager::speed);
//     t.Method("Next", &LevelManager::Next);
//   }
//
// and a module registers its types with registry.Add<LevelManager>("LevelManager"). Initial
// values are the class's own member initialisers. A listener of a scene-wired event is resolved
// once, at load, into a typed call through MethodInfo.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/load_context.h"
#include "engine/scene/method_binder.h"
#include "engine/scene/method_info.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
  std::function<void(Component&)> attach;  // per instance, at creation (scene-wired events learn their owner)
  // Appends the value as JSON text, as a scene file writes it; empty for kinds that have no such
  // form (listener lists).
  std::function<void(const Component&, std::string& out)> write;
};


// Which hooks T overrides: &T::Update names Component::Update unless T (or a base between) declares
// its own. A hook that cannot be named from here (not public) counts as overridden.
template <class T>
unsigned OverriddenHooks() {
  unsigned bits = 0;
#define HW_HOOK_BIT(hook, signature, bit)                                                    \
  if constexpr (requires { &T::hook; }) {                                                    \
    if constexpr (!std::is_same_v<decltype(&T::hook), signature>) bits |= bit;              \
  } else {                                                                                   \
    bits |= bit;                                                                             \
  }
  HW_HOOK_BIT(FixedUpdate, void (Component::*)(), kHookFixedUpdate)
  HW_HOOK_BIT(Update, void (Component::*)(), kHookUpdate)
  HW_HOOK_BIT(LateUpdate, void (Component::*)(), kHookLateUpdate)
  HW_HOOK_BIT(OnGUI, void (Component::*)(), kHookOnGUI)
  HW_HOOK_BIT(OnCollisionEnter, void (Component::*)(const Collision&), kHookCollisionEnter)
  HW_HOOK_BIT(OnCollisionStay, void (Component::*)(const Collision&), kHookCollisionStay)
  HW_HOOK_BIT(OnCollisionExit, void (Component::*)(const Collision&), kHookCollisionExit)
  HW_HOOK_BIT(OnTriggerEnter, void (Component::*)(Collider&), kHookTriggerEnter)
  HW_HOOK_BIT(OnTriggerStay, void (Component::*)(Collider&), kHookTriggerStay)
  HW_HOOK_BIT(OnTriggerExit, void (Component::*)(Collider&), kHookTriggerExit)
#undef HW_HOOK_BIT
  return bits;
}

class ComponentTypeInfo {
 public:
  std::string name;
  unsigned hooks = kAllHooks;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;      // null for the GameObject pseudo type
  std::function<Object*(GameObject&)> findOn;               // this type's component on an object
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  // The first method of that name (of several overloads, the one registered first).
  const MethodInfo* FindMethod(std::string_view n) const {
    for (auto& m : methods)
      if (m.name == n) return &m;
    return nullptr;
  }
  // Every overload of that name, in registration order.
  std::vector<const MethodInfo*> Overloads(std::string_view n) const {
    std::vector<const MethodInfo*> found;
    for (auto& m : methods)
      if (m.name == n) found.push_back(&m);
    return found;
  }
};

template <class T>
class ComponentType {
 public:
  explicit ComponentType(ComponentTypeInfo& info) : info_(info) {}

  template <class C, class M>
  ComponentType& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    FieldInfo f;
    f.name = name;
    f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldCodec<M>::Read(static_cast<T&>(c).*member, j, ctx);
    };
    f.copy = [member](Component& dst, const Component& src, const CloneMap& map) {
      FieldCodec<M>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, map);
    };
    f.attach = [member, name](Component& c) { FieldCodec<M>::Attach(static_cast<T&>(c).*member, c, name); };
    if constexpr (requires(const M& m, std::string& out) { FieldCodec<M>::Write(m, out); })
      f.write = [member](const Component& c, std::string& out) { FieldCodec<M>::Write(static_cast<const T&>(c).*member, out); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A string field naming a file of the assets folder (a clip): read by codec::ReadAssetName, so
  // a scene cannot name a file outside the folder.
  template <class C>
  ComponentType& AssetField(std::string name, std::string C::*member) {
    Field(name, member);
    info_.fields.back().read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      codec::ReadAssetName(static_cast<T&>(c).*member, j, ctx);
    };
    return *this;
  }

  // A method that scene-wired events and buttons may call, of any arity; see method_info.h for how
  // a listener picks among overloads. An overloaded name is registered once per overload, its
  // signature given: t.Method<void()>("PlusPlus", &Stack::PlusPlus) and
  // t.Method<void(int)>("PlusPlus", &Stack::PlusPlus).
  template <class Sig, class C>
  ComponentType& Method(std::string name, Sig C::*fn) {
    info_.methods.push_back(MakeMethod<T>(std::move(name), fn));
    return *this;
  }
  // A free function taking the target first: t.Method("SetActive", +[](GameObject& o, bool v) {..}).
  template <class R, class Self, class... A>
  ComponentType& Method(std::string name, R (*fn)(Self&, A...)) {
    info_.methods.push_back(MakeMethod<T>(std::move(name), fn));
    return *this;
  }

 private:
  ComponentTypeInfo& info_;
};

class ComponentRegistry {
 public:
  ComponentRegistry();

  template <class T>
  ComponentTypeInfo& Add(std::string name) {
    auto info = std::make_unique<ComponentTypeInfo>();
    info->name = std::move(name);
    info->type = std::type_index(typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->findOn = [](GameObject& o) -> Object* { return o.GetComponent<T>(); };
    if constexpr (std::is_base_of_v<Component, T>) info->hooks = OverriddenHooks<T>();
    ComponentType<T> builder(*info);
    if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    return Insert(std::move(info));
  }

  const ComponentTypeInfo* Find(std::string_view name) const;
  const ComponentTypeInfo* Find(std::type_index type) const;
  // Names of every registered type, sorted (error messages, tools).
  std::vector<std::string> Names() const;

 private:
  ComponentTypeInfo& Insert(std::unique_ptr<ComponentTypeInfo> info);
  std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
  // Scene loading looks a type up for every component and listener: by hash, not by a walk.
  std::unordered_map<std::string, ComponentTypeInfo*> byName_;
  std::unordered_map<std::type_index, ComponentTypeInfo*> byType_;
};

}  // namespace engine
