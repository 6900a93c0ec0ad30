#pragma once

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::battle {
class BuildBaseMgr;
}

namespace siege::battle_heroes {

// What a guide trigger watches; its name is the event it raises.
enum class TriggerType { 建筑死亡 = 0, 建筑升级 = 1, 建筑血量 = 2 };

// A trigger on a tutorial building: from the end of its first frame it checks
// its condition every 0.1 s of game time; when the condition holds it raises
// the event named after its type, switches itself off and checks no more.
class BattleGuideTrigger : public engine::Component {
 public:
  static constexpr double kCheckSeconds = 0.1;
  static const char* EventNameOf(TriggerType type);

  TriggerType trigger = TriggerType::建筑死亡;
  battle::BuildBaseMgr* build = nullptr;  // the building on the same object
  bool fired = false;

  void Awake() override;
  void Start() override;

 protected:
  virtual bool Holds() const = 0;

 private:
  engine::Routine Watch();
};

// Fires when the building's side is no longer the one it had when the trigger was made.
class BuildDeadTrigger : public BattleGuideTrigger {
 public:
  BuildDeadTrigger() { trigger = TriggerType::建筑死亡; }
  battle::BuildBelong buildBelong = battle::BuildBelong::None;
  void Awake() override;

 protected:
  bool Holds() const override;
};

// Fires when the building's strength share is at or below percentage.
class BuildHpGuideTrigger : public BattleGuideTrigger {
 public:
  BuildHpGuideTrigger() { trigger = TriggerType::建筑血量; }
  float percentage = 0.5f;

 protected:
  bool Holds() const override;
};

// Fires when the building's level differs from the one it had when the
// trigger was made and no upgrade is under way.
class BuildUpLevelTrigger : public BattleGuideTrigger {
 public:
  BuildUpLevelTrigger() { trigger = TriggerType::建筑升级; }
  int buildlevel = 0;
  void Awake() override;

 protected:
  bool Holds() const override;
};

}  // namespace siege::battle_heroes
