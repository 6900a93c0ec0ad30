#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ArenaRewardItem.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "progression/IRewardCardService.h"

namespace siege::engine {
class Button;
class GameObject;
}  // namespace siege::engine

namespace siege::battle {

class IExpeditionScene;
class ResultRewardList;
class SectionData;

// The result panel of a continuous run over a range of levels (a test mode
// of the battle scene): retry or leave after a loss, the next level after a
// win, the rewards of the run's last level at its end.
class UIGameOverExpdContinuous : public engine::Component {
 public:
  static constexpr const char* Card2x = "结束2倍奖励";

  // What the run's owner does for the buttons. Without onLeave the home
  // scene loads; without onRetry or onNext the button does nothing.
  std::function<void()> onLeave;
  std::function<void()> onRetry;
  std::function<void()> onNext;
  // The run's last level.
  int endLevel = 0;

  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* succesObj = nullptr;
  engine::GameObject* failObj = nullptr;
  engine::GameObject* nextLevelObj = nullptr;
  ResultRewardList* RewardScrollView = nullptr;
  engine::GameObject* RankRewardObj = nullptr;
  engine::GameObject* RankRewardContent = nullptr;
  engine::Button* button_SuccessDoubleGet = nullptr;
  engine::Button* button_SuccessNornalGet = nullptr;
  engine::Button* button_FailedBack = nullptr;
  engine::Button* button_FailedRetry = nullptr;
  engine::Button* button_NextLevel = nullptr;
  engine::Button* button_NextLevelBack = nullptr;
  std::vector<economy::ArenaRewardItem> expeditionRewardItem;
  const SectionData* m_cfg_section = nullptr;
  bool isEnd = false;

  void SetScene(const IExpeditionScene* scene) { scene_ = scene; }
  void GameOver(bool isWin);
  void Again();
  void OnNextLevel();

  bool Claimed() const { return claimed_; }
  bool Purchasing() const { return purchasing_; }

  void HidePanels();
  void Awake() override { HidePanels(); }

 private:
  void Leave();
  void Grant(int multiply);
  std::vector<economy::BonusResult> Bonuses() const;
  void DoubleGet();
  void NormalGet();
  void BuyCard();

  const IExpeditionScene* scene_ = nullptr;
  bool claimed_ = false;
  bool purchasing_ = false;
  bool leaving_ = false;
  std::unique_ptr<progression::IRewardCardPurchase> purchase_;
};

}  // namespace siege::battle
