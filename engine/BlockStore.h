#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <string>
#include <vector>

namespace siege::engine {

// Memory for scene objects, components and routine frames, kept by size class
// when they go so the next one of that size takes it. A battle reserves room
// at its start (Reservation): one slab, carved into blocks only when a class
// has none free, so its pages are touched as the battle first needs them.
// When more units or routines live at once than ever before, the new ones
// then take room from the slab instead of calling the heap mid-battle. Blocks
// carved from a slab stay in the store for good; blocks taken from the heap
// (no room left, or none reserved) go back to it beyond a class's bound.
// Above 2 KiB classes go by powers of two, so a growing list's buffers are
// kept too. Blocks above the largest class always go straight to the heap.
class BlockStore {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kSmallClasses = 128;  // by kGrain, blocks up to 2 KiB
  static constexpr std::size_t kLargeClasses = 6;    // 4 KiB to 128 KiB
  static constexpr std::size_t kClasses = kSmallClasses + kLargeClasses;
  static constexpr std::size_t kSmallest = kGrain * kSmallClasses;
  static constexpr std::size_t kLargest = (kSmallest * 2) << (kLargeClasses - 1);
  // Freed heap blocks a class keeps: this many, small classes up to kKeepBytes
  // (small blocks are the ones alive by the hundred at once: a building hit by
  // a crowd starts a short look per hit); large ones up to kKeepLargeBytes.
  static constexpr std::size_t kKeepPerClass = 128;
  static constexpr std::size_t kKeepBytes = 32 * 1024;
  static constexpr std::size_t kKeepLargeBytes = 256 * 1024;
  // Smallest slab a reservation adds: reservations come in many small items.
  static constexpr std::size_t kSlabBytes = 1024 * 1024;
  static constexpr std::size_t kMaxSlabs = 4;

  BlockStore() = default;
  BlockStore(const BlockStore&) = delete;
  BlockStore& operator=(const BlockStore&) = delete;
  ~BlockStore();

  void* Allocate(std::size_t size);
  // size is the one the block was allocated with.
  void Free(void* block, std::size_t size) noexcept;
  // Makes sure bytes of the newest slab are not carved yet, adding a slab
  // when they aren't (in place of the newest if nothing was carved from it).
  // Older slabs stay: their blocks may be in use or on the shelves, and serve
  // their classes for good.
  void EnsureRoom(std::size_t bytes);
  // The bytes count blocks serving size take in a slab.
  static std::size_t RoomFor(std::size_t size, std::size_t count);
  // Free blocks held in the class serving size.
  std::size_t Held(std::size_t size) const;
  // Heap blocks the class serving size keeps when they are freed.
  std::size_t Keeps(std::size_t size) const;
  // Blocks of its classes it had to take from the heap, having none free and no room.
  std::size_t Misses() const { return misses_; }
  // Slab bytes not carved yet.
  std::size_t Room() const;

  // This thread's store (the heap itself once the thread's store has gone).
  static BlockStore* Local();
  static void* AllocateLocal(std::size_t size);
  static void FreeLocal(void* block, std::size_t size) noexcept;

  // Notes the sizes this thread's store is asked for while it lives (the
  // newest recorder only): how to learn the size of a block the library makes,
  // such as a shared object's, to reserve room for it.
  class Recorder {
   public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    std::size_t Count() const { return count_; }
    // The largest size asked for, 0 when none.
    std::size_t Largest() const { return largest_; }

   private:
    friend class BlockStore;
    Recorder* outer_;
    std::size_t count_ = 0;
    std::size_t largest_ = 0;
  };

  // Room in this thread's store: what its items ask for in all is left
  // uncarved when the last is added (a battle adds all its items at its
  // start). The room stays in the store for good, carved or not.
  class Reservation {
   public:
    // Room for count blocks serving size.
    void Add(std::size_t size, std::size_t count) { AddBytes(RoomFor(size, count)); }
    void AddBytes(std::size_t bytes);
    std::size_t Bytes() const { return bytes_; }

   private:
    std::size_t bytes_ = 0;
  };

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Shelf {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
  };
  struct Slab {
    char* begin = nullptr;
    char* end = nullptr;
  };
  friend struct ThreadStore;
  static std::size_t ClassOf(std::size_t size) {
    if (size <= kSmallest) return size == 0 ? 0 : (size - 1) / kGrain;
    return kSmallClasses + static_cast<std::size_t>(std::bit_width(size - 1)) - std::bit_width(kSmallest);
  }
  static std::size_t BlockBytes(std::size_t c) {
    return c < kSmallClasses ? (c + 1) * kGrain : (kSmallest * 2) << (c - kSmallClasses);
  }
  static std::size_t KeepCount(std::size_t c);
  bool InSlab(const void* block) const noexcept;
  void* Carve(std::size_t c);
  void Push(std::size_t c, void* block) noexcept;
  void AddSlab(std::size_t bytes);
  void FreeSlabs() noexcept;
  void DropShelves() noexcept;

  std::array<Shelf, kClasses> shelves_{};
  std::array<Slab, kMaxSlabs> slabs_{};
  std::size_t slabCount_ = 0;
  char* next_ = nullptr;  // carving point in the newest slab
  // Slab blocks handed out: a store dying with some out keeps its slabs until they are back.
  std::size_t out_ = 0;
  std::size_t misses_ = 0;
};

// A standard allocator drawing from this thread's store.
template <class T>
struct StoreAllocator {
  using value_type = T;
  StoreAllocator() = default;
  template <class U>
  StoreAllocator(const StoreAllocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(BlockStore::AllocateLocal(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockStore::FreeLocal(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const StoreAllocator<U>&) const noexcept {
    return true;
  }
};

// Text kept in this thread's store.
using StoreString = std::basic_string<char, std::char_traits<char>, StoreAllocator<char>>;

}  // namespace siege::engine
