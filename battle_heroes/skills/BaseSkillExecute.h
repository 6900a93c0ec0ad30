#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "progression/SkillPropertyData.h"

namespace siege::engine {
class GameObject;
}
namespace siege::battle {
class BuildBaseMgr;
}

namespace siege::battle_heroes {

// Performs one or more skills for one side. The player's buttons and the
// computer heroes' skill AI pick the executor whose list holds the skill.
class BaseSkillExecute : public engine::Component {
 public:
  battle::BuildBelong buildBelong = battle::BuildBelong::Player;
  std::vector<int> SkillIds;

  // Finds the targets, starts the effect and raises the cast events; a cast
  // that finds nothing to strike raises nothing (no cooldown starts).
  virtual void SkillExecute(const progression::SkillPropertyData& data) = 0;

  bool GetIsCurrentSkill(int id) const;
  battle::BuildBelong GetBuildBelong() const { return buildBelong; }
  // Power of one low-barracks soldier of the caster's side.
  float GetSinglePower() const;

  // The live executor of that side that performs the skill, or null.
  static BaseSkillExecute* Find(battle::BuildBelong side, int skillId);
  // Every live executor of the side, in creation order.
  static std::vector<BaseSkillExecute*> ForSide(battle::BuildBelong side);

  void Awake() override;
  void OnDestroy() override;

 protected:
  void RangeSkillExecuteEvent(const progression::SkillPropertyData& data);
  void TargetSkillExecuteEvent(const progression::SkillPropertyData& data);
  void AutoSkillExecuteEvent(const progression::SkillPropertyData& data);
};

// Executors of skills dropped on one building; the caller stores the target first.
class TargetSkillImpact : public BaseSkillExecute {
 public:
  battle::BuildBaseMgr* BaseMgr = nullptr;
  void SetBuild(battle::BuildBaseMgr* mgr) { BaseMgr = mgr; }
};

// Tap skills (3001, 3003, 9999): the effect runs in the skill panel's handler
// of "OnExecuteSkill".
class AutoSkillExecute : public BaseSkillExecute {
 public:
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

// Adds to parent one executor of every skill kind for the side, each with its
// skill list (the battle scene's executor object of that side).
void AddSkillExecutors(engine::GameObject& parent, battle::BuildBelong side);

}  // namespace siege::battle_heroes
