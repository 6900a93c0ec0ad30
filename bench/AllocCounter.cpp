/*
 * Replaces the global operator new and delete with malloc and free, adding one to a shared counter
 * per allocation while counting is on.
 */
#include "bench/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed atomics suffice: threads may allocate at once, but the count orders no other data.
std::atomic<bool> gCounting{false};
std::atomic<long long> gAllocations{0};

}  // namespace

namespace siege::bench {

void SetCountingAllocations(bool on) { gCounting.store(on, std::memory_order_relaxed); }
long long CountedAllocations() { return gAllocations.load(std::memory_order_relaxed); }
void ResetCountedAllocations() { gAllocations.store(0, std::memory_order_relaxed); }

}  // namespace siege::bench

#if !defined(__SANITIZE_ADDRESS__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which new must not, so zero bytes become one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the plain form, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif
