#pragma once

#include <array>
#include <cstddef>
#include <new>

namespace siege::engine {

// Keeps freed blocks by size class and hands them out again. Routine frames
// and their states come and go by the thousand in a battle (a building's
// damage look, a sound, a shake): once warm, starting one costs no heap call.
// Blocks above the largest class, and blocks beyond a class's bound, go
// straight to the heap. A pool frees what it holds when it dies.
class FramePool {
 public:
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 16;  // blocks up to 1 KiB
  static constexpr std::size_t kKeepPerClass = 128;

  FramePool() = default;
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;
  ~FramePool();

  void* Allocate(std::size_t size);
  // size is the one the block was allocated with.
  void Free(void* block, std::size_t size) noexcept;
  // Blocks held for reuse in the class serving size.
  std::size_t Held(std::size_t size) const;

  // This thread's pool (the heap itself once the thread's pool has gone).
  static void* AllocateLocal(std::size_t size);
  static void FreeLocal(void* block, std::size_t size) noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Shelf {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
  };
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

  std::array<Shelf, kClasses> shelves_{};
};

// A standard allocator drawing from this thread's pool (for allocate_shared).
template <class T>
struct FramePoolAllocator {
  using value_type = T;
  FramePoolAllocator() = default;
  template <class U>
  FramePoolAllocator(const FramePoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(FramePool::AllocateLocal(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FramePool::FreeLocal(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const FramePoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace siege::engine
