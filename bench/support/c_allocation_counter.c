/* Counts every allocation of the C allocator in a benchmark program: malloc, calloc, realloc and
 * the aligned ones. The program's own definitions take the place of the C library's for every
 * caller (operator new, std::string, Bullet, the C library itself), and forward to the C library's
 * allocator under its internal names, so the memory is the C library's as usual.
 * With HW_ALLOC_BACKTRACE=1 in the environment, each allocation counted while
 * hw_alloc_backtraces_on is set prints a short call stack to stderr (to find where they come from).
 * Linked into the benchmarks only: the sanitizer builds have allocators of their own. */
#include <errno.h>
#include <execinfo.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* p, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void* p);

static long long hw_allocations;
int hw_alloc_backtraces_on;
static __thread int hw_in_backtrace;

long long hw_allocation_count(void) { return __atomic_load_n(&hw_allocations, __ATOMIC_RELAXED); }

static void hw_counted(void) {
  __atomic_fetch_add(&hw_allocations, 1, __ATOMIC_RELAXED);
  if (!hw_alloc_backtraces_on || hw_in_backtrace) return;
  static int wanted = -1;
  if (wanted < 0) {
    const char* v = getenv("HW_ALLOC_BACKTRACE");
    wanted = v && v[0] == '1';
  }
  if (!wanted) return;
  hw_in_backtrace = 1;
  void* frames[24];
  int n = backtrace(frames, 24);
  static const char kLine[] = "-- allocation:\n";
  ssize_t ignored = write(2, kLine, sizeof kLine - 1);
  (void)ignored;
  backtrace_symbols_fd(frames + 1, n - 1, 2);
  hw_in_backtrace = 0;
}

void* malloc(size_t size) {
  hw_counted();
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  hw_counted();
  return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
  hw_counted();
  return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(size_t alignment, size_t size) {
  hw_counted();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  hw_counted();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  hw_counted();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(size_t size) {
  hw_counted();
  return __libc_memalign((size_t)sysconf(_SC_PAGESIZE), size);
}
