/*
 * Replaces the global new and delete operators with ones built on malloc, aligned_alloc and free
 * that keep program-wide totals. An allocation raises the count and then passes its block to
 * Gained, which updates the live bytes and their peak; a delete passes the block to Freed before
 * releasing it. The array and sized forms forward to the plain ones, so a block is counted once.
 * The totals are relaxed atomics: no update is lost between threads, but reading one says nothing
 * about the order of changes to another.
 */
#include "bench/support/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so the totals are ready even for allocations made by other static
// initialisers.
std::atomic<long> g_allocations{0};
std::atomic<long> g_live{0};
std::atomic<long> g_peak{0};

// fetch_add returns the total before the addition, so the size is added once more: 100 live bytes
// and a 24-byte block give 124.
void Gained(void* p) noexcept {
  const long now = g_live.fetch_add(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed) +
                   static_cast<long>(malloc_usable_size(p));
  long peak = g_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this thread has stored its total or
  // another has stored one at least as high.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}
void Freed(void* p) noexcept {
  // Deleting a null pointer is legal and changes nothing.
  if (p) g_live.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace

long bench::AllocationCount() noexcept { return g_allocations.load(std::memory_order_relaxed); }
long bench::LiveBytes() noexcept { return g_live.load(std::memory_order_relaxed); }
long bench::PeakBytes() noexcept { return g_peak.load(std::memory_order_relaxed); }
void bench::ResetPeakBytes() noexcept {
  g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// The replacements pair malloc with free on purpose; g++ cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc may return null for zero bytes, which would look like a failure here, so an empty
  // request takes one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    Gained(p);
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  // The block's size can only be read while it is still allocated, so this comes before free.
  Freed(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

// Over-aligned blocks are heap too (the JSON tree cuts its values from aligned chunks).
void* operator new(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // The size is rounded up to a multiple of this: 100 bytes at alignment 64 become 128, and an
  // empty request takes one full 64.
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc takes whole multiples of the alignment only.
  if (void* p = std::aligned_alloc(a, size == 0 ? a : (size + a - 1) / a * a)) {
    Gained(p);
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Memory from aligned_alloc is released with plain free, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept {
  Freed(p);
  std::free(p);
}
void operator delete[](void* p, std::align_val_t align) noexcept { operator delete(p, align); }
void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { operator delete(p, align); }
void operator delete[](void* p, std::size_t, std::align_val_t align) noexcept { operator delete(p, align); }
