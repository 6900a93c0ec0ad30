#include "battle_heroes/skills/DragonSpearSkill.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/units/BaseSoldierPathFinding.h"
#include "battle_heroes/skills/ContinuousSkillTrigger.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle_heroes {

void 枪出如龙技能::Awake() {
  BaseSkillExecute::Awake();
  // As thick as the strip, and wide enough not to skip a soldier between frames.
  skillTrigger = CreateTriggerEffect("枪出如龙", {}, {6, 10, 6},
                                     [this](engine::GameObject* object) { OnTouch(object); });
  枪出如龙 = skillTrigger->GetGameObject();
  龙特效 = CreateEffect("龙特效");
  地裂位置 = CreateEffect("地裂位置");
}

void 枪出如龙技能::SkillExecute(const progression::SkillPropertyData& data) {
  auto* detector = dynamic_cast<赵云技能指引器*>(Detector(data.SkillId));
  if (!detector) {
    engine::Log::Error("枪出如龙的检测器不是赵云技能指引器");
    return;
  }
  龙特效->SetActive(false);
  const engine::Vec3 at = detector->GetDetrctorPos();
  // The crack opens under the aimed strip, a little towards the player.
  const engine::Vec3 crack = EffectPosition(地裂位置);
  PlaceEffect(地裂位置, {at.x, crack.y, at.z - kCrackBack});
  power = GetSinglePower() * static_cast<float>(data.para1);
  PlaceEffect(枪出如龙, detector->GetStartPos());
  枪出如龙->SetActive(true);
  龙特效->SetActive(true);
  Update();
  if (sweep_.IsValid()) StopRoutine(sweep_);
  sweep_ = StartRoutine(Sweep(detector->GetStartPos(), detector->GetEndPos()));
  地裂.Play(GetEngine().Time().Time());
  // Raised even over an empty lane: the dragon may meet what walks in.
  RangeSkillExecuteEvent(data);
  PlaySound("枪出如龙");
}

engine::Routine 枪出如龙技能::Sweep(engine::Vec3 from, engine::Vec3 to) {
  co_await MoveEffect(枪出如龙, from, to, kSweepSeconds);
  枪出如龙->SetActive(false);
}

void 枪出如龙技能::Update() {
  // The trail stays shown until the next cast, behind where the dragon went.
  if (龙特效 && 龙特效->ActiveSelf())
    PlaceEffect(龙特效, EffectPosition(枪出如龙) - engine::Vec3{kTrail, 0, 0});
}

void 枪出如龙技能::OnTouch(engine::GameObject* object) {
  if (!object || !IsSweeping()) return;
  if (auto* build = object->GetComponent<battle::BuildBaseMgr>()) {
    // Every touched target takes the full strength; the skill entry cannot take a building.
    if (build->m_Type != buildBelong) build->OnSkillDamage(power, false);
    return;
  }
  auto* soldier = object->GetComponent<battle::BaseSoldierPathFinding>();
  if (soldier && soldier->m_BelongType != buildBelong && !soldier->IsDead() && !soldier->IsReleased())
    soldier->OnApplyDamage(power, true);
}

}  // namespace siege::battle_heroes
