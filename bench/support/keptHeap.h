#pragma once
// For benchmarks whose rounds allocate and free hundreds of megabytes: the process keeps the
// heap it frees (no memory maps for large blocks, no trimming), so that a round does not pay
// the system's first touch of fresh pages again (microseconds a page on virtual machines),
// which would swamp the benchmark and its bare baseline alike. Included once per program.
#include <malloc.h>

#include <climits>

namespace benchHeap {

inline bool const g_kept = [] {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  return true;
}();

}  // namespace benchHeap
