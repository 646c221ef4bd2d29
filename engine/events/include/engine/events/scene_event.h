// SceneEvent<Args...>: an event whose listeners come from the scene file (target object, component
// type, method, optional static arguments), resolved once at load into typed calls. Listeners are
// stored as data, so a copied object's events point into the copy. Code may add listeners at run
// time too. An event with no listeners does nothing (it is still recorded in the frame's trace).
//
// The argument types are spelled as a handler would take them, and the arguments reach each method
// as the method declares them (see engine/events/event_args.h):
//   SceneEvent<>                   no argument (buttons, PlexaEventTrigger.e)
//   SceneEvent<Collider&>          the other collider (a trigger relay's OnEnter/OnStay/OnExit)
//   SceneEvent<const Collision&>   the contact (a contact relay's OnEnter/OnExit)
//   SceneEvent<Vector3>, SceneEvent<float>, SceneEvent<bool>, SceneEvent<int>
//   SceneEvent<GameObject*>        a scene object (absent: a handler taking GameObject& fails, logged)
//
// An event that re-enters itself (a listener that, directly or not, invokes the same event again)
// is stopped kMaxReentry deep: one error line names the event and its object, and the calls under
// the outermost one end there; the outermost invocation finishes its listeners.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/events/event_args.h"
#include "engine/scene/method_info.h"

namespace engine {

class Component;

struct ListenerSpec {
  Ref<Object> target;                      // a component, or a GameObject for its own methods
  std::string targetName;                  // "Player/Shoes:StickyShoes.Release", for messages
  const MethodInfo* method = nullptr;
  std::shared_ptr<const void> staticArgs;  // set when the file gives arguments (MethodInfo::decode)
};

class SceneEventBase {
 public:
  static constexpr int kMaxReentry = 8;
  // Listener calls that one chain of events (an invocation and every event its listeners raise,
  // and so on) may make; past it the chain stops with one error line. Events that each raise the
  // next one twice would otherwise make 2^N calls from one tap.
  static constexpr int kMaxChainCalls = 10000;

  virtual ~SceneEventBase() = default;
  // The component that owns the event and the field's name (for the trace).
  void SetOwner(const Component* owner, std::string name) {
    owner_ = owner;
    name_ = std::move(name);
  }
  const std::string& Name() const { return name_; }
  void AddPersistentListener(ListenerSpec listener) { listeners_.push_back(std::move(listener)); }
  const std::vector<ListenerSpec>& PersistentListeners() const { return listeners_; }
  void ClearPersistentListeners() { listeners_.clear(); }

 protected:
  SceneEventBase() = default;
  SceneEventBase(const SceneEventBase& o) : owner_(o.owner_), name_(o.name_), listeners_(o.listeners_) {}
  SceneEventBase& operator=(const SceneEventBase& o) {
    owner_ = o.owner_;
    name_ = o.name_;
    listeners_ = o.listeners_;
    return *this;
  }

  virtual int RuntimeListenerCount() const = 0;
  // Counts one invocation in; false when the event has re-entered itself too deep (logged once).
  bool Enter() const;
  void Leave() const;
  struct Scope {
    const SceneEventBase& event;
    bool entered;
    explicit Scope(const SceneEventBase& e) : event(e), entered(e.Enter()) {}
    ~Scope() {
      if (entered) event.Leave();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  void RecordFired() const;
  // Counts a listener call into the running chain; false once the chain is stopped (logged once).
  bool CountChainCall() const;
  // "onClick of UI/Play (Button)", for messages.
  std::string Described() const;
  // Calls one listener with the event's arguments in passing form; a destroyed target or a failing
  // method is logged and skipped.
  void CallListener(const ListenerSpec& l, void* const* eventArgs) const;
  // Calls the persistent listeners that were there when the invocation began (a listener may add
  // listeners).
  void CallPersistent(void* const* eventArgs) const {
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) CallListener(listeners_[i], eventArgs);
  }

  const Component* owner_ = nullptr;
  std::string name_;
  std::vector<ListenerSpec> listeners_;

 private:
  mutable int depth_ = 0;
  mutable bool stopped_ = false;
};

template <class... Args>
class SceneEvent : public SceneEventBase {
 public:
  static constexpr bool kHasArgument = sizeof...(Args) > 0;

  void Invoke(const Args&... args) const {
    Scope scope(*this);
    if (!scope.entered) return;
    RecordFired();
    std::tuple<typename EventArg<Args>::Slot...> slots{EventArg<Args>::MakeSlot(args)...};
    std::apply([&](auto&... s) {
      void* passing[sizeof...(Args) + 1] = {EventArg<Args>::Address(s)..., nullptr};
      CallPersistent(passing);
    }, slots);
    const size_t runtime = runtime_.size();
    for (size_t i = 0; i < runtime; ++i) {
      if (!CountChainCall()) return;
      auto listener = runtime_[i];  // held: the list may grow (and move) while it runs
      (*listener)(args...);
    }
  }
  void AddListener(std::function<void(const Args&...)> fn) {
    runtime_.push_back(std::make_shared<const std::function<void(const Args&...)>>(std::move(fn)));
  }

  // The keys the event's arguments are matched by (EventArg::Key), in order.
  static std::vector<std::type_index> ArgumentKeys() { return {EventArg<Args>::Key()...}; }

 protected:
  int RuntimeListenerCount() const override { return static_cast<int>(runtime_.size()); }

 private:
  std::vector<std::shared_ptr<const std::function<void(const Args&...)>>> runtime_;
};

}  // namespace engine
