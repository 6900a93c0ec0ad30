#include "engine/BlockStore.h"

#include <algorithm>
#include <new>

#include "engine/Poison.h"

namespace siege::engine {

namespace {

// Sanitizer builds leave a poisoned gap after each carved block, so running
// off its end is caught as it would be between heap blocks.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kGuard = 16;
#else
constexpr std::size_t kGuard = 0;
#endif

}  // namespace

BlockStore::~BlockStore() {
  DropShelves();
  // With blocks still out the slabs must outlive the store (the thread's own
  // store hands them on, see ThreadStore).
  if (out_ == 0) FreeSlabs();
}

void BlockStore::DropShelves() noexcept {
  for (std::size_t c = 0; c < kClasses; ++c) {
    Shelf& shelf = shelves_[c];
    while (FreeBlock* block = shelf.head) {
      SIEGE_UNPOISON(block, BlockBytes(c));
      shelf.head = block->next;
      if (!InSlab(block)) ::operator delete(block);
    }
    shelf.count = 0;
  }
}

std::size_t BlockStore::KeepCount(std::size_t c) {
  if (c >= kSmallClasses) return kKeepLargeBytes / BlockBytes(c);
  return std::max(kKeepPerClass, kKeepBytes / BlockBytes(c));
}

std::size_t BlockStore::RoomFor(std::size_t size, std::size_t count) {
  const std::size_t c = ClassOf(size);
  return c < kClasses ? count * (BlockBytes(c) + kGuard) : 0;
}

bool BlockStore::InSlab(const void* block) const noexcept {
  const char* p = static_cast<const char*>(block);
  for (std::size_t i = 0; i < slabCount_; ++i)
    if (p >= slabs_[i].begin && p < slabs_[i].end) return true;
  return false;
}

void* BlockStore::Carve(std::size_t c) {
  if (slabCount_ == 0) return nullptr;
  const std::size_t need = BlockBytes(c) + kGuard;
  if (static_cast<std::size_t>(slabs_[slabCount_ - 1].end - next_) < need) return nullptr;
  void* block = next_;
  next_ += need;
  SIEGE_UNPOISON(block, BlockBytes(c));
  return block;
}

void* BlockStore::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  Shelf& shelf = shelves_[c];
  if (FreeBlock* block = shelf.head) {
    SIEGE_UNPOISON(block, BlockBytes(c));
    shelf.head = block->next;
    --shelf.count;
    if (InSlab(block)) ++out_;
    return block;
  }
  if (void* block = Carve(c)) {
    ++out_;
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
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  if (InSlab(block)) {
    --out_;
    Push(c, block);
    return;
  }
  if (shelves_[c].count >= KeepCount(c)) {
    ::operator delete(block);
    return;
  }
  Push(c, block);
}

void BlockStore::AddSlab(std::size_t bytes) {
  if (slabCount_ > 0 && next_ == slabs_[slabCount_ - 1].begin) {
    // Nothing carved from the newest: a larger one takes its place.
    Slab& unused = slabs_[--slabCount_];
    SIEGE_UNPOISON(unused.begin, static_cast<std::size_t>(unused.end - unused.begin));
    ::operator delete(unused.begin);
    unused = {};
    next_ = nullptr;
  }
  if (slabCount_ == kMaxSlabs) return;  // past that, the heap
  bytes = (std::max(bytes, kSlabBytes) + kGrain - 1) / kGrain * kGrain;
  char* begin = static_cast<char*>(::operator new(bytes));
  // Untouched until carved: a large block comes straight from the system,
  // and its pages are only made when first written.
  SIEGE_POISON(begin, bytes);
  slabs_[slabCount_++] = {begin, begin + bytes};
  next_ = begin;
}

void BlockStore::FreeSlabs() noexcept {
  for (std::size_t i = 0; i < slabCount_; ++i) {
    SIEGE_UNPOISON(slabs_[i].begin, static_cast<std::size_t>(slabs_[i].end - slabs_[i].begin));
    ::operator delete(slabs_[i].begin);
    slabs_[i] = {};
  }
  slabCount_ = 0;
  next_ = nullptr;
}

void BlockStore::EnsureRoom(std::size_t bytes) {
  if (Room() < bytes) AddSlab(bytes);
}

std::size_t BlockStore::Held(std::size_t size) const {
  const std::size_t c = ClassOf(size);
  return c < kClasses ? shelves_[c].count : 0;
}

std::size_t BlockStore::Keeps(std::size_t size) const {
  const std::size_t c = ClassOf(size);
  return c < kClasses ? KeepCount(c) : 0;
}

std::size_t BlockStore::Room() const {
  return slabCount_ == 0 ? 0 : static_cast<std::size_t>(slabs_[slabCount_ - 1].end - next_);
}

namespace {

// Objects freed while a thread's statics are torn down, after its store has
// gone, go to the heap, or back to the slabs the store left behind, which go
// once their last block is back. All of it outlives the store, having nothing
// to destroy.
struct LeftSlabs {
  char* begin[BlockStore::kMaxSlabs];
  char* end[BlockStore::kMaxSlabs];
  std::size_t count;
  std::size_t out;
};
thread_local bool tStoreGone = false;
thread_local LeftSlabs tLeft{};
thread_local BlockStore::Recorder* tRecorder = nullptr;

void FreeLeftSlabs() noexcept {
  for (std::size_t i = 0; i < tLeft.count; ++i) ::operator delete(tLeft.begin[i]);
  tLeft.count = 0;
}

}  // namespace

struct ThreadStore : BlockStore {
  ~ThreadStore() {
    tStoreGone = true;
    DropShelves();
    if (out_ == 0) return;
    for (std::size_t i = 0; i < slabCount_; ++i) {
      SIEGE_UNPOISON(slabs_[i].begin, static_cast<std::size_t>(slabs_[i].end - slabs_[i].begin));
      tLeft.begin[i] = slabs_[i].begin;
      tLeft.end[i] = slabs_[i].end;
    }
    tLeft.count = slabCount_;
    tLeft.out = out_;
    // The base's destructor then leaves them alone: none of its own.
    slabCount_ = 0;
    out_ = 0;
  }
};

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
  const char* p = static_cast<const char*>(block);
  for (std::size_t i = 0; i < tLeft.count; ++i)
    if (p >= tLeft.begin[i] && p < tLeft.end[i]) {
      if (--tLeft.out == 0) FreeLeftSlabs();
      return;
    }
  ::operator delete(block);
}

void BlockStore::Reservation::AddBytes(std::size_t bytes) {
  BlockStore* store = Local();
  if (!store || bytes == 0) return;
  bytes_ += bytes;
  store->EnsureRoom(bytes_);
}

}  // namespace siege::engine
