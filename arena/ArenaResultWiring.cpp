/*
 * Fills the battle code's static hooks with arena functions, so the battle code can call the arena
 * without including it. The hooks look up the scene and referee when they run, not when they are
 * installed.
 */
#include "arena/ArenaResultWiring.h"

#include "arena/ArenaMatchingInfoManager.h"
#include "arena/ArenaReports.h"
#include "arena/pass/PassCardManager.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/result/BattleReports.h"
#include "battle/result/ResultScreenWiring.h"
#include "battle/result/UIGameOverExpedition.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "engine/Log.h"

namespace siege::arena {

void InstallIntoResultScreen() {
  battle::UIGameOverExpedition::recordArenaOutcome = [](bool isWin) {
    ArenaMatchingInfoManager::SetWinTime(isWin);
  };
  battle::UIGameOverExpedition::beforeArenaCredit = [] { PassCardManager::CheckUpdateRecord(); };
  battle::ResultScreenWiring::arenaRewards = ArenaReports::GetBattleRewards;
}

void InstallIntoBattleScene() {
  battle::ExpeditionSceneMgr::preparePVPSection = [](battle::SectionData& section) {
    // Clears the old reward list before the match check, so a battle without a match also starts
    // with a fresh one.
    ArenaReports::OnBattleStart();
    // Reached without a match (by hand, a tool): the plain arena row plays.
    if (!ArenaMatchingInfoManager::PrepareSection(section)) engine::Log::Warning("竞技场没有匹配的对手");
  };
  battle::BattleReporter::arenaNumbers = [](bool atEnd) {
    if (!atEnd) return ArenaReports::StartNumbers();
    // Whichever of report and result screen asks first draws the list. The fallbacks for a missing
    // scene or referee therefore count only when this call is that first one.
    const battle::ExpeditionBuildMgr* referee = battle::ExpeditionBuildMgr::Instance;
    const battle::ExpeditionSceneMgr* scene = battle::ExpeditionSceneMgr::Instance;
    return ArenaReports::EndNumbers(ArenaReports::GetBattleRewards(
        scene ? scene->OnGetCurrentSectionData() : nullptr,
        referee ? referee->ranking : battle::ArenaRanking::第一, referee && referee->isTimeOver));
  };
}

}  // namespace siege::arena
