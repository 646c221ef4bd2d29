// CodeEvent<Args...>: an event that code subscribes to and unsubscribes from; scene files never
// wire it. Handlers run in subscription order; a handler may unsubscribe itself while it runs.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class CodeEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = int;

  Token Subscribe(Handler h) {
    handlers_.push_back({next_, std::move(h)});
    return next_++;
  }
  void Unsubscribe(Token t) {
    for (auto& e : handlers_)
      if (e.token == t) e.handler = nullptr;
  }
  void Invoke(Args... args) {
    // Copy so that handlers may subscribe or unsubscribe while we run.
    auto snapshot = handlers_;
    for (auto& e : snapshot)
      if (e.handler && IsSubscribed(e.token)) e.handler(args...);
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  }
  bool Empty() const {
    for (auto& e : handlers_)
      if (e.handler) return false;
    return true;
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  bool IsSubscribed(Token t) const {
    for (auto& e : handlers_)
      if (e.token == t) return static_cast<bool>(e.handler);
    return false;
  }
  std::vector<Entry> handlers_;
  Token next_ = 1;
};

}  // namespace engine
