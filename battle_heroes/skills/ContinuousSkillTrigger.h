#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ITriggerListener.h"

namespace siege::engine {
class GameObject;
}

namespace siege::battle_heroes {

// Relays what touches a lasting or moving skill effect (the ice, the
// dragon): every registered callback hears of each object that enters the
// effect's trigger volume.
class ContinuousSkillTrigger : public engine::Component, public engine::ITriggerListener {
 public:
  using TriggerChange = std::function<void(engine::GameObject*)>;

  // Returns the id to remove it with.
  int AddTriggerEvent(TriggerChange callback);
  void RemoveTriggerEvent(int id);
  int CallbackCount() const { return static_cast<int>(TriggerEvent.size()); }

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider*) override {}

 private:
  std::vector<std::pair<int, TriggerChange>> TriggerEvent;
  int nextId_ = 1;
};

}  // namespace siege::battle_heroes
