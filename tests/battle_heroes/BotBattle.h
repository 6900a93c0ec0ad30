#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/BattleSim.h"
#include "battle_heroes/BattleHeroesWiring.h"

namespace siege::battle_heroes {

// A battle of level on the source tree's assets, the reference bot playing the player's side.
inline battle::SimOptions BotBattleOptions(int level) {
  battle::SimOptions options;
  options.level = level;
  options.assets = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets";
  options.bot = true;
  return options;
}

// Runs it in the battle scene the game installs; BattleSim::Run's code.
inline int RunBotBattle(const battle::SimOptions& options, std::ostream& out, std::string& error) {
  InstallIntoBattleScene();
  const int code = battle::BattleSim::Run(options, out, error);
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
  return code;
}

// A whole battle a test watches, and what its report holds when the battle
// did what the case is for.
struct BotBattleCase {
  const char* name;
  int level;
  std::vector<int> heroes;  // empty: the stored line-up
  const char* mustShow;

  battle::SimOptions Options() const {
    battle::SimOptions options = BotBattleOptions(level);
    options.heroes = heroes;
    options.maxSeconds = 180;
    return options;
  }
};

}  // namespace siege::battle_heroes
