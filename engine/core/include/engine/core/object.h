// Base of everything the scene owns (scene objects and components): a stable id, and a lifetime
// token that weak references watch, so a reference reads as absent once its target is destroyed.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique per engine run and assigned in creation order, so ordering by it is deterministic.
  std::int64_t GetInstanceID() const { return id_; }
  // True from the end-of-frame destruction request until the object is gone.
  bool IsDestroying() const { return destroying_; }

  const std::shared_ptr<const Object*>& LifetimeToken() const { return token_; }

 protected:
  friend class ObjectLifetime;
  std::int64_t id_;
  bool destroying_ = false;

 private:
  std::shared_ptr<const Object*> token_;
};

}  // namespace engine
