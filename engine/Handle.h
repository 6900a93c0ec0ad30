#pragma once

#include <memory>

namespace siege::engine {

// Shared liveness flag of one scene object or component. Handles keep the
// flag, never the object, so a handle outlives what it points to safely.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Handle can point to. Copies get a fresh token: a
// clone is a different object.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) : life_(std::make_shared<LifeToken>()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  // Called first thing on destruction so handles read empty while the rest
  // of the object is torn down.
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// Weak reference to a GameObject or a Component. Empty once the target has
// been destroyed (at the end of the frame that asked for it).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target)
      : ptr_(target), life_(target ? target->Life() : nullptr) {}  // NOLINT: implicit on purpose

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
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
};

class GameObject;
using ObjectRef = Handle<GameObject>;

}  // namespace siege::engine
