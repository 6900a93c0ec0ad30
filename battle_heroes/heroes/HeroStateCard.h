#pragma once

#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Routine.h"

namespace siege::battle_heroes {

enum class HeroState { Wait = 0, Battle = 1, Revive = 2 };

// One hero's portrait and state on the hero panel: in battle, or wounded
// with the revive countdown.
class HeroStateCard : public engine::Component {
 public:
  std::string normalImage;  // the portrait sprite (the disabled copy is the same)
  std::string disabledImage;
  float disabledFill = 0;  // the part of the revive time still to run
  std::string stateText;   // the state word in its colour markup
  std::string clockText;
  bool hasClockText = true;
  int deathEffectPlays = 0;  // 死亡特效
  double deathEffectAt = -1;  // game time of the last play
  int heroID = 0;
  HeroState heroState = HeroState::Wait;
  battle::BuildBelong buildBelong = battle::BuildBelong::Player;

  void Start() override;
  void OnDestroy() override;
  void SetData(int id, battle::BuildBelong bl);
  void SetHeroState(HeroState state);
  void OnHeroBattle(int id, battle::BuildBelong bl);
  void OnHeroRevive(int id, float cd, battle::BuildBelong bl);

 private:
  engine::Routine Countdown(float length);
  std::vector<engine::Subscription> subs_;
};

}  // namespace siege::battle_heroes
