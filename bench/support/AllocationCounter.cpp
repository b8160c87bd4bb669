/*
 * Replaces the global operator new and delete so that heap requests made through new can be
 * counted. The throwing and nothrow forms, plain or aligned, first record the request in two
 * process-wide atomic totals and then allocate with malloc or aligned_alloc. Array forms forward
 * to the scalar ones, and the accessors in bench read the totals, so a caller measures a stretch
 * of code by subtracting two readings.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements use malloc and free, which GCC's inliner mistakes for a new/free mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Relaxed order is enough because each total stands alone and orders no other memory. The two are
// not updated together, so a reader may see a count whose bytes have not been added yet.
std::atomic<long long> gCount{0};
std::atomic<long long> gBytes{0};

void Note(std::size_t n) {
  gCount.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
}

void* Aligned(std::size_t n, std::align_val_t a) {
  const std::size_t align = static_cast<std::size_t>(a);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
  // requires: 20 bytes at alignment 64 give 83 / 64 * 64 = 64. The totals hold the unrounded 20.
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}

}  // namespace

namespace bench {
long long AllocationCount() { return gCount.load(std::memory_order_relaxed); }
long long AllocatedBytes() { return gBytes.load(std::memory_order_relaxed); }
}  // namespace bench

void* operator new(std::size_t n) {
  Note(n);
  // malloc(0) may return null, which would look like a failure here, so an empty request takes one
  // byte while adding 0 to the byte total.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// No Note here: the scalar form records the request, and a second call would count arrays twice.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  Note(n);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
  Note(n);
  if (void* p = Aligned(n ? n : 1, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  Note(n);
  return Aligned(n ? n : 1, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
  return operator new(n, a, t);
}
// free releases memory from both malloc and aligned_alloc, so every delete form can share it. The
// totals never go down.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
