#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace siege::engine {

// Memory for scene objects and components, kept by size class when they go so
// the next one of that size takes it. A battle reserves blocks at its start
// (Reservation): when more units live at once than ever before, the new ones
// then take reserved memory instead of calling the heap mid-battle. Blocks
// above the largest class go straight to the heap. A store frees what it
// holds when it dies.
class BlockStore {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kClasses = 128;  // blocks up to 2 KiB
  // Freed blocks a class keeps beyond what is reserved in it.
  static constexpr std::size_t kKeepPerClass = 32;

  BlockStore() = default;
  BlockStore(const BlockStore&) = delete;
  BlockStore& operator=(const BlockStore&) = delete;
  ~BlockStore();

  void* Allocate(std::size_t size);
  // size is the one the block was allocated with.
  void Free(void* block, std::size_t size) noexcept;
  // Makes the class serving size keep count more blocks than it would, and
  // hold as many free blocks as are reserved in it now; Unreserve gives the
  // room back and frees the blocks beyond what the class keeps then.
  void Reserve(std::size_t size, std::size_t count);
  void Unreserve(std::size_t size, std::size_t count) noexcept;
  // Free blocks held in the class serving size.
  std::size_t Held(std::size_t size) const;
  // Blocks the class serving size keeps when they are freed.
  std::size_t Keeps(std::size_t size) const;
  // Blocks of its classes it had to take from the heap, having none free.
  std::size_t Misses() const { return misses_; }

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

  // Room in this thread's store for count objects of each size given, for
  // the reservation's life.
  class Reservation {
   public:
    Reservation() = default;
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    ~Reservation() { Clear(); }
    void Add(std::size_t size, std::size_t count);
    void Clear() noexcept;

   private:
    struct Item {
      std::size_t size;
      std::size_t count;
    };
    std::vector<Item> items_;
  };

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Shelf {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
    std::size_t reserved = 0;
  };
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
  static std::size_t BlockBytes(std::size_t c) { return (c + 1) * kGrain; }
  void Push(std::size_t c, void* block) noexcept;

  std::array<Shelf, kClasses> shelves_{};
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
