/*
 * Shows the offline income and pays it out. Once a second the clock routine recomputes the amounts
 * into _rewards, and a claim pays exactly those. The plain claim credits them at once; the doubled
 * one hands a copy to BuyDouble, which polls the ad purchase on a host that outlives the popup.
 * Both paths end in Credit, which also restarts the offline clock.
 */
#include "economy/offline/OfflineRewardView.h"

#include <cmath>

#include "core/TimeManger.h"
#include "core/ValueControl.h"
#include "economy/BonusManager.h"
#include "economy/offline/OfflineBonusManager.h"
#include "economy/offline/OfflineConfig.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/ui/ViewManager.h"
#include "progression/IRewardCardService.h"

namespace siege::economy {

namespace {

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}

void Hide(const engine::Handle<OfflineRewardView>& view) {
  if (OfflineRewardView* v = view.Get())
    if (auto* popup = v->GetGameObject()->GetComponentInParent<engine::Popup>()) popup->Hide();
}

// Paying and restarting the clock belong together: without the restart the same hours could be
// claimed again.
void Credit(const std::vector<BonusResult>& rewards, int multiply) {
  for (const BonusResult& reward : rewards)
    BonusManager::Instance().ApplyBonus(reward, MoneyMethods::离线, multiply);
  OfflineBonusManager::Instance().OnRewardsApplied();
}

// Takes the rewards by value and the view as a handle, because the popup may be destroyed during
// the ad; the handle is asked again after each wait.
engine::Routine BuyDouble(std::vector<BonusResult> rewards, engine::Handle<OfflineRewardView> view) {
  auto purchase = progression::IRewardCardService::Current().BuyCard(OfflineRewardView::挂机奖励);
  // Fail from the start, so a missing purchase ends like a refused one.
  progression::BuyResult result = progression::BuyResult::Fail;
  if (purchase)
    while ((result = purchase->Poll()) == progression::BuyResult::Waiting) co_await engine::NextFrame();
  if (result != progression::BuyResult::Success) {
    if (OfflineRewardView* v = view.Get()) v->AdEnded();  // the popup stays; the time keeps growing
    co_return;
  }
  // Watched: granted whether or not the popup is still there.
  Credit(rewards, 2);
  Hide(view);
  std::vector<BonusResult> doubled;
  // Credit has already applied the factor to the single amounts; this list carries the doubled
  // figures for the claim popup.
  for (const BonusResult& r : rewards) doubled.push_back(r.Multiply(2));
  if (engine::Popup* popup = BonusUtils::GetRewardClaim(doubled, MoneyMethods::离线, true)) popup->Show();
}

}  // namespace

// 4500 s at 10 an hour is 12.5 and gives 12, while 5400 s at 25 is 37.5 and gives 38, as halves go
// to the even number.
int OfflineRewardView::Earned(int64_t seconds, int ratePerHour) {
  const float amount = static_cast<float>(seconds) / 3600.0f * static_cast<float>(ratePerHour);
  const float rounded = std::nearbyint(amount);
  // A clock set back or a bad rate must never turn into a charge or a credit of its absolute value.
  if (!(rounded > 0)) return 0;
  // As a float the limit is 2147483648, one more than an int holds, and casting such a value is
  // undefined, so it is capped first.
  return rounded >= 2147483647.0f ? 2147483647 : static_cast<int>(rounded);
}

void OfflineRewardView::Start() { StartRoutine(Clock()); }

engine::Routine OfflineRewardView::Clock() {
  while (true) {
    UpdateClock();
    co_await engine::WaitRealSeconds(1);
  }
}

void OfflineRewardView::UpdateClock() {
  // Gold and diamonds are worked out from this one reading, so the duration shown and both amounts
  // agree.
  const int64_t t = OfflineBonusManager::Instance().GetOfflineTime(OfflineTimeMax);
  SetText(挂机时长, core::TimeManger::parseTimeSeconds(static_cast<int>(t), 0));
  const int level = core::ValueControl::GameLevel();
  const int cs = OfflineConfig::GetCoinSpeed(level), ds = OfflineConfig::GetDiamondSpeed(level);
  const int gold = Earned(t, cs), diamonds = Earned(t, ds);
  _rewards = {BonusResult(BonusType::Gold, {}, gold, 0), BonusResult(BonusType::Diamond, {}, 0, diamonds)};
  SetText(金币速率, std::to_string(cs) + "/小时");
  SetText(钻石速率, std::to_string(ds) + "/小时");
  SetText(金币展示, std::to_string(gold));
  SetText(钻石展示, std::to_string(diamonds));
}

void OfflineRewardView::Update() {
  const engine::Toggle* toggle = 看视频双倍.Get();
  SetText(看视频双倍领取文字, toggle && toggle->IsOn() ? "双倍领取" : "领取");
}

void OfflineRewardView::领取() {
  const engine::Toggle* toggle = 看视频双倍.Get();
  if (!toggle || !toggle->IsOn()) {
    Credit(_rewards, 1);
    Hide(engine::Handle<OfflineRewardView>(this));
    return;
  }
  // Further clicks are ignored while an ad purchase runs; AdEnded opens the button again after a
  // failure.
  if (buying_) return;
  buying_ = true;
  // On the popup manager's host, with the amounts of this moment: closing the popup during the ad loses
  // nothing.
  engine::ViewManager::Instance().Host().StartRoutine(
      BuyDouble(_rewards, engine::Handle<OfflineRewardView>(this)));
}

}  // namespace siege::economy
