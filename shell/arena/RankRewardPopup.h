#pragma once

#include <vector>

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
class Text;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

using battle::ArenaDanControl;

// One row of the dan reward list: the badge, the dan's name, its lowest
// score and its one-time rewards.
class RankRewardItemComponent : public engine::Component {
 public:
  std::vector<engine::Handle<ArenaDanControl>> arenaDanControls;
  engine::Handle<engine::Text> danName, score;
  std::vector<engine::Handle<economy::RewardItem>> rewarditems;

  void SetData(const battle::RankDanData& data);
  const battle::RankDanData* RankDanData() const { return rankDanData_; }

 private:
  const battle::RankDanData* rankDanData_ = nullptr;
};

// The popup "段位奖励弹窗": the player's dan with its rewards, and every dan
// with its rewards, the highest first.
class RankRewardPopup : public engine::Component {
 public:
  static constexpr const char* PopupName = "段位奖励弹窗";

  engine::ObjectRef rankRewardItemListView;
  engine::Handle<ArenaDanControl> arenaDanControl;
  engine::Handle<engine::Text> danName;
  std::vector<engine::Handle<economy::RewardItem>> rewarditems;

  static void Register(engine::ViewManager& views);
  static RankRewardPopup* ShowRankRewardPopup();
  void InitRankRewards();
  std::vector<RankRewardItemComponent*> Rows() const;

  void OnEnable() override { InitRankRewards(); }
};

}  // namespace siege::shell
