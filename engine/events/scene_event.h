// SceneEvent<>, SceneEvent<A>: an event whose listeners come from the scene file (target object,
// component type, method, optional static argument), resolved once at load into typed calls.
// Listeners are stored as data, so a copied object's events point into the copy. Code may add
// listeners at run time too. An event with no listeners does nothing (it is still recorded in
// the frame's trace).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/method_info.h"

namespace engine {

class Component;

struct ListenerSpec {
  Ref<Object> target;                     // a component, or a GameObject for its own methods
  std::string targetName;                 // "Player/Shoes:StickyShoes.Release", for messages
  const MethodInfo* method = nullptr;
  std::shared_ptr<const void> staticArg;  // set when the file gives an argument
};

class SceneEventBase {
 public:
  // The component that owns the event and the field's name (for the trace).
  void SetOwner(const Component* owner, std::string name) {
    owner_ = owner;
    name_ = std::move(name);
  }
  const std::string& Name() const { return name_; }
  void AddPersistentListener(ListenerSpec listener) { listeners_.push_back(std::move(listener)); }
  const std::vector<ListenerSpec>& PersistentListeners() const { return listeners_; }
  void ClearPersistentListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size() + runtime_.size()); }

 protected:
  void RecordFired() const;
  // Calls one listener; a destroyed target or a failing method is logged and skipped.
  void CallListener(const ListenerSpec& l, const void* eventArg) const;

  const Component* owner_ = nullptr;
  std::string name_;
  std::vector<ListenerSpec> listeners_;
  std::vector<std::function<void(const void*)>> runtime_;
};

template <class... Args>
class SceneEvent;

template <>
class SceneEvent<> : public SceneEventBase {
 public:
  static constexpr bool kHasArgument = false;
  void Invoke() const {
    RecordFired();
    // By index over the counts at the start: a listener may add listeners to this event.
    const size_t persistent = listeners_.size(), runtime = runtime_.size();
    for (size_t i = 0; i < persistent; ++i) CallListener(listeners_[i], nullptr);
    for (size_t i = 0; i < runtime; ++i) runtime_[i](nullptr);
  }
  void AddListener(std::function<void()> fn) {
    runtime_.push_back([fn = std::move(fn)](const void*) { fn(); });
  }
  static std::optional<std::type_index> ArgumentType() { return std::nullopt; }
};

template <class A>
class SceneEvent<A> : public SceneEventBase {
 public:
  static constexpr bool kHasArgument = true;
  void Invoke(const A& arg) const {
    RecordFired();
    const size_t persistent = listeners_.size(), runtime = runtime_.size();
    for (size_t i = 0; i < persistent; ++i) CallListener(listeners_[i], &arg);
    for (size_t i = 0; i < runtime; ++i) runtime_[i](&arg);
  }
  void AddListener(std::function<void(const A&)> fn) {
    runtime_.push_back([fn = std::move(fn)](const void* a) { fn(*static_cast<const A*>(a)); });
  }
  static std::optional<std::type_index> ArgumentType() { return std::type_index(typeid(A)); }
};

}  // namespace engine
