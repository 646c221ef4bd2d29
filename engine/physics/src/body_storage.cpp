#include "body_storage.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HW_BODIES_ON_THEIR_OWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HW_BODIES_ON_THEIR_OWN 1
#endif
#endif

namespace engine {

namespace {

#ifndef HW_BODIES_ON_THEIR_OWN

// Whole cache lines a body, so that no two bodies share one.
constexpr std::size_t kLine = 64;
constexpr std::size_t kSlot = (sizeof(btRigidBody) + kLine - 1) / kLine * kLine;
constexpr std::size_t kSlabBodies = 256;

struct FreeSlot {
  FreeSlot* next;
};

// Process-wide like Bullet's own allocator hook; the lock only matters if two threads ever make
// bodies at once.
struct Slabs {
  std::atomic_flag lock = ATOMIC_FLAG_INIT;
  FreeSlot* free = nullptr;

  void Lock() {
    while (lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  void Unlock() { lock.clear(std::memory_order_release); }

  void* Take() {
    Lock();
    if (!free) {
      // A new slab's slots are listed so that they are taken in address order.
      auto* slab = static_cast<char*>(std::aligned_alloc(kLine, kSlot * kSlabBodies));
      if (!slab) {
        Unlock();
        throw std::bad_alloc();
      }
      for (std::size_t i = kSlabBodies; i-- > 0;) {
        auto* s = reinterpret_cast<FreeSlot*>(slab + i * kSlot);
        s->next = free;
        free = s;
      }
    }
    FreeSlot* s = free;
    free = s->next;
    Unlock();
    return s;
  }

  void Give(void* p) {
    auto* s = static_cast<FreeSlot*>(p);
    Lock();
    s->next = free;
    free = s;
    Unlock();
  }
};

Slabs& TheSlabs() {
  static Slabs* slabs = new Slabs;  // never freed: bodies may be released while the program ends
  return *slabs;
}

#endif

}  // namespace

#ifndef HW_BODIES_ON_THEIR_OWN

BodyPtr MakeBody(const btRigidBody::btRigidBodyConstructionInfo& info) {
  static_assert(alignof(btRigidBody) <= kLine);
  void* slot = TheSlabs().Take();
  try {
    return BodyPtr(::new (slot) btRigidBody(info));
  } catch (...) {
    TheSlabs().Give(slot);
    throw;
  }
}

void BodyRelease::operator()(btRigidBody* body) const {
  if (!body) return;
  body->~btRigidBody();
  TheSlabs().Give(body);
}

#else

BodyPtr MakeBody(const btRigidBody::btRigidBodyConstructionInfo& info) { return BodyPtr(new btRigidBody(info)); }

void BodyRelease::operator()(btRigidBody* body) const { delete body; }

#endif

}  // namespace engine
