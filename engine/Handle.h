#pragma once

#include <cstdint>
#include <memory>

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
// clone is a different object.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) : life_(std::make_shared<LifeToken>()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { MarkDead(); }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  // Called first thing on destruction so handles read empty while the rest
  // of the object is torn down.
  void MarkDead() {
    if (life_->Alive()) ++life_->generation;
  }
  // Alive again for a new use; handles taken before stay empty.
  void Renew() { life_->generation += life_->Alive() ? 2 : 1; }

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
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
