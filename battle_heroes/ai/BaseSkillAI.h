#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/EnemyAIData.h"
#include "battle/data/EnemyHeroData.h"
#include "engine/Routine.h"
#include "progression/HeroData.h"
#include "progression/SkillData.h"
#include "progression/SkillPropertyData.h"

namespace siege::battle {
class SectionData;
}

namespace siege::battle_heroes {

class BaseSkillExecute;
class SkillAIManager;
class SkillAIMethod;

// The caster of one computer hero's skill. Once the battle starts its routine
// waits, draws a targeting mode by the skill-AI table's weights, casts when
// the mode finds a target and then waits out the cooldown. A hero out of the
// battle (dead, not yet revived) casts nothing.
class BaseSkillAI {
 public:
  using BuildBelong = battle::BuildBelong;

  // Fills every field from the hero, skill and skill-AI tables. A hero, skill
  // or weight row the tables lack leaves the caster unable to cast (logged
  // here, once).
  BaseSkillAI(const battle::EnemyHeroData& hero, const battle::SectionData& section,
              battle::SectionType battleType, SkillAIMethod& method, SkillAIManager& manager);
  virtual ~BaseSkillAI() = default;
  BaseSkillAI(const BaseSkillAI&) = delete;
  BaseSkillAI& operator=(const BaseSkillAI&) = delete;

  virtual void OnGameStart() {}
  // Casts with the mode for a caster of side; false when nothing was cast.
  virtual bool Execute(int mode, BuildBelong side) = 0;

  // The caster's routine, started at "OnGameStart".
  engine::Routine CheckSkillCD();
  // One attempt: the draw and, when its mode finds a target, the cast.
  bool ExecuteSkill();
  // The mode whose band of the cumulative weights holds r; none above the
  // last band (the weights add up to less than 100 %).
  static std::optional<int> PickMode(const std::vector<float>& cumulative, const std::vector<int>& modes,
                                     float r);

  // Whether the tables gave the caster all it needs to cast.
  bool CanCast() const { return canCast_; }

  int heroID = 0;
  int Grade = 0;
  bool isCd = false;
  // The hero is out of the battle until it is revived.
  bool isDeaded = false;
  progression::HeroData heroData;
  progression::SkillData m_SkillData;
  progression::SkillPropertyData data;
  float waitTime = 5;
  std::vector<float> aiPercents;
  std::vector<int> aiModes;
  BuildBelong buildBelong = BuildBelong::Enemy;
  battle::EnemyAIData enemyAIData;

  // Seen by tests: attempts made while alive, and casts.
  int attempts = 0;
  int casts = 0;

 protected:
  // The side's executor of the skill, looked up at each cast (the skill bar
  // builds them after the casters); a missing one is logged once.
  BaseSkillExecute* Executor();
  void LogOnce(const std::string& text);

  SkillAIMethod& m_SkillAIMethod;
  SkillAIManager& m_SkillAIManager;

 private:
  bool canCast_ = false;
  bool logged_ = false;
};

// A skill aimed at an area: the side's detector is moved onto the target.
// The shared cast switches the detector on for the cast itself, so it is not
// kept on for the whole battle.
class RangeSkillAI : public BaseSkillAI {
 public:
  using BaseSkillAI::BaseSkillAI;
  bool Execute(int mode, BuildBelong side) override;
};

// A skill dropped on one building.
class BuildSkillAI : public BaseSkillAI {
 public:
  using BaseSkillAI::BaseSkillAI;
  bool Execute(int mode, BuildBelong side) override;
};

// A skill cast without a target (mode 16 only).
class ImmediateSkillAI : public BaseSkillAI {
 public:
  using BaseSkillAI::BaseSkillAI;
  bool Execute(int mode, BuildBelong side) override;
};

}  // namespace siege::battle_heroes
