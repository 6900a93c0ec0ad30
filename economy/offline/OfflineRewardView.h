#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/BonusResult.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::engine {
class Text;
class Toggle;
}  // namespace siege::engine

namespace siege::economy {

// The offline income popup ("OfflineRewardPopup"): the time since the last
// claim, the level's hourly rates and what they came to, claimed plainly or
// doubled after a rewarded ad.
class OfflineRewardView : public engine::Component {
 public:
  static constexpr const char* PopupName = "OfflineRewardPopup";
  static constexpr const char* 挂机奖励 = "挂机奖励";
  static constexpr int64_t OfflineTimeMax = 28800;

  engine::Handle<engine::Text> 金币展示, 钻石展示, 金币速率, 钻石速率;
  engine::Handle<engine::Toggle> 看视频双倍;
  engine::Handle<engine::Text> 挂机时长, 看视频双倍领取文字;
  std::vector<BonusResult> _rewards;

  // What t seconds earn at an hourly rate: single-precision, to the nearest
  // whole number (halves to even); never below 0.
  static int Earned(int64_t seconds, int ratePerHour);

  void UpdateClock();
  void 领取();
  // The ad failed or was refused: the claim button works again.
  void AdEnded() { buying_ = false; }

  void Start() override;
  void Update() override;

 private:
  engine::Routine Clock();
  bool buying_ = false;
};

}  // namespace siege::economy
