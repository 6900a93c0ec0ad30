#pragma once

namespace siege::shell {

// Pictures of the reward popups and the tutorial overlay, painted from code:
// the golden and the miracle chest, closed and open ("box_golden_closed",
// "box_miracle_open"…), the burst of light behind an opening chest
// ("reward_burst") and the tutorial's pointing hand ("guide_hand", "guide_hand_down").
struct RewardArt {
  static void Register();
};

}  // namespace siege::shell
