// CodeEvent<Args...>: an event that code subscribes to and unsubscribes from; scene files never
// wire it. Handlers run in subscription order; a handler may subscribe or unsubscribe (itself or
// another) while it runs.
//
// A subscription ends with its subscriber: Subscribe called inside a component's hook or routine
// step belongs to that component (Subscribe(subscriber, handler) names another), and once the
// subscriber is destroyed (its OnDestroy has run) its handler is never called again and is dropped,
// whether or not it unsubscribed. A subscription made outside any component lasts until it is
// unsubscribed.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace code_event {
// The component whose hook or routine step is running, or nullptr.
const Object* CurrentSubscriber();
// True once the subscriber is gone: destroyed, or its OnDestroy has run.
bool SubscriberGone(const Object* subscriber, const std::weak_ptr<const Object*>& token);
}  // namespace code_event

template <class... Args>
class CodeEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = int;

  Token Subscribe(Handler h) { return Add(code_event::CurrentSubscriber(), std::move(h)); }
  Token Subscribe(const Object& subscriber, Handler h) { return Add(&subscriber, std::move(h)); }
  void Unsubscribe(Token t) {
    for (auto& e : handlers_)
      if (e.token == t) e.handler = nullptr;
  }
  void Invoke(Args... args) {
    // Copy so that handlers may subscribe or unsubscribe while we run.
    auto snapshot = handlers_;
    for (auto& e : snapshot)
      if (e.handler && IsSubscribed(e.token)) e.handler(args...);
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler || e.Gone(); });
  }
  bool Empty() const {
    for (auto& e : handlers_)
      if (e.handler && !e.Gone()) return false;
    return true;
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
    const Object* subscriber;
    std::weak_ptr<const Object*> subscriberToken;
    bool Gone() const { return subscriber && code_event::SubscriberGone(subscriber, subscriberToken); }
  };
  Token Add(const Object* subscriber, Handler h) {
    Entry e{next_, std::move(h), subscriber, {}};
    if (subscriber) e.subscriberToken = subscriber->LifetimeToken();
    handlers_.push_back(std::move(e));
    return next_++;
  }
  bool IsSubscribed(Token t) const {
    for (auto& e : handlers_)
      if (e.token == t) return static_cast<bool>(e.handler) && !e.Gone();
    return false;
  }
  std::vector<Entry> handlers_;
  Token next_ = 1;
};

}  // namespace engine
