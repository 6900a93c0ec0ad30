/*
 * Runs the end panel of a continuous battle run. GameOver shows one of three outcomes (loss, last
 * level won, or a next level to play) and binds that outcome's buttons. The claim buttons lead
 * through Grant, directly or after a reward-card purchase, and Grant ends in Leave. The flags
 * isEnd, claimed_, purchasing_ and leaving_ keep repeated events and clicks from acting twice.
 */
#include "battle/result/UIGameOverExpdContinuous.h"

#include <string>

#include "battle/data/IExpeditionScene.h"
#include "battle/data/SectionData.h"
#include "battle/result/ResultRewardList.h"
#include "battle/result/UIGameOverExpedition.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/SceneManager.h"
#include "progression/IRewardCardService.h"

namespace siege::battle {

namespace {

void SetActive(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

// Old listeners are removed first, so binding the same button again replaces its action instead of
// running both.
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
  // The section is refreshed before the isEnd check, so a repeated call updates it but leaves the
  // shown outcome alone.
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
  // Without a section the last level cannot be recognised, so a win then falls through to the
  // next-level panel.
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

// Buttons and Grant both end here, and the first call wins. An owner's onLeave replaces the
// default exit completely, including the reset of the time scale.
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

std::vector<economy::BonusResult> UIGameOverExpdContinuous::Bonuses() const {
  std::vector<economy::BonusResult> out;
  for (const auto& item : expeditionRewardItem)
    if (item.bonus) out.push_back(*item.bonus);
  return out;
}

// claimed_ is set before anything is credited, so the rewards are paid once however Grant is
// reached. The multiplier goes to ApplyAll; the stored rewards stay at their base amounts.
void UIGameOverExpdContinuous::Grant(int multiply) {
  if (claimed_) return;
  claimed_ = true;
  UIGameOverExpedition::ApplyAll(Bonuses(), economy::MoneyMethods::多倍领取, multiply);
  Leave();
}

void UIGameOverExpdContinuous::NormalGet() {
  if (claimed_ || purchasing_ || leaving_) return;
  Grant(1);
}

void UIGameOverExpdContinuous::DoubleGet() {
  if (claimed_ || purchasing_ || leaving_) return;
  BuyCard();
}

void UIGameOverExpdContinuous::BuyCard() {
  // Set before the call, so that an answer arriving during BuyCard can clear it; set afterwards,
  // it would stay true and block the claim buttons.
  purchasing_ = true;
  // Granted on the decision: a panel gone before the ad ended still credits it.
  engine::Handle<UIGameOverExpdContinuous> self(this);
  // The rewards are copied when the purchase starts, so they can be credited without the panel. An
  // unwatched ad only clears purchasing_, and the player may choose again.
  purchase_ =
      progression::IRewardCardService::Current().BuyCard(Card2x, [self, bonuses = Bonuses()](bool watched) {
        if (UIGameOverExpdContinuous* panel = self.Get()) {
          panel->purchasing_ = false;
          if (watched) panel->Grant(2);
        } else if (watched) {
          UIGameOverExpedition::ApplyAll(bonuses, economy::MoneyMethods::多倍领取, 2);
        }
      });
}

}  // namespace siege::battle
