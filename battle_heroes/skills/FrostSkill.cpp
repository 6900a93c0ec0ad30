/*
 * Casts the ice in two phases that share one member, `power`. SkillExecute fills it, spends it
 * through Strike on the soldiers the detector holds, and passes what is left to a building; the
 * visible trigger box then goes on calling Strike through OnTouch. Each successful cast overwrites
 * the budget and restarts the hide timer.
 */
#include "battle_heroes/skills/FrostSkill.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "battle/units/BaseSoldierPathFinding.h"
#include "battle_heroes/skills/ContinuousSkillTrigger.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "engine/Engine.h"

namespace siege::battle_heroes {

void 美丽冻人技能::Awake() {
  BaseSkillExecute::Awake();
  // The ice hangs high over the ground; its volume reaches down to the soldiers.
  skillTrigger = CreateTriggerEffect("美丽冻人", {0, -kIceHeight, 0}, {16, 2 * kIceHeight + 2, 16},
                                     [this](engine::GameObject* object) { OnTouch(object); });
  美丽冻人 = skillTrigger->GetGameObject();
}

void 美丽冻人技能::Strike(battle::BaseSoldierPathFinding& soldier) {
  // The loop does not stop when the budget is spent: the rest are frozen.
  const float soldierPower = soldier.GetPower();
  // With a budget of 100 and soldiers of 60, 50 and 10, the first takes 60 and leaves 40, the
  // second exceeds 40, so the budget drops to 0 and it freezes, and the third freezes too.
  if (soldierPower > power) {
    power = 0;
    soldier.OnApplyDamage(0, true);
    soldier.美丽冻人(kFreezeSeconds);
  } else {
    soldier.OnApplyDamage(soldierPower, true);
    power -= soldierPower;
  }
}

void 美丽冻人技能::SkillExecute(const progression::SkillPropertyData& data) {
  RangeSkillDetector* detector = Detector(data.SkillId);
  if (!detector) return;
  const AreaTargets& targets = HostileTargets(*detector);
  // Leaving before `power` is assigned keeps the budget of ice that is still standing.
  if (targets.Empty()) return;
  power = GetSinglePower() * static_cast<float>(data.para1);
  for (battle::BaseSoldierPathFinding* soldier : targets.soldiers) Strike(*soldier);
  if (!targets.builds.empty())
    if (auto* receiver = targets.builds.front()->skillMgr) receiver->美丽冻人(kFreezeSeconds, power);
  RangeSkillExecuteEvent(data);
  PlaySound("美丽冻人");
  const engine::Vec3 at = detector->GetDetrctorPos();
  PlaceEffect(美丽冻人, {at.x + kIceOffset, kIceHeight, at.z + kIceOffset});
  美丽冻人->SetActive(true);
  // Without this, the earlier cast's timer would hide the new ice too soon.
  if (hide_.IsValid()) StopRoutine(hide_);
  hide_ = StartRoutine(HideLater());
}

void 美丽冻人技能::OnTouch(engine::GameObject* object) {
  auto* soldier = object ? object->GetComponent<battle::BaseSoldierPathFinding>() : nullptr;
  if (!soldier || soldier->m_BelongType == buildBelong || soldier->IsDead() || soldier->IsReleased()) return;
  Strike(*soldier);
}

engine::Routine 美丽冻人技能::HideLater() {
  co_await engine::WaitGameSeconds(kFreezeSeconds);
  美丽冻人->SetActive(false);
}

}  // namespace siege::battle_heroes
