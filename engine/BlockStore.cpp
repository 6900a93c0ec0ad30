#include "engine/BlockStore.h"

#include "engine/Poison.h"

namespace siege::engine {

BlockStore::~BlockStore() {
  for (std::size_t c = 0; c < kClasses; ++c) {
    Shelf& shelf = shelves_[c];
    while (FreeBlock* block = shelf.head) {
      SIEGE_UNPOISON(block, BlockBytes(c));
      shelf.head = block->next;
      ::operator delete(block);
    }
    shelf.count = 0;
  }
}

void* BlockStore::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  Shelf& shelf = shelves_[c];
  if (FreeBlock* block = shelf.head) {
    SIEGE_UNPOISON(block, BlockBytes(c));
    shelf.head = block->next;
    --shelf.count;
    return block;
  }
  ++misses_;
  // Always the class's full size: the block may serve any size of its class later.
  return ::operator new(BlockBytes(c));
}

void BlockStore::Push(std::size_t c, void* block) noexcept {
  Shelf& shelf = shelves_[c];
  auto* link = static_cast<FreeBlock*>(block);
  link->next = shelf.head;
  shelf.head = link;
  ++shelf.count;
  SIEGE_POISON(block, BlockBytes(c));
}

void BlockStore::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses || shelves_[c].count >= kKeepPerClass + shelves_[c].reserved) {
    ::operator delete(block);
    return;
  }
  Push(c, block);
}

void BlockStore::Reserve(std::size_t size, std::size_t count) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return;
  Shelf& shelf = shelves_[c];
  shelf.reserved += count;
  while (shelf.count < shelf.reserved) Push(c, ::operator new(BlockBytes(c)));
}

void BlockStore::Unreserve(std::size_t size, std::size_t count) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return;
  Shelf& shelf = shelves_[c];
  shelf.reserved -= count < shelf.reserved ? count : shelf.reserved;
  while (shelf.count > kKeepPerClass + shelf.reserved) {
    FreeBlock* block = shelf.head;
    SIEGE_UNPOISON(block, BlockBytes(c));
    shelf.head = block->next;
    --shelf.count;
    ::operator delete(block);
  }
}

std::size_t BlockStore::Held(std::size_t size) const {
  const std::size_t c = ClassOf(size);
  return c < kClasses ? shelves_[c].count : 0;
}

std::size_t BlockStore::Keeps(std::size_t size) const {
  const std::size_t c = ClassOf(size);
  return c < kClasses ? kKeepPerClass + shelves_[c].reserved : 0;
}

namespace {

// Objects freed while a thread's statics are torn down, after its store has
// gone, go to the heap: the flag outlives the store, having nothing to destroy.
thread_local bool tStoreGone = false;
thread_local BlockStore::Recorder* tRecorder = nullptr;

struct ThreadStore : BlockStore {
  ~ThreadStore() { tStoreGone = true; }
};

}  // namespace

BlockStore* BlockStore::Local() {
  if (tStoreGone) return nullptr;
  thread_local ThreadStore store;
  return &store;
}

BlockStore::Recorder::Recorder() : outer_(tRecorder) { tRecorder = this; }

BlockStore::Recorder::~Recorder() { tRecorder = outer_; }

void* BlockStore::AllocateLocal(std::size_t size) {
  if (Recorder* r = tRecorder) {
    ++r->count_;
    if (size > r->largest_) r->largest_ = size;
  }
  BlockStore* store = Local();
  return store ? store->Allocate(size) : ::operator new(size);
}

void BlockStore::FreeLocal(void* block, std::size_t size) noexcept {
  if (BlockStore* store = Local()) {
    store->Free(block, size);
    return;
  }
  ::operator delete(block);
}

void BlockStore::Reservation::Add(std::size_t size, std::size_t count) {
  BlockStore* store = Local();
  if (!store || count == 0) return;
  items_.push_back({size, count});
  store->Reserve(size, count);
}

void BlockStore::Reservation::Clear() noexcept {
  if (BlockStore* store = Local())
    for (const Item& item : items_) store->Unreserve(item.size, item.count);
  items_.clear();
}

}  // namespace siege::engine
