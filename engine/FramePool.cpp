#include "engine/FramePool.h"

#include <algorithm>

#include "engine/Poison.h"

namespace siege::engine {

FramePool::~FramePool() {
  for (std::size_t c = 0; c < kClasses; ++c) {
    Shelf& shelf = shelves_[c];
    while (FreeBlock* block = shelf.head) {
      SIEGE_UNPOISON(block, (c + 1) * kGrain);
      shelf.head = block->next;
      ::operator delete(block);
    }
    shelf.count = 0;
  }
}

void* FramePool::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  Shelf& shelf = shelves_[c];
  if (FreeBlock* block = shelf.head) {
    SIEGE_UNPOISON(block, (c + 1) * kGrain);
    shelf.head = block->next;
    --shelf.count;
    return block;
  }
  // Always the class's full size: the block may serve any size of its class later.
  return ::operator new((c + 1) * kGrain);
}

namespace {

// A class keeps kKeepPerClass blocks, small classes up to this many bytes:
// small frames are the ones alive by the hundred at once (a building hit by a
// crowd starts a short look per hit), and each crowd would go to the heap
// again if the pool let them go.
constexpr std::size_t kKeepBytesPerClass = 32 * 1024;

}  // namespace

void FramePool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses || shelves_[c].count >= std::max(kKeepPerClass, kKeepBytesPerClass / ((c + 1) * kGrain))) {
    ::operator delete(block);
    return;
  }
  Shelf& shelf = shelves_[c];
  auto* link = static_cast<FreeBlock*>(block);
  link->next = shelf.head;
  shelf.head = link;
  ++shelf.count;
  SIEGE_POISON(block, (c + 1) * kGrain);
}

std::size_t FramePool::Held(std::size_t size) const {
  const std::size_t c = ClassOf(size);
  return c < kClasses ? shelves_[c].count : 0;
}

namespace {

// Frames freed while a thread's statics are torn down, after its pool has
// gone, go to the heap: the flag outlives the pool, having nothing to destroy.
thread_local bool tPoolGone = false;

struct ThreadPool : FramePool {
  ~ThreadPool() { tPoolGone = true; }
};

FramePool& Local() {
  thread_local ThreadPool pool;
  return pool;
}

}  // namespace

void* FramePool::AllocateLocal(std::size_t size) {
  if (tPoolGone) return ::operator new(size);
  return Local().Allocate(size);
}

void FramePool::FreeLocal(void* block, std::size_t size) noexcept {
  if (tPoolGone) {
    ::operator delete(block);
    return;
  }
  Local().Free(block, size);
}

}  // namespace siege::engine
