/*
 * Answers the marching units' questions by passing them on: the pause to the scene, bonuses to the
 * buff manager, and killed soldiers to the fly effect. Nothing is cached, so an answer holds for
 * the moment of asking.
 */
#include "battle_heroes/BattleMarchContext.h"

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/units/UnitDispatchSink.h"
#include "battle_heroes/buffs/ExpeditionBuffMgr.h"
#include "battle_heroes/skills/SkillHitFlyEffect.h"
#include "engine/GameObject.h"

namespace siege::battle_heroes {

BattleMarchContext* BattleMarchContext::Attach(battle::ExpeditionSceneMgr& scene) {
  auto* context = scene.GetGameObject()->AddComponent<BattleMarchContext>(&scene);
  if (scene.units) scene.units->SetContext(context);
  return context;
}

// A context built without a scene reports no pause.
bool BattleMarchContext::IsPauseGame() const { return scene_ && scene_->isPauseGame; }

float BattleMarchContext::OnGetExtraMoveSpeed(battle::BuildBelong side) const {
  // Looked up on each call, since the manager may be absent; the bonus is then 0.
  auto* buffs = ExpeditionBuffMgr::Instance;
  return buffs ? buffs->OnGetExtraMoveSpeed(side) : 0.f;
}

float BattleMarchContext::OnGetExtraAttack(battle::BuildBelong side) const {
  auto* buffs = ExpeditionBuffMgr::Instance;
  return buffs ? buffs->OnGetExtraAttack(side) : 0.f;
}

void BattleMarchContext::AddBeHitFlyObj(battle::ISoldierPathFinding& unit) {
  SkillHitFlyEffect::Instance().AddBeHitFlyObj(unit);
}

}  // namespace siege::battle_heroes
