#pragma once

#include "battle_heroes/skills/BaseSkillExecute.h"
#include "engine/Routine.h"

namespace siege::battle_heroes {

class ContinuousSkillTrigger;

// 2002: ice over an area. The budget kills soldiers while it lasts and
// freezes the rest; the first hostile building is frozen; the ice lingers
// 5 s and spends what is left of the budget on soldiers walking into it.
class 美丽冻人技能 : public BaseSkillExecute {
 public:
  static constexpr float kFreezeSeconds = 5;
  static constexpr float kIceHeight = 19.4f;
  static constexpr float kIceOffset = 3;

  engine::GameObject* 美丽冻人 = nullptr;
  ContinuousSkillTrigger* skillTrigger = nullptr;
  // The budget left; shared by the cast and the lingering ice.
  float power = 0;

  void Awake() override;
  bool StrikesArea() const override { return true; }
  void SkillExecute(const progression::SkillPropertyData& data) override;

 private:
  void Strike(battle::BaseSoldierPathFinding& soldier);
  void OnTouch(engine::GameObject* object);
  engine::Routine HideLater();
  engine::Routine hide_;
};

}  // namespace siege::battle_heroes
