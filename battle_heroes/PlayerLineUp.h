#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"
#include "progression/HeroLevel.h"

namespace siege::battle_heroes {

// One hero the player brings into a battle, at the level it fights with.
struct LineUpHero {
  int heroId = 0;
  progression::HeroLevel level = progression::HeroLevel::One;
};

// The player's heroes of a battle, in slot order, each id once: the arena
// line-up in an arena battle, else the stored campaign line-up ("HeroUp",
// "HeroUp_1".."HeroUp_3"). A player who has none stored yet brings the hero
// the tutorial recruits after its second fight (the first hero of the hero
// table), from main level 3 on. In the fourth tutorial fight hero 302 leads
// at grade 5, level 5.
class PlayerLineUp {
 public:
  static constexpr int kGuideHeroGrade = 5, kGuideHeroLevel = 5;

  static std::vector<LineUpHero> For(battle::SectionType type, int level, bool fourthGuide);
  // A line-up for this run in place of the stored one (the simulator's
  // --heroes); a hero the player does not own fights at its first level.
  static inline std::vector<int> runLineUp;
  // The tutorial's line-up for a player with nothing stored.
  static std::vector<int> GuideHeroes(battle::SectionType type, int level);
};

}  // namespace siege::battle_heroes
