#pragma once

#include "battle_heroes/skills/BaseSkillExecute.h"
#include "engine/Routine.h"

namespace siege::battle_heroes {

// 1001: lightning over an area. A budget of soldier power kills the soldiers
// inside in order; what is left strikes the first hostile building 0.3 s later.
class 落雷技能 : public BaseSkillExecute {
 public:
  static constexpr double kEffectSeconds = 1;
  // Where the third tutorial fight's lightning is shown.
  static constexpr engine::Vec3 kTutorialPoint{20, 5, -16};

  engine::GameObject* 天雷 = nullptr;

  void Awake() override;
  bool StrikesArea() const override { return true; }
  void SkillExecute(const progression::SkillPropertyData& data) override;
  // The third tutorial fight, with its flag still set.
  static bool IsTutorialFight();

 private:
  engine::Routine HideLater();
  engine::Routine hide_;
};

}  // namespace siege::battle_heroes
