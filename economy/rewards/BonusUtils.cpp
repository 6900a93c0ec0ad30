/*
 * Builds reward popups and hands them back for the caller to show. GetRewardClaim and GetLucyDraw
 * both run through GetPopup, which creates the instance, hooks its hide event and fills its claim
 * view; the chest variant then adjusts the art. A null from GetPopup passes straight through, so
 * callers must check the result.
 */
#include "economy/rewards/BonusUtils.h"

#include <stdexcept>

#include "core/EventName.h"
#include "economy/rewards/BonusSpawn.h"
#include "economy/rewards/ClaimRewardView.h"
#include "engine/Engine.h"
#include "engine/EventBus.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/ViewManager.h"

namespace siege::economy {

engine::Popup* BonusUtils::GetPopup(const std::vector<BonusResult>& bonusList, MoneyMethods extra,
                                    bool onlyDisplay, const std::string& popupName) {
  engine::Popup* popup = engine::ViewManager::Instance().NewInstance(popupName);
  if (!popup) return nullptr;
  auto* view = popup->View<ClaimRewardView>();
  if (!view) {
    engine::Log::Error("奖励弹窗缺少ClaimRewardView: " + popupName);
    // The instance exists by now, so it is destroyed here rather than left in the scene without an
    // owner.
    popup->GetEngine().Destroy(popup->GetGameObject());
    return nullptr;
  }
  std::vector<BonusResult> merged = Merge(bonusList);
  // The listener holds its own copy of the rewards, because the caller's list may be gone by the
  // time the popup hides.
  popup->OnHideFinished().AddListener([merged] {
    engine::EventBus::Current().Raise<std::vector<BonusResult>>(core::EventName::event_rewardPopupClose,
                                                                merged);
  });
  view->onlyDisplay = onlyDisplay;
  view->SetData(merged, extra);
  return popup;
}

engine::Popup* BonusUtils::GetRewardClaim(const std::vector<BonusResult>& bonusList, MoneyMethods extra,
                                          bool onlyDisplay) {
  return GetPopup(bonusList, extra, onlyDisplay, BonusPopupReward);
}

engine::Popup* BonusUtils::GetLucyDraw(const std::vector<BonusResult>& bonusList, MoneyMethods extra,
                                       bool onlyDisplay, const std::string& cardTitle) {
  engine::Popup* popup = GetPopup(bonusList, extra, onlyDisplay, BonusPopupLuckyDraw);
  // An empty title skips the art step, as does a popup whose layout has no art component.
  if (popup && !cardTitle.empty())
    if (auto* art = popup->View<宝箱图片设置>()) art->SetCard(cardTitle);
  return popup;
}

BonusResult BonusUtils::CurrencyToBonus(Currency currency, int amount) {
  switch (currency) {
    case Currency::Gold:
      // Gold travels in the third argument and diamonds in the fourth: 50 gold becomes (Gold, {},
      // 50, 0), 50 diamonds (Diamond, {}, 0, 50).
      return BonusResult(BonusType::Gold, {}, amount, 0);
    case Currency::Diamond:
      return BonusResult(BonusType::Diamond, {}, 0, amount);
    default:
      throw std::out_of_range("currency");
  }
}

bool BonusUtils::CanShow(const std::string& popupName) {
  engine::ViewManager* views = engine::ViewManager::InstanceOrNull();
  return views && views->HasTemplate(popupName);
}

}  // namespace siege::economy
