#include "battle/result/ResultScreenWiring.h"

#include <exception>
#include <string>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankDanData.h"
#include "battle/result/GameOverLayout.h"
#include "battle/result/UIGameOverExpedition.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle {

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
    screen->ranking = scene.buildMgr->ranking;
    isTimeOver = scene.buildMgr->isTimeOver;
  }
  if (!screen->isEnd) {
    std::vector<economy::ArenaRewardItem> rewards;
    try {
      const int score = economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::DanScore);
      if (arenaRewards)
        rewards = arenaRewards(screen->ranking, isTimeOver);
      else if (const RankDanData* dan = ExpeditionConfig::GetDanData(score))
        rewards = ExpeditionConfig::GetArenaRewardItem(dan->rankName, screen->ranking, isTimeOver);
      else
        engine::Log::Error("竞技场段位缺失：" + std::to_string(score));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("竞技场奖励读取错误：") + e.what());
    }
    screen->SetPVPExpeditionRewardItem(std::move(rewards));
  }
  screen->PVPGameOver(isTimeOver);
  return screen;
}

}  // namespace siege::battle
