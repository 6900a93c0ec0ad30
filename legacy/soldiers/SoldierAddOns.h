#pragma once

#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "legacy/soldiers/Soldier.h"

namespace siege::legacy {

// Gives the soldier's animator the controller of its kind (archers, heroes
// and bosses keep theirs) and turns root motion off.
class SetSoldierAnimatorController : public engine::Component {
 public:
  // The controller of a kind in "SoldierAnimatorConfig", or none.
  static std::optional<std::string> ControllerOf(SoldierType kind);
  bool rootMotion = true;
  std::string controller;
  void Start() override;
};

// A label over the soldier: its state's number in the state's colour.
class SoldierDebug : public engine::Component {
 public:
  static engine::Color ColorOf(Soldier::SoldierState state);
  std::string text;
  engine::Color color = engine::colors::White;
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<Soldier> soldier_;
};

// A boss's own skill, cast every SoldierMagicSkillCD seconds from its start.
class HeroSkillBossTrigger : public engine::Component {
 public:
  Magic SoldierMagicSkill = Magic::BeatBack;
  float SoldierMagicSkillCD = 4;
  void Start() override;
  void Update() override;

 private:
  engine::Handle<Soldier> soldier_;
  float wait_ = 0;
};

// A cast asked for one hero: only the soldier of that hero id casts.
class HeroSkillManualTrigger : public engine::Component {
 public:
  void Start() override { soldier_ = GetComponent<Soldier>(); }
  void OnRequestCastSkill(int heroId, int skillId);

 private:
  engine::Handle<Soldier> soldier_;
};

}  // namespace siege::legacy
