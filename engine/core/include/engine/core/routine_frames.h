// RoutineFrames: where routines keep their frames. A routine's frame (its locals and where it
// waits) is made when the routine starts and freed when it ends; frames are recycled by size on
// the thread that runs them, so that starting a routine in play (a delayed job, a blink) does not
// go to the C allocator once a routine of that size has run before. Sanitizer builds allocate each
// frame afresh, so that their checks see every one.
#pragma once

#include <cstddef>

namespace engine::RoutineFrames {

// Makes frames of every size up to upTo bytes on this thread now, where there are none yet, so
// that the first routine of a size in play finds one (a release of the heels starts two).
void Prepare(std::size_t upTo);
void* Allocate(std::size_t size);
void Release(void* frame, std::size_t size) noexcept;

}  // namespace engine::RoutineFrames
