#pragma once

// Counts heap allocations over a stretch of code. Only sanitized builds can:
// AddressSanitizer brings its own allocator, and its hook sees every call.
#if defined(__SANITIZE_ADDRESS__)
#define SIEGE_COUNTS_ALLOCATIONS 1

#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));

namespace siege::testing {

class AllocationCount {
 public:
  // Whether the hook is in (a process holds only a few).
  static bool Installed() {
    static const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return installed != 0;
  }
  static void Start() {
    Count() = 0;
    Counting() = true;
  }
  static int Stop() {
    Counting() = false;
    return Count().load();
  }

 private:
  static std::atomic<bool>& Counting() {
    static std::atomic<bool> on{false};
    return on;
  }
  static std::atomic<int>& Count() {
    static std::atomic<int> n{0};
    return n;
  }
  static void OnMalloc(const volatile void*, std::size_t) {
    if (Counting()) ++Count();
  }
  static void OnFree(const volatile void*) {}
};

}  // namespace siege::testing

#endif
