#include "battle/result/UIGameOverExpdContinuous.h"

#include <exception>
#include <string>

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/data/IExpeditionScene.h"
#include "battle/data/SectionData.h"
#include "battle/result/ResultRewardList.h"
#include "economy/BonusManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "progression/IRewardCardService.h"

namespace siege::battle {

namespace {

void SetActive(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

void Bind(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

}  // namespace

void UIGameOverExpdContinuous::HidePanels() {
  for (engine::GameObject* o : {gameOverPanel, succesObj, failObj, nextLevelObj, RankRewardObj})
    SetActive(o, false);
}

void UIGameOverExpdContinuous::GameOver(bool isWin) {
  if (scene_) m_cfg_section = scene_->OnGetCurrentSectionData();
  if (isEnd) return;
  isEnd = true;
  SetActive(gameOverPanel, true);
  if (!isWin) {
    SetActive(failObj, true);
    Bind(button_FailedBack, [this] { Leave(); });
    Bind(button_FailedRetry, [this] { Again(); });
    return;
  }
  if (m_cfg_section && m_cfg_section->levelid == endLevel) {
    SetActive(succesObj, true);
    expeditionRewardItem = m_cfg_section->winreward;
    if (RewardScrollView) {
      std::vector<economy::BonusResult> shown;
      for (const auto& item : expeditionRewardItem)
        if (item.bonus) shown.push_back(*item.bonus);
      RewardScrollView->SetData(shown);
    }
    Bind(button_SuccessDoubleGet, [this] { DoubleGet(); });
    Bind(button_SuccessNornalGet, [this] { NormalGet(); });
    return;
  }
  SetActive(nextLevelObj, true);
  Bind(button_NextLevel, [this] { OnNextLevel(); });
  Bind(button_NextLevelBack, [this] { Leave(); });
}

void UIGameOverExpdContinuous::Again() {
  if (leaving_ || purchasing_) return;
  leaving_ = true;
  if (onRetry) onRetry();
}

void UIGameOverExpdContinuous::OnNextLevel() {
  if (leaving_ || purchasing_) return;
  leaving_ = true;
  if (onNext) onNext();
}

void UIGameOverExpdContinuous::Leave() {
  if (leaving_) return;
  leaving_ = true;
  if (onLeave) {
    onLeave();
    return;
  }
  GetEngine().Time().SetTimeScale(1);
  GetEngine().Scenes().LoadScene(ExpeditionSceneMgr::kHomeScene);
}

void UIGameOverExpdContinuous::Grant(int multiply) {
  if (claimed_) return;
  claimed_ = true;
  for (const auto& item : expeditionRewardItem) {
    if (!item.bonus) continue;
    try {
      economy::BonusManager::Instance().ApplyBonus(*item.bonus, economy::MoneyMethods::多倍领取, multiply);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("结算奖励发放失败：") + e.what());
    }
  }
  Leave();
}

void UIGameOverExpdContinuous::NormalGet() {
  if (claimed_ || purchasing_ || leaving_) return;
  Grant(1);
}

void UIGameOverExpdContinuous::DoubleGet() {
  if (claimed_ || purchasing_ || leaving_) return;
  purchasing_ = true;
  purchase_ = StartRoutine(BuyCard());
}

engine::Routine UIGameOverExpdContinuous::BuyCard() {
  std::unique_ptr<progression::IRewardCardPurchase> purchase =
      progression::IRewardCardService::Current().BuyCard(Card2x);
  progression::BuyResult result = progression::BuyResult::Fail;
  if (purchase) {
    while ((result = purchase->Poll()) == progression::BuyResult::Waiting) co_await engine::NextFrame();
  }
  purchasing_ = false;
  if (result == progression::BuyResult::Success) Grant(2);
}

}  // namespace siege::battle
