/*
 * Keeps scene objects in a list per key and hands them out again instead of building new ones. Get
 * takes the first free object whose last component is gone, or calls the factory; Release hides an
 * object and puts it back in its list. Components travel separately, through Shelve and
 * TakeShelved, and are not tied to a key. Warm and Reserve prepare objects and list room ahead of
 * use.
 */
#include "battle/units/BattleObjectPool.h"

#include <algorithm>

#include "engine/Engine.h"

namespace siege::battle {

BattleObjectPool* BattleObjectPool::Instance = nullptr;

BattleObjectPool::BattleObjectPool() { Instance = this; }

BattleObjectPool::~BattleObjectPool() {
  // A newer pool may have taken over Instance by now; clearing it unchecked would lose that one.
  if (Instance == this) Instance = nullptr;
}

void BattleObjectPool::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

BattleObjectPool& BattleObjectPool::Current() {
  // A pool on its way out is passed over; the constructor of the new one then replaces Instance.
  if (Instance && !Instance->IsDestroying()) return *Instance;
  auto* root = engine::Engine::Current().CreateObject("BattleObjectPool");
  return *root->AddComponent<BattleObjectPool>();
}

BattleObjectPool::Bucket& BattleObjectPool::BucketFor(std::string_view key) {
  // The map compares string views directly, so a std::string is built just for a key seen for the
  // first time.
  auto it = buckets_.find(key);
  if (it == buckets_.end()) it = buckets_.emplace(std::string(key), Bucket{}).first;
  return it->second;
}

engine::GameObject* BattleObjectPool::Get(std::string_view key, const Factory& factory) {
  Bucket& b = BucketFor(key);
  for (std::size_t i = 0; i < b.free.size(); ++i) {
    Entry& e = b.free[i];
    if (!e.object) {
      // Gone with a scene change or a tool: forget it.
      b.free.erase(b.free.begin() + static_cast<std::ptrdiff_t>(i));
      // The next entry has moved into this place. At i = 0 the unsigned index wraps and the loop's
      // ++i brings it back to 0.
      --i;
      continue;
    }
    if (e.used) continue;  // its last component leaves at the end of the frame
    engine::GameObject* obj = e.object.Get();
    b.free.erase(b.free.begin() + static_cast<std::ptrdiff_t>(i));
    obj->SetActive(true);
    return obj;
  }
  // Reached when the list is empty or its objects are still waiting for their components. The new
  // object joins the list at its first Release.
  engine::GameObject* obj = factory(GetGameObject());
  ++b.made;
  obj->SetActive(true);
  return obj;
}

void BattleObjectPool::Release(std::string_view key, engine::GameObject* object, engine::Component* used) {
  if (!object) return;
  Bucket& b = BucketFor(key);
  for (const auto& e : b.free)
    if (e.object == object) return;  // released twice: it must not serve two users
  object->SetActive(false);
  b.free.push_back({object, used});
}

void BattleObjectPool::Warm(std::string_view key, int count, const Factory& factory) {
  Bucket& b = BucketFor(key);
  // Counts entries that still wait for a component as free, so it tops the list up to count and
  // does not add count more.
  while (static_cast<int>(b.free.size()) < count) {
    engine::GameObject* obj = factory(GetGameObject());
    ++b.made;
    obj->SetActive(false);
    b.free.push_back({obj, {}});
  }
}

void BattleObjectPool::Reserve(std::string_view key, int count) {
  if (count <= 0) return;
  Bucket& b = BucketFor(key);
  // The growth this call asks for: with capacity 10 and count 64 it is 54, with capacity 64 or
  // more it is 0. The shelf is shared by all keys, so it grows by that difference.
  const std::size_t more = static_cast<std::size_t>(count) - std::min(b.free.capacity(), static_cast<std::size_t>(count));
  b.free.reserve(static_cast<std::size_t>(count));
  // A free object's last component may wait on the shelf.
  shelved_.reserve(shelved_.capacity() + more);
}

void BattleObjectPool::Shelve(std::unique_ptr<engine::Component> component) noexcept {
  try {
    shelved_.push_back(std::move(component));
  } catch (...) {
    // No room to keep it: it is freed, as it would have been.
  }
}

// Includes objects whose last component is not gone yet, so Get may still build a new one when
// this is above 0.
int BattleObjectPool::FreeCount(std::string_view key) const {
  auto it = buckets_.find(key);
  return it == buckets_.end() ? 0 : static_cast<int>(it->second.free.size());
}

int BattleObjectPool::MadeCount(std::string_view key) const {
  auto it = buckets_.find(key);
  return it == buckets_.end() ? 0 : it->second.made;
}

}  // namespace siege::battle
