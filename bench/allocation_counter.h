// Counts heap allocations in a benchmark program: every call of the C allocator (malloc, calloc,
// realloc, memalign, posix_memalign, aligned_alloc), which operator new, the containers and the
// libraries all end in. The counter itself is bench/support/c_allocation_counter.c, linked into
// every benchmark.
#pragma once

extern "C" {
long long hw_allocation_count(void);
extern int hw_alloc_backtraces_on;
}

namespace hwbench {

inline long long AllocationCount() { return hw_allocation_count(); }

// While one lives, and HW_ALLOC_BACKTRACE=1 is set, each allocation prints its call stack.
struct AllocationBacktraces {
  AllocationBacktraces() { hw_alloc_backtraces_on = 1; }
  ~AllocationBacktraces() { hw_alloc_backtraces_on = 0; }
  AllocationBacktraces(const AllocationBacktraces&) = delete;
  AllocationBacktraces& operator=(const AllocationBacktraces&) = delete;
};

}  // namespace hwbench
