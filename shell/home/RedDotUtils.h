#pragma once

#include <string>
#include <utility>
#include <vector>

#include "progression/MilitaryKind.h"

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

// The badge kinds and which rule lights each.
enum class RedDots {
  军事Tab = 0,
  士兵Tab = 1,
  建筑Tab = 2,
  武将Tab = 3,
  签到 = 4,
  主线剧情 = 5,
  挂机收益 = 6,
  支线 = 7,
  竞技场Tab = 8,
  商城Tab = 9,
};

// The rules of the red dots: each asks the feature behind its badge whether
// something can be done there. A feature that is not in the game yet (its
// home entry empty, see HomeSeams) lights nothing.
struct RedDotUtils {
  static constexpr const char* kDotChild = "红点";
  static constexpr const char* kSignInKey = "LastSignInDayTwentyFourClockKey";

  // The shop items' next-day keys and their reward cards, in the order the shop badge walks them.
  static const std::vector<std::pair<std::string, std::string>>& dict();

  // The child "红点" of obj, when there is one, is shown or hidden.
  static void SetRedDot(engine::GameObject* obj, bool show);

  // Heroes: a hero not owned can be unlocked, or an owned one starred up, with its fragments.
  static bool CanUpgradeHero(int heroId);
  // An owned hero's next level is affordable in gold.
  static bool CanUpLevelHero(int heroId);
  static bool AnyHeroUpgradeOrUnlock();
  static bool AnyHeroLevelUp();
  static bool ShowHeroTabRedDot();

  // Military. CanUpLevelSoldier throws std::out_of_range naming "kind" for a building kind.
  static bool CanUpLevelSoldier(progression::MilitaryKind kind);
  static bool CanUpLevelBuilding(progression::MilitaryKind kind);
  static bool CanUpGrade(progression::MilitaryKind kind);
  static bool CanUnlock(progression::MilitaryKind kind);
  static bool AnySoldierUp();
  static bool AnyBuildingUp();
  static bool AnySoliderUnlock();
  static bool AnyBuildingUnlock();
  static bool CanShowMilitaryRedDot();

  // Home entries.
  static bool ShowSignInRedDot();
  static bool ShowMainPlotRedDot();
  static bool ShowOfflineEarningRedDot();
  static bool CanShowBranchLineStarReward();
  static bool CanShowArena();
  static bool CanShowShopRedPoint();
};

struct RedDotManager {
  // The rule of the kind; std::out_of_range naming "dot" for a value outside the list.
  static bool CanShow(RedDots dot);
};

}  // namespace siege::shell
