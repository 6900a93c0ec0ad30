#pragma once

#include <vector>

#include "economy/BonusResult.h"
#include "economy/MoneyMethods.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::economy {

class GameBonusListView;

// The root of the reward popups: the list of rewards and the claim button,
// which credits them (each once, with the stored reason) unless they were
// credited before the popup opened.
class ClaimRewardView : public engine::Component {
 public:
  engine::Handle<GameBonusListView> bonusListView;
  bool onlyDisplay = false;
  engine::WidgetEvent<> onClaimed;

  void SetData(const std::vector<BonusResult>& bonusList, MoneyMethods extra);
  // Bound to the claim button; the multiplier is not used.
  void 领取(int multiply);
  MoneyMethods Extra() const { return _extra; }
  bool Claimed() const { return claimed_; }

 private:
  MoneyMethods _extra = MoneyMethods::普通领取;
  bool claimed_ = false;
};

}  // namespace siege::economy
