/*
 * Hooks the arena's banners and hero cards into the battle scene and answers the questions the
 * banners share: whose name, which dan, and whether a third side plays. Install chains Build onto
 * the scene's built callback; the banners made there call back into GetName, PlayerDan and
 * IsThreeSided when they start. PrepareTestMatch draws and enters a match, so it has to run before
 * the battle it is meant for.
 */
#include "arena/view/ArenaBattleViews.h"

#include "arena/ArenaMatchingInfoManager.h"

#include <exception>
#include <stdexcept>

#include "arena/ArenaMatchingInfoManager.h"
#include "arena/view/ArenaPlayerInfo.h"
#include "arena/view/UIEnemyHeroStatus.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "battle/data/records/PVPEnemyData.h"
#include "battle/data/records/RankDanData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "core/ConfigError.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/ui/WidgetBuilder.h"

namespace siege::arena {

using battle::BuildBelong;
using battle::ExpeditionSceneMgr;

namespace {
constexpr const char* kViewsObject = "ArenaViews";
}

std::string ArenaBattleViews::GetName(BuildBelong side) {
  if (nameOf) return nameOf(side);
  return ArenaMatchingInfoManager::GetName(side);
}

battle::RankDan ArenaBattleViews::PlayerDan() {
  // A failed read is logged and ends in the same lowest dan as a score without a row, so the
  // banner can still be filled.
  try {
    const int score = economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::DanScore);
    if (const battle::RankDanData* row = battle::ExpeditionConfig::GetDanData(score)) return row->RankDan;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("段位表读取错误：") + e.what());
  }
  return battle::RankDan::青铜1;
}

// The level type settles it without any section data. Otherwise AI data for the yellow side marks
// the second opponent, and a missing record means two sides.
bool ArenaBattleViews::IsThreeSided(const ExpeditionSceneMgr& scene) {
  if (ExpeditionSceneMgr::IsPVPVP()) return true;
  const battle::SectionData* record = scene.OnGetCurrentSectionData();
  return record && record->FindEnemyAIData(BuildBelong::YellowEnemy) != nullptr;
}

void ArenaBattleViews::Build(ExpeditionSceneMgr& scene) {
  if (!ExpeditionSceneMgr::IsPVP() && !ExpeditionSceneMgr::IsPVPVP()) return;
  // An existing banner means the views are built already, so a repeated call adds nothing.
  if (scene.GetEngine().FindObjectOfType<ArenaPlayerInfo>(true) != nullptr) return;
  // A canvas of their own, so the widget tree (dumps, tap-text) reads them;
  // it goes with the battle scene like every root.
  engine::GameObject* views = engine::WidgetBuilder::MakeCanvas(kViewsObject);
  ArenaPlayerInfo::Build(views, BuildBelong::Player, kPlayerBanner);
  ArenaPlayerInfo::Build(views, BuildBelong::Enemy, kEnemyBanner);
  // Built for two-sided battles too; the banner switches itself off in its Start when there is no
  // third side.
  ArenaPlayerInfo::Build(views, BuildBelong::YellowEnemy, kYellowBanner);
  UIEnemyHeroStatus::Build(views, kEnemyCards, kYellowCards);
}

void ArenaBattleViews::Install() {
  // Copied by value, because the assignment below replaces the original; the lambda then runs it
  // ahead of Build.
  auto before = ExpeditionSceneMgr::onBattleBuilt;
  ExpeditionSceneMgr::onBattleBuilt = [before](ExpeditionSceneMgr& scene) {
    if (before) before(scene);
    Build(scene);
  };
}

void ArenaBattleViews::PrepareTestMatch(int count) {
  if (count < 1 || count > 2)
    throw std::invalid_argument("an arena match has 1 or 2 opponents, not " + std::to_string(count));
  // A real match, as the matching popup would draw it, entered without the popup.
  ArenaMatchingInfoManager::SetPVPEnemyDatas(count);
  // Has to succeed before the next line, which reads the entered match without a null check.
  if (!ArenaMatchingInfoManager::EnterMatch()) throw core::ConfigError("the arena drew no opponent");
  opponentNames = ArenaMatchingInfoManager::GetEnteredMatch()->names;
}

}  // namespace siege::arena
