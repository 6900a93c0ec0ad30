/*
 * Polls a building until a condition holds, then raises one tutorial event. Awake finds the
 * building and, in two of the triggers, stores the starting value that Holds compares with; Start
 * launches the polling. Without a building the polling goes on and nothing is raised.
 */
#include "battle_heroes/guide/BattleGuideTrigger.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "core/EventName.h"
#include "engine/Engine.h"

namespace siege::battle_heroes {

const char* BattleGuideTrigger::EventNameOf(TriggerType type) {
  switch (type) {
    case TriggerType::建筑升级:
      return core::EventName::建筑升级;
    case TriggerType::建筑血量:
      return core::EventName::建筑血量;
    case TriggerType::建筑死亡:
      break;
  }
  return core::EventName::建筑死亡;
}

void BattleGuideTrigger::Awake() { build = GetComponent<battle::BuildBaseMgr>(); }

void BattleGuideTrigger::Start() { StartRoutine(Watch()); }

engine::Routine BattleGuideTrigger::Watch() {
  co_await engine::WaitEndOfFrame();
  while (!(build && Holds())) co_await engine::WaitGameSeconds(kCheckSeconds);
  // Set before the event, so its handlers already see the trigger as fired.
  fired = true;
  GetEngine().Events().Raise(EventNameOf(trigger));
  SetEnabled(false);
}

void BuildDeadTrigger::Awake() {
  // The base call finds build, so it must come before the starting side is read.
  BattleGuideTrigger::Awake();
  if (build) buildBelong = build->m_Type;
}

// Watch tests build before it calls Holds, so no null check is needed here.
bool BuildDeadTrigger::Holds() const { return build->m_Type != buildBelong; }

bool BuildHpGuideTrigger::Holds() const { return build->GetBuildHpPercentage() <= percentage; }

void BuildUpLevelTrigger::Awake() {
  BattleGuideTrigger::Awake();
  if (build) buildlevel = build->OnGetBuildLevel();
}

bool BuildUpLevelTrigger::Holds() const {
  // A lower level counts as well as a higher one.
  return build->OnGetBuildLevel() != buildlevel && !build->isUpGrade;
}

}  // namespace siege::battle_heroes
