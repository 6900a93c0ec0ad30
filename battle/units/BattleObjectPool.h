#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::battle {

// Scene objects of the battle that come and go often (marching units,
// arrows), kept inactive under this component's object between uses. Each
// use adds a component to the object; the object is handed out again only
// once the last use's component is gone, so a lookup never meets it. The
// components that leave can be kept here too (KeepOnDestroy with this pool)
// and taken back by type for a later use, with their buffers.
class BattleObjectPool : public engine::Component, public engine::ComponentShelf {
 public:
  using Factory = std::function<engine::GameObject*(engine::GameObject* parent)>;

  static BattleObjectPool* Instance;
  // The live pool, made on a new root object when the scene has none.
  static BattleObjectPool& Current();

  BattleObjectPool();
  ~BattleObjectPool() override;
  void OnDestroy() override;

  // An active object made from key, at the end of this object's children.
  engine::GameObject* Get(std::string_view key, const Factory& factory);
  // Hides the object; it can serve again once used (if given) is destroyed.
  void Release(std::string_view key, engine::GameObject* object, engine::Component* used = nullptr);
  void Warm(std::string_view key, int count, const Factory& factory);
  // Room in key's list of free objects for count, and on the shelf for
  // their components, so releases never grow either.
  void Reserve(std::string_view key, int count);

  int FreeCount(std::string_view key) const;
  int MadeCount(std::string_view key) const;

  void Shelve(std::unique_ptr<engine::Component> component) noexcept override;
  // A kept component of exactly type T, nullptr when there is none.
  template <class T>
  std::unique_ptr<T> TakeShelved() {
    for (std::size_t i = shelved_.size(); i-- > 0;) {
      if (typeid(*shelved_[i]) != typeid(T)) continue;
      std::unique_ptr<T> taken(static_cast<T*>(shelved_[i].release()));
      shelved_.erase(shelved_.begin() + static_cast<std::ptrdiff_t>(i));
      return taken;
    }
    return nullptr;
  }
  int ShelvedCount() const { return static_cast<int>(shelved_.size()); }

 private:
  struct Entry {
    engine::ObjectRef object;
    engine::Handle<engine::Component> used;
  };
  // Buckets and their lists come from the block store: a hero's first trip
  // back to the pool, mid-battle, takes no heap call.
  struct Bucket {
    std::vector<Entry, engine::StoreAllocator<Entry>> free;
    int made = 0;
  };
  Bucket& BucketFor(std::string_view key);

  std::map<std::string, Bucket, std::less<>, engine::StoreAllocator<std::pair<const std::string, Bucket>>> buckets_;
  std::vector<std::unique_ptr<engine::Component>> shelved_;
};

}  // namespace siege::battle
