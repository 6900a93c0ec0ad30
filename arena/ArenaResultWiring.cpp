#include "arena/ArenaResultWiring.h"

#include "arena/ArenaMatchingInfoManager.h"
#include "battle/result/UIGameOverExpedition.h"

namespace siege::arena {

void InstallIntoResultScreen() {
  battle::UIGameOverExpedition::recordArenaOutcome = [](bool isWin) {
    ArenaMatchingInfoManager::SetWinTime(isWin);
  };
}

}  // namespace siege::arena
