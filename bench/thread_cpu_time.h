// The CPU time this thread has used, in seconds: what a benchmark's work cost whatever else the
// machine runs at the same time (other processes still share the caches and the memory bus, so
// benchmarks that compare two ways interleave them too).
#pragma once

#include <ctime>

inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}
