#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::battle {

// Scene objects of the battle that come and go often (marching units,
// arrows), kept inactive under this component's object between uses. Each
// use adds a fresh component to the object; the object is handed out again
// only once the last use's component is gone, so a lookup never meets it.
class BattleObjectPool : public engine::Component {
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

  int FreeCount(std::string_view key) const;
  int MadeCount(std::string_view key) const;

 private:
  struct Entry {
    engine::ObjectRef object;
    engine::Handle<engine::Component> used;
  };
  struct Bucket {
    std::vector<Entry> free;
    int made = 0;
  };
  Bucket& BucketFor(std::string_view key);

  std::map<std::string, Bucket, std::less<>> buckets_;
};

}  // namespace siege::battle
