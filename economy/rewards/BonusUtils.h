#pragma once

#include <string>
#include <vector>

#include "economy/BonusResult.h"
#include "economy/Currency.h"
#include "economy/MoneyMethods.h"

namespace siege::engine {
class Popup;
}

namespace siege::economy {

// Builds the reward popups: a fresh instance each time, filled and wired but
// not shown. Once one has hidden, "event_rewardPopupClose" carries its
// rewards to the home scene's fly-in, claimed or not.
struct BonusUtils {
  static constexpr const char* BonusPopupReward = "RewardPopup";
  static constexpr const char* BonusPopupLuckyDraw = "开宝箱奖励弹窗";

  // nullptr (logged) when the popup is not registered or has no claim view.
  static engine::Popup* GetRewardClaim(const std::vector<BonusResult>& bonusList, MoneyMethods extra,
                                       bool onlyDisplay);
  // The chest popup; its chest art follows the card that bought it (none: kept).
  static engine::Popup* GetLucyDraw(const std::vector<BonusResult>& bonusList, MoneyMethods extra,
                                    bool onlyDisplay, const std::string& cardTitle = "");
  static engine::Popup* GetPopup(const std::vector<BonusResult>& bonusList, MoneyMethods extra,
                                 bool onlyDisplay, const std::string& popupName);
  // The same rewards in the same order; nothing is combined.
  static std::vector<BonusResult> Merge(const std::vector<BonusResult>& input) { return input; }
  // Gold or diamonds; std::out_of_range naming "currency" for any other.
  static BonusResult CurrencyToBonus(Currency currency, int amount);
  // The popup can be built here (its layout is registered).
  static bool CanShow(const std::string& popupName);
};

}  // namespace siege::economy
