#include "battle_heroes/skills/ContinuousSkillTrigger.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"

namespace siege::battle_heroes {

int ContinuousSkillTrigger::AddTriggerEvent(TriggerChange callback) {
  if (!callback) return 0;
  TriggerEvent.emplace_back(nextId_, std::move(callback));
  return nextId_++;
}

void ContinuousSkillTrigger::RemoveTriggerEvent(int id) {
  std::erase_if(TriggerEvent, [id](const auto& entry) { return entry.first == id; });
}

void ContinuousSkillTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!other || TriggerEvent.empty()) return;
  // A callback may add or remove callbacks: call the ones of this moment.
  const auto callbacks = TriggerEvent;
  for (const auto& [id, callback] : callbacks) callback(other->GetGameObject());
}

}  // namespace siege::battle_heroes
