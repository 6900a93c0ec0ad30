#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace siege::engine {

// Reusable objects of one kind. The pool owns every object it made; Get hands
// out a free one (or a new one from the factory) and Release takes it back.
// Objects keep their address for the pool's lifetime.
template <class T>
class ObjectPool {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;
  using Hook = std::function<void(T&)>;

  // onGet runs on every object handed out, onRelease on every object taken
  // back (hide it, clear what the last user left).
  explicit ObjectPool(Factory factory, Hook onGet = {}, Hook onRelease = {})
      : factory_(std::move(factory)), onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {
    if (!factory_) throw std::invalid_argument("ObjectPool needs a factory");
  }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  T& Get() {
    T* obj;
    if (!free_.empty()) {
      obj = free_.back();
      free_.pop_back();
    } else {
      obj = Make();
    }
    active_[obj] = true;
    if (onGet_) onGet_(*obj);
    return *obj;
  }

  // False for an object this pool did not hand out, or one already released;
  // a double release must not hand the same object to two users.
  bool Release(T& obj) {
    auto it = active_.find(&obj);
    if (it == active_.end() || !it->second) return false;
    it->second = false;
    if (onRelease_) onRelease_(obj);
    free_.push_back(&obj);
    return true;
  }

  // Makes objects up front so the first uses do not allocate.
  void Warm(std::size_t count) {
    while (free_.size() < count) {
      T* obj = Make();
      active_[obj] = false;
      if (onRelease_) onRelease_(*obj);
      free_.push_back(obj);
    }
  }

  bool Owns(const T& obj) const { return active_.count(const_cast<T*>(&obj)) > 0; }
  bool IsActive(const T& obj) const {
    auto it = active_.find(const_cast<T*>(&obj));
    return it != active_.end() && it->second;
  }
  std::size_t Count() const { return all_.size(); }
  std::size_t FreeCount() const { return free_.size(); }
  std::size_t ActiveCount() const { return all_.size() - free_.size(); }

 private:
  T* Make() {
    auto made = factory_();
    if (!made) throw std::runtime_error("ObjectPool factory returned nothing");
    all_.push_back(std::move(made));
    return all_.back().get();
  }

  Factory factory_;
  Hook onGet_, onRelease_;
  std::vector<std::unique_ptr<T>> all_;
  std::vector<T*> free_;
  std::unordered_map<T*, bool> active_;  // owned object -> handed out
};

// Reusable objects grouped by the template they were made from (a name or
// resource path). Get takes the factory each time, as making an object
// from its template is the caller's business.
template <class T>
class KeyedObjectPool {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;
  using Hook = std::function<void(T&)>;

  explicit KeyedObjectPool(Hook onGet = {}, Hook onRelease = {})
      : onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}
  KeyedObjectPool(const KeyedObjectPool&) = delete;
  KeyedObjectPool& operator=(const KeyedObjectPool&) = delete;

  T& Get(std::string_view key, const Factory& factory) {
    Bucket& b = bucketFor(key);
    T* obj;
    if (!b.free.empty()) {
      obj = b.free.back();
      b.free.pop_back();
    } else {
      obj = Make(key, b, factory);
    }
    owners_[obj].active = true;
    if (onGet_) onGet_(*obj);
    return *obj;
  }

  // False for an object this pool did not hand out, or one already released.
  bool Release(T& obj) {
    auto it = owners_.find(&obj);
    if (it == owners_.end() || !it->second.active) return false;
    it->second.active = false;
    if (onRelease_) onRelease_(obj);
    buckets_.find(it->second.key)->second.free.push_back(&obj);
    return true;
  }

  void Warm(std::string_view key, std::size_t count, const Factory& factory) {
    Bucket& b = bucketFor(key);
    while (b.free.size() < count) {
      T* obj = Make(key, b, factory);
      owners_[obj].active = false;
      if (onRelease_) onRelease_(*obj);
      b.free.push_back(obj);
    }
  }

  // The key an owned object was made under; nullptr when not owned.
  const std::string* KeyOf(const T& obj) const {
    auto it = owners_.find(const_cast<T*>(&obj));
    return it == owners_.end() ? nullptr : &it->second.key;
  }
  bool IsActive(const T& obj) const {
    auto it = owners_.find(const_cast<T*>(&obj));
    return it != owners_.end() && it->second.active;
  }

  // Objects made under the key, free or in use.
  std::size_t Count(std::string_view key) const {
    auto it = buckets_.find(key);
    return it == buckets_.end() ? 0 : it->second.all.size();
  }
  std::size_t FreeCount(std::string_view key) const {
    auto it = buckets_.find(key);
    return it == buckets_.end() ? 0 : it->second.free.size();
  }
  std::size_t ActiveCount(std::string_view key) const { return Count(key) - FreeCount(key); }
  std::size_t TotalCount() const { return owners_.size(); }

 private:
  struct Bucket {
    std::vector<std::unique_ptr<T>> all;
    std::vector<T*> free;
  };
  struct Owner {
    std::string key;
    bool active = false;
  };

  Bucket& bucketFor(std::string_view key) {
    auto it = buckets_.find(key);
    if (it == buckets_.end()) it = buckets_.emplace(std::string(key), Bucket{}).first;
    return it->second;
  }

  T* Make(std::string_view key, Bucket& b, const Factory& factory) {
    if (!factory)
      throw std::invalid_argument("KeyedObjectPool needs a factory for \"" + std::string(key) + "\"");
    auto made = factory();
    if (!made)
      throw std::runtime_error("KeyedObjectPool factory for \"" + std::string(key) + "\" returned nothing");
    b.all.push_back(std::move(made));
    T* obj = b.all.back().get();
    owners_[obj].key = std::string(key);
    return obj;
  }

  Hook onGet_, onRelease_;
  std::map<std::string, Bucket, std::less<>> buckets_;
  std::unordered_map<T*, Owner> owners_;
};

}  // namespace siege::engine
