#include "bullet_memory.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

#if defined(__SANITIZE_ADDRESS__)
#define HW_BULLET_ON_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HW_BULLET_ON_MALLOC 1
#endif
#endif

namespace engine {

namespace {

#ifndef HW_BULLET_ON_MALLOC

// A block is [size class][mark][the caller's bytes]: 16 bytes in front keep malloc's alignment.
// The mark sits where a C allocator keeps its own chunk size, so a block that did not come from
// here can never carry it, and is handed to free().
constexpr std::uint64_t kMark = 0x9E3779B97F4A7C15ull;
constexpr size_t kHeader = 16;
// Blocks up to 2 KB are recycled: up to 256 bytes in steps of 16 (proxies, tree nodes, small
// arrays), then in steps of 256 (a compound pair's node stack, grown arrays).
constexpr size_t kSmallStep = 16;
constexpr size_t kSmallClasses = 16;
constexpr size_t kLargeStep = 256;
constexpr size_t kClasses = kSmallClasses + 7;
constexpr size_t kLargest = kSmallClasses * kSmallStep + (kClasses - kSmallClasses) * kLargeStep;

// The class of a block of `size` bytes: 1..kClasses, or 0 for one that goes to malloc.
size_t ClassOf(size_t size) {
  if (size == 0 || size > kLargest) return 0;
  if (size <= kSmallClasses * kSmallStep) return (size + kSmallStep - 1) / kSmallStep;
  return kSmallClasses + (size - kSmallClasses * kSmallStep + kLargeStep - 1) / kLargeStep;
}

size_t CapacityOf(size_t cls) {
  return cls <= kSmallClasses ? cls * kSmallStep : kSmallClasses * kSmallStep + (cls - kSmallClasses) * kLargeStep;
}

struct FreeBlock {
  FreeBlock* next;
};

// Process-wide like Bullet's own allocator hook; the lock only matters if two threads ever run
// Bullet at once.
struct Pool {
  std::atomic_flag lock = ATOMIC_FLAG_INIT;
  FreeBlock* free[kClasses + 1] = {};

  void Lock() {
    while (lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  void Unlock() { lock.clear(std::memory_order_release); }
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never freed: blocks may be returned while the program ends
  return *pool;
}

void* Allocate(size_t size) {
  const size_t cls = ClassOf(size);
  auto* raw = static_cast<std::uint64_t*>(nullptr);
  if (cls != 0) {
    Pool& p = ThePool();
    p.Lock();
    FreeBlock* b = p.free[cls];
    if (b) p.free[cls] = b->next;
    p.Unlock();
    raw = b ? reinterpret_cast<std::uint64_t*>(b) : static_cast<std::uint64_t*>(std::malloc(kHeader + CapacityOf(cls)));
  } else {
    raw = static_cast<std::uint64_t*>(std::malloc(kHeader + size));
  }
  if (!raw) return nullptr;
  raw[0] = cls;
  raw[1] = kMark;
  return reinterpret_cast<char*>(raw) + kHeader;
}

void Release(void* p) {
  if (!p) return;
  auto* user = static_cast<std::uint64_t*>(p);
  if (user[-1] != kMark) {  // allocated before this allocator was Bullet's
    std::free(p);
    return;
  }
  std::uint64_t* raw = user - 2;
  const std::uint64_t cls = raw[0];
  if (cls == 0 || cls > kClasses) {
    raw[1] = 0;
    std::free(raw);
    return;
  }
  Pool& pool = ThePool();
  auto* b = reinterpret_cast<FreeBlock*>(raw);
  pool.Lock();
  b->next = pool.free[cls];
  pool.free[cls] = b;
  pool.Unlock();
}

// Blocks of every recycled size made at once in one chunk that is never returned (a recycled
// block only ever goes back to its list), so that the first pairs met in play find theirs: a
// compound meeting anything makes a node stack of about 540 bytes and a few small arrays.
size_t PreparedIn(size_t cls) { return cls <= kSmallClasses ? 32 : 8; }

void Prepare() {
  Pool& p = ThePool();
  size_t bytes = 0;
  for (size_t cls = 1; cls <= kClasses; ++cls) bytes += PreparedIn(cls) * (kHeader + CapacityOf(cls));
  char* chunk = static_cast<char*>(std::malloc(bytes));
  if (!chunk) return;
  p.Lock();
  for (size_t cls = 1; cls <= kClasses; ++cls)
    for (size_t i = 0; i < PreparedIn(cls); ++i) {
      auto* b = reinterpret_cast<FreeBlock*>(chunk);
      b->next = p.free[cls];
      p.free[cls] = b;
      chunk += kHeader + CapacityOf(cls);
    }
  p.Unlock();
}

bool Install() {
  ThePool();
  btAlignedAllocSetCustom(Allocate, Release);
  return true;
}

const bool kInstalled = Install();

#else

const bool kInstalled = false;
void Prepare() {}

#endif

}  // namespace

bool BulletMemoryRecycled() { return kInstalled; }

void PrepareBulletMemory() {
  static const bool prepared = (Prepare(), true);
  (void)prepared;
}

}  // namespace engine
