#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"
#include "progression/Hero/HeroPropertyData.h"

namespace siege::battle_heroes {

// Brings the dead heroes of every side back: wounded for their revive time,
// then garrisoned at full health on a random building of their side, as soon
// as the side has one. A side that is out of the battle keeps its dead. The
// player sees a glow fly from the hero's card to the building.
class HeroAIManager : public engine::Component {
 public:
  using HeroRecord = progression::Hero::HeroPropertyData;

  // One revive glow on its way; the view draws it.
  struct Glow {
    int heroId = 0;
    engine::Vec3 from{}, to{};
    double start = 0;
  };
  static constexpr double kGlowSeconds = 0.5;
  static constexpr float kGlowScale = 20;
  static constexpr double kRetrySeconds = 1;

  std::vector<int> playerWaitReviveHeros;
  // Both computer sides share it.
  std::vector<int> enemyWaitReviveHeros;
  std::vector<engine::Routine> enumerators;
  std::vector<Glow> glows;

  void Start() override;
  void OnDestroy() override;

  void StartReviveHero(battle::BuildBelong buildBelong, const HeroRecord& heroPropertyData);
  void OnCompletedGame(bool isWin);
  bool GetPlayerHeroIsDeaded(int heroID) const;
  bool GetEnemyHeroIsDeaded(int heroID) const;

 private:
  engine::Routine Revive(battle::BuildBelong side, HeroRecord hero);
  bool TryRevive(battle::BuildBelong side, const HeroRecord& hero);
  void StartGlow(int heroId, engine::Vec3 to);
  engine::Routine EndGlow(int heroId);
  engine::Subscription completed_;
};

}  // namespace siege::battle_heroes
