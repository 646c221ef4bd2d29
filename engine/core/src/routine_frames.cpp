#include "engine/core/routine_frames.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HW_ROUTINE_FRAMES_FRESH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HW_ROUTINE_FRAMES_FRESH 1
#endif
#endif

namespace engine::RoutineFrames {

#ifndef HW_ROUTINE_FRAMES_FRESH

namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;  // frames of up to 2 KB are recycled
constexpr std::size_t kChunk = 8;     // frames of a size made at once, the first time it runs short

struct FreeFrame {
  FreeFrame* next;
};

// Per thread, so that no lock is needed; plain pointers, so that a frame freed while the program
// ends (after this thread's objects are gone) is only kept, never touched through a destroyed list.
thread_local FreeFrame* freeFrames[kClasses + 1] = {};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

// A few at once, so that routines of this size running side by side later (a delayed job started
// while another waits) find theirs; the chunk is never returned.
void MakeChunk(std::size_t cls) {
  char* chunk = static_cast<char*>(::operator new(kChunk* cls* kStep));
  for (std::size_t i = 0; i < kChunk; ++i) {
    auto* f = reinterpret_cast<FreeFrame*>(chunk + i * cls * kStep);
    f->next = freeFrames[cls];
    freeFrames[cls] = f;
  }
}

}  // namespace

void Prepare(std::size_t upTo) {
  const std::size_t last = ClassOf(upTo) < kClasses ? ClassOf(upTo) : kClasses;
  for (std::size_t cls = 1; cls <= last; ++cls)
    if (!freeFrames[cls]) MakeChunk(cls);
}

void* Allocate(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls > kClasses) return ::operator new(size);
  if (!freeFrames[cls]) MakeChunk(cls);
  FreeFrame* f = freeFrames[cls];
  freeFrames[cls] = f->next;
  return f;
}

void Release(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t cls = ClassOf(size);
  if (cls > kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = freeFrames[cls];
  freeFrames[cls] = f;
}

#else

void Prepare(std::size_t) {}
void* Allocate(std::size_t size) { return ::operator new(size); }
void Release(void* frame, std::size_t) noexcept { ::operator delete(frame); }

#endif

}  // namespace engine::RoutineFrames
