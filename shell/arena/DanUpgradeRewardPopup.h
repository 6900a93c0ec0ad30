#pragma once

#include <vector>

#include "battle/data/records/ArenaTypes.h"
#include "economy/BonusResult.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::battle {
class ArenaDanControl;
class RankDanData;
}

namespace siege::economy {
class RewardItem;
}

namespace siege::engine {
class Button;
class Popup;
class Text;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

using battle::ArenaDanControl;

// The popup "段位提升获取奖励弹窗": the one-time reward of one dan the player
// has reached. One instance per owed dan, shown one after another; a dan is
// offered once while its popup is waiting or showing, and its reward is
// granted once, by the first claim.
class DanUpgradeRewardPopup : public engine::Component {
 public:
  static constexpr const char* PopupName = "段位提升获取奖励弹窗";

  engine::Handle<engine::Text> 段位提升提示, 段位名, 段位分;
  engine::Handle<ArenaDanControl> arenaDanControl;
  std::vector<engine::Handle<economy::RewardItem>> rewardItems;
  engine::Handle<engine::Button> 领取按钮;
  battle::RankDan rankDan = battle::RankDan::青铜1;

  static void Register(engine::ViewManager& views);
  // Queues a new popup for the dan; nullptr when it cannot be built.
  static engine::Popup* ShowDanUpgradeRewardPopup(const battle::RankDanData& data);
  // Queues one popup per owed dan (lowest first) that has none waiting or
  // showing yet; the number queued.
  static int OfferOwedRewards();
  // The dans whose popup is waiting or showing, in the order queued.
  static std::vector<battle::RankDan> Offered();
  // Credits the dan's rewards and records them taken, once: the rewards
  // credited, empty when the dan was taken already or has no row.
  static std::vector<economy::BonusResult> ClaimDanReward(battle::RankDan dan);

  void InitRankRewards();
  // The claim button: credits (once), shows what was credited, hides.
  void GetReward();
};

}  // namespace siege::shell
