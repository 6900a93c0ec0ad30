#pragma once

#include "battle/data/BattleTypes.h"

namespace siege::battle {
class ExpeditionSceneMgr;
}

namespace siege::battle_heroes {

class ExpeditionBuffMgr;

// Opens the buff choice of a battle scene: the scene manager's
// openBuffChoice seam.
struct BuffChoiceWiring {
  // A main level that is one of the four tutorial fights still due: the
  // tutorial starts it, with no buffs.
  static bool IsTutorialFight(int level, battle::SectionType type);
  // The scene's buff manager with the first pick open, or nullptr when the
  // battle starts at once without buffs ("OnShowMission" raised): a tutorial
  // fight, or no screen and no script to answer.
  static ExpeditionBuffMgr* Open(battle::ExpeditionSceneMgr& scene);
};

}  // namespace siege::battle_heroes
