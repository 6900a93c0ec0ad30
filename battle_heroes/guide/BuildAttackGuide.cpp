/*
 * Turns a shared event into one dispatch from the building this component sits on; the listener
 * lives from Awake to OnDestroy, and the Enabled check makes later cues do nothing.
 */
#include "battle_heroes/guide/BuildAttackGuide.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/input/DispatchCommand.h"
#include "core/EventName.h"
#include "engine/Engine.h"

namespace siege::battle_heroes {

void BuildAttackGuide::Awake() {
  m_buildBase = GetComponent<battle::BuildBaseMgr>();
  cue_ = GetEngine().Events().AddListener(core::EventName::士兵主动出击事件, [this] {
    if (Enabled()) OnAttack();
  });
}

void BuildAttackGuide::OnDestroy() { cue_.Reset(); }

void BuildAttackGuide::OnAttack() {
  battle::BuildBaseMgr* target = attack.Get();
  if (m_buildBase && target)
    attacked = battle::DispatchCommand::Send(*m_buildBase, *target, m_buildBase->m_Type,
                                             battle::OperationType::Attack);
  // Runs even when a building is missing, so a failed cue is not retried.
  SetEnabled(false);
}

}  // namespace siege::battle_heroes
