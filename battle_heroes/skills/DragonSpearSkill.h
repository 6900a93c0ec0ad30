#pragma once

#include "battle/buildings/ParticleCue.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "engine/Routine.h"

namespace siege::battle_heroes {

class ContinuousSkillTrigger;

// 3008: a dragon sweeps the lane strip in 1 s; every hostile soldier and
// building it touches takes the full strength. Always starts the cooldown.
class 枪出如龙技能 : public BaseSkillExecute {
 public:
  static constexpr double kSweepSeconds = 1;
  // The trailing effect follows this far behind the dragon.
  static constexpr float kTrail = 30;
  static constexpr float kCrackBack = 7;

  engine::GameObject* 枪出如龙 = nullptr;
  engine::GameObject* 龙特效 = nullptr;
  engine::GameObject* 地裂位置 = nullptr;
  battle::ParticleCue 地裂;
  float power = 0;
  ContinuousSkillTrigger* skillTrigger = nullptr;

  void Awake() override;
  void Update() override;
  void SkillExecute(const progression::SkillPropertyData& data) override;
  bool IsSweeping() const { return sweep_.IsValid() && !sweep_.IsDone(); }

 private:
  void OnTouch(engine::GameObject* object);
  engine::Routine Sweep(engine::Vec3 from, engine::Vec3 to);
  engine::Routine sweep_;
};

}  // namespace siege::battle_heroes
