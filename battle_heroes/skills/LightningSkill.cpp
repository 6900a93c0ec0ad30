/*
 * Resolves a lightning cast in one of two ways and then shows the same effect for both. A normal
 * fight spends a local budget over the detector's targets; the tutorial fight ignores the budget
 * and goes through the enemy registry instead. Both need at least one hostile target in the
 * detector, otherwise the cast ends without event, effect or sound.
 */
#include "battle_heroes/skills/LightningSkill.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/units/BaseSoldierPathFinding.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"

namespace siege::battle_heroes {

using battle::BuildBelong;

void 落雷技能::Awake() {
  BaseSkillExecute::Awake();
  天雷 = CreateEffect("天雷");
}

bool 落雷技能::IsTutorialFight() {
  return battle::BattleEntry::GetSectionType() == battle::SectionType::Main &&
         battle::BattleEntry::GetLevelID() == core::ValueControl::ThirdGuideLevel &&
         battle::ExpeditionManager::PlayerThreeExpeditionFight();
}

void 落雷技能::SkillExecute(const progression::SkillPropertyData& data) {
  RangeSkillDetector* detector = Detector(data.SkillId);
  if (!detector) return;
  const AreaTargets& targets = HostileTargets(*detector);
  if (targets.Empty()) return;

  if (IsTutorialFight()) {
    // The lesson's lightning: every enemy soldier falls, no building is hit.
    if (battle::ExpeditionSceneMgr::completeGuideStep) battle::ExpeditionSceneMgr::completeGuideStep(14);
    if (auto* registry = battle::ExpeditionBuildMgr::Instance) {
      // The count is fixed up front and the list is fetched anew on each pass, since a death can
      // change it. The bound also ends the loop if a soldier stays at the front.
      const std::size_t count = registry->GetSoldiersByBelong(BuildBelong::Enemy).size();
      for (std::size_t i = 0; i < count; ++i) {
        const auto enemies = registry->GetSoldiersByBelong(BuildBelong::Enemy);
        if (enemies.empty()) break;
        enemies.front()->OnApplyDamage(9999999, false);
      }
    }
    // The effect below is placed at the detector's position, so moving the detector shows the
    // lightning at the lesson's point.
    detector->SetDetrctorPos(kTutorialPoint.x, kTutorialPoint.y, kTutorialPoint.z);
  } else {
    float budget = GetSinglePower() * static_cast<float>(data.para1);
    for (battle::BaseSoldierPathFinding* soldier : targets.soldiers) {
      if (budget <= 0) break;
      const float power = soldier->GetPower();
      // With a budget of 100 and soldiers of 60, 50 and 10, the first falls, the second takes 0
      // and empties the budget, and the third is not reached. With just 60 and 30, the remaining
      // 10 goes to the building.
      if (power > budget) {
        budget = 0;
        soldier->OnApplyDamage(0, false);
      } else {
        soldier->OnApplyDamage(power, false);
        budget -= power;
      }
    }
    if (budget > 0 && !targets.builds.empty())
      if (auto* receiver = targets.builds.front()->skillMgr) receiver->ThunderResult(budget);
  }

  RangeSkillExecuteEvent(data);
  PlaceEffect(天雷, detector->GetDetrctorPos());
  天雷->SetActive(true);
  PlaySound("落雷");
  // A second cast keeps the lightning up for a second from now.
  if (hide_.IsValid()) StopRoutine(hide_);
  hide_ = StartRoutine(HideLater());
}

engine::Routine 落雷技能::HideLater() {
  co_await engine::WaitGameSeconds(kEffectSeconds);
  天雷->SetActive(false);
}

}  // namespace siege::battle_heroes
