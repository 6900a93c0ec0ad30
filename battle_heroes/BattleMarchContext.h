#pragma once

#include "battle/units/IMarchContext.h"
#include "engine/Component.h"

namespace siege::battle {
class ExpeditionSceneMgr;
}

namespace siege::battle_heroes {

// What the battle scene's marching units ask of it: the pause, the player's
// battle buffs, and the thrown bodies of soldiers a skill kills. The skill
// speed and tutorial parts keep the battle's defaults until they answer here.
class BattleMarchContext : public engine::Component, public battle::IMarchContext {
 public:
  explicit BattleMarchContext(battle::ExpeditionSceneMgr* scene = nullptr) : scene_(scene) {}
  // Adds the context to the scene and hands it to the scene's units.
  static BattleMarchContext* Attach(battle::ExpeditionSceneMgr& scene);

  bool IsPauseGame() const override;
  float OnGetExtraMoveSpeed(battle::BuildBelong side) const override;
  float OnGetExtraAttack(battle::BuildBelong side) const override;
  void AddBeHitFlyObj(battle::ISoldierPathFinding& unit) override;

 private:
  battle::ExpeditionSceneMgr* scene_;
};

}  // namespace siege::battle_heroes
