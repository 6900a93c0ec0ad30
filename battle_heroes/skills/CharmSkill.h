#pragma once

#include "battle/buildings/ParticleCue.h"
#include "battle_heroes/skills/BaseSkillExecute.h"

namespace siege::battle_heroes {

// 2003: charm. Up to para1 hostile soldiers in the area change to the caster's side.
class 魅惑技能 : public BaseSkillExecute {
 public:
  battle::ParticleCue 魅惑;
  engine::Vec3 effectPosition{};

  bool StrikesArea() const override { return true; }
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

}  // namespace siege::battle_heroes
