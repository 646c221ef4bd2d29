// Ref<T>: a weak reference to a scene object or component. It reads as absent when never set and
// once its target has been destroyed. Dereferencing an absent reference throws MissingReferenceError,
// which the engine catches at the callback boundary and logs.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? std::weak_ptr<const Object*>(static_cast<const Object*>(target)->LifetimeToken())
                    : std::weak_ptr<const Object*>();
  }

  // The target, or nullptr when absent.
  T* Get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  // True once a target was given, also after it has been destroyed (then the reference is absent):
  // tells "never set" from "its target is gone".
  bool WasSet() const { return ptr_ != nullptr; }
  explicit operator bool() const { return IsAlive(); }

  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }

  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T& Deref() const {
    T* p = Get();
    if (!p) throw MissingReferenceError("a reference that is absent or destroyed was used");
    return *p;
  }

  T* ptr_ = nullptr;
  std::weak_ptr<const Object*> token_;
};

}  // namespace engine
