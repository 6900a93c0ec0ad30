#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "engine/BlockStore.h"

namespace siege::engine {

// Shared liveness flag of one scene object or component. Handles keep the
// flag, never the object, so a handle outlives what it points to safely.
// The generation is even while the object lives and odd once it is dead; an
// object kept for reuse starts a new even one, so handles to its last use
// (which hold the generation they were taken at) stay empty.
struct LifeToken {
  uint32_t generation = 0;
  bool Alive() const { return generation % 2 == 0; }
};

// Base of everything a Handle can point to. Copies get a fresh token: a
// clone is a different object. Objects, components and their tokens take
// their memory from this thread's block store: a battle reserves room there,
// so units made past its earlier peak call no heap. The destructor is virtual,
// so the sized delete always gets the size the most derived class was made with.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) : life_(NewToken()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { MarkDead(); }

  static void* operator new(std::size_t size) { return BlockStore::AllocateLocal(size); }
  static void operator delete(void* block, std::size_t size) noexcept { BlockStore::FreeLocal(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    (void)size;
    ::operator delete(block, align);
  }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  // The bytes one token takes in the store, to reserve room for objects.
  static std::size_t TokenBytes() {
    static const std::size_t bytes = [] {
      BlockStore::Recorder recorder;
      (void)NewToken();
      return recorder.Largest();
    }();
    return bytes;
  }

 protected:
  // Called first thing on destruction so handles read empty while the rest
  // of the object is torn down.
  void MarkDead() {
    if (life_->Alive()) ++life_->generation;
  }
  // Alive again for a new use; handles taken before stay empty.
  void Renew() { life_->generation += life_->Alive() ? 2 : 1; }

 private:
  static std::shared_ptr<LifeToken> NewToken() { return std::allocate_shared<LifeToken>(StoreAllocator<LifeToken>()); }

  std::shared_ptr<LifeToken> life_ = NewToken();
};

// Weak reference to a GameObject or a Component. Empty once the target has
// been destroyed (at the end of the frame that asked for it).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) {  // NOLINT: implicit on purpose
    // A handle to a dead object is empty from the start.
    if (!target || !target->Life()->Alive()) return;
    ptr_ = target;
    life_ = target->Life();
    generation_ = life_->generation;
  }

  T* Get() const { return life_ && life_->generation == generation_ ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
  uint32_t generation_ = 0;
};

class GameObject;
using ObjectRef = Handle<GameObject>;

}  // namespace siege::engine
