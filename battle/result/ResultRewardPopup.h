#pragma once

#include <vector>

#include "economy/BonusResult.h"

namespace siege::engine {
class Popup;
}

namespace siege::battle {

// The popup "RewardPopup" showing rewards already credited. Registered with
// the popup manager on first use unless another part registered it.
struct ResultRewardPopup {
  static constexpr const char* Name = "RewardPopup";
  static constexpr const char* Title = "恭喜获得";

  // Shows the rewards; nullptr when the popup cannot be made. When it has
  // hidden, "event_rewardPopupClose" is raised with the list.
  static engine::Popup* Show(const std::vector<economy::BonusResult>& rewards);
};

}  // namespace siege::battle
