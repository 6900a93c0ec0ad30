/*
 * Connects the end of a battle to its result screen. Install puts Open behind the scene manager's
 * openResult, and Open finds or builds the screen, hands it the scene and picks the campaign or
 * arena path. For the arena it must settle the placing and the reward list first, because
 * PVPGameOver credits that list as soon as it runs.
 */
#include "battle/result/ResultScreenWiring.h"

#include <algorithm>
#include <exception>
#include <string>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "battle/data/records/RankDanData.h"
#include "battle/result/GameOverLayout.h"
#include "battle/result/UIGameOverExpedition.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle {

// With a score of 10, a cell of -15 becomes max(-15, -10) = -10 and is added as a new item; a
// following -5 then becomes 0 and is dropped. A gain of 20 passes unchanged, as it is above -10.
void ResultScreenWiring::AddDanScoreCells(std::vector<economy::ArenaRewardItem>& rewards,
                                          const std::vector<economy::ArenaRewardItem>& cells, int score) {
  for (const economy::ArenaRewardItem& cell : cells) {
    if (!cell.bonus || cell.rewardType() != economy::BonusType::DanScore) continue;
    const int amount = std::max(cell.count(), -score);
    if (amount == 0 && cell.count() < 0) continue;  // nothing left to lose
    rewards.push_back(amount == cell.count() ? cell
                                             : economy::ArenaRewardItem("4," + std::to_string(amount)));
    // The running score makes later cells see what earlier ones gave or took, so several losses
    // together cannot take more than the player has.
    score += amount;
  }
}

// A score that matches no dan is logged and yields no drawn row, but the record's dan-score cells
// are still added. The score has to be the one from before the rewards are credited, or the loss
// limit would be wrong.
std::vector<economy::ArenaRewardItem> ResultScreenWiring::DrawArenaRewards(const SectionData* record,
                                                                           ArenaRanking ranking,
                                                                           bool isTimeOver, int score) {
  std::vector<economy::ArenaRewardItem> rewards;
  try {
    if (const RankDanData* dan = ExpeditionConfig::GetDanData(score))
      rewards = ExpeditionConfig::GetArenaRewardItem(dan->rankName, ranking, isTimeOver);
    else
      engine::Log::Error("竞技场段位缺失：" + std::to_string(score));
    // The reward rows carry no dan score: it comes with the opponent (the
    // record's win or loss cells), a loss taking at most what is there.
    if (record)
      AddDanScoreCells(rewards, ranking == ArenaRanking::第一 ? record->winreward : record->losereward,
                       score);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("竞技场奖励读取错误：") + e.what());
  }
  return rewards;
}

void ResultScreenWiring::Install() {
  ExpeditionSceneMgr::openResult = [](ExpeditionSceneMgr& scene, bool isWin) { Open(scene, isWin); };
}

UIGameOverExpedition* ResultScreenWiring::Open(ExpeditionSceneMgr& scene, bool isWin) {
  // One screen per battle scene: a second end, or the event raised again,
  // reaches the same screen, which fills itself once.
  UIGameOverExpedition* screen = scene.GetEngine().FindObjectOfType<UIGameOverExpedition>(true);
  if (screen == nullptr) screen = GameOverLayout::Build();
  screen->SetScene(&scene);

  const SectionType type = ExpeditionSceneMgr::GetSectionType();
  if (type != SectionType::PVP && type != SectionType::PVPVP) {
    screen->GameOver(isWin);
    return screen;
  }
  bool isTimeOver = false;
  if (scene.buildMgr) {
    // The placing is copied before the rewards are drawn, since it selects both the drawn row and
    // the win or loss cells.
    screen->ranking = scene.buildMgr->ranking;
    isTimeOver = scene.buildMgr->isTimeOver;
  }
  // A screen already filled keeps its list. Drawing again could give other rows than the ones
  // shown and credited.
  if (!screen->isEnd) {
    const SectionData* record = scene.OnGetCurrentSectionData();
    screen->SetPVPExpeditionRewardItem(
        arenaRewards ? arenaRewards(record, screen->ranking, isTimeOver)
                     : DrawArenaRewards(record, screen->ranking, isTimeOver,
                                        economy::PlayerAssetsManager::Instance().GetFinancial(
                                            economy::Currency::DanScore)));
  }
  screen->PVPGameOver(isTimeOver);
  return screen;
}

}  // namespace siege::battle
