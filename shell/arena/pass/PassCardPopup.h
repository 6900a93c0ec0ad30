#pragma once

#include <vector>

#include "arena/pass/PassCardManager.h"
#include "battle/data/records/PassCardData.h"
#include "economy/rewards/RewardItem.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

namespace siege::engine {
class Popup;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

// One tier of the pass card: its free and its ad reward, each with a claim
// button, a claimed seal or a not-reached plate.
class PassCardItemComponent : public engine::Component {
 public:
  static constexpr float kWidth = 900, kHeight = 230;

  engine::Handle<economy::RewardItem> 普通奖励, 高级奖励;
  engine::ObjectRef 已领取_普通, 已领取_高级, 未解锁_普通, 未解锁_高级;
  engine::Handle<engine::Button> 普通领取, 高级领取;
  engine::Handle<engine::Text> levelText, needText;
  engine::Handle<engine::Image> 等级背景, 行背景;
  std::vector<std::string> 等级背景图{"passcard_level_on", "passcard_level_off"};
  int passCardScore = 0;
  bool unlock = false, normalGet = false, hightGet = false;
  const battle::PassCardData* item = nullptr;

  static PassCardItemComponent* Build(engine::GameObject* parent, float y);

  void SetData(const battle::PassCardData* tier);
  // A claim button: tips for a tier not reached or taken, else the claim.
  void OnGetReward(bool isAD);
  void Refill() { SetData(item); }
};

// "通行证奖励弹窗": every tier in a scrolling list, the progress over the whole
// track, the pass-card score and the season's countdown. It checks the season
// every frame while it shows.
class PassCardPopup : public engine::Component {
 public:
  static constexpr const char* PopupName = "通行证奖励弹窗";

  std::vector<engine::Handle<PassCardItemComponent>> passCardListView;
  engine::Handle<engine::ScrollView> scroll;
  engine::Handle<engine::Image> 进度条;
  engine::Handle<engine::Text> 倒计时, 积分, 赛季;
  float 当前比例 = 0;
  int index = 0;

  // Shows the popup (the arena page's pass-card button); nullptr when it cannot be built.
  static engine::Popup* ShowPassCardRewardPopup();

  void InitPassCard();
  // Every row again (after a claim, so the score and marks are current).
  void RefreshRows();
  void ScrollToIndex();

  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine ScrollSoon();
};

// The pass-card summary the arena page shows: the tier reached, the points
// on the way to the next tier and that tier's free reward. The whole widget
// is the button that opens the pass card, with a red dot while a reached
// tier has something to claim.
class UIPassCard : public engine::Component {
 public:
  static constexpr float kWidth = 460, kHeight = 170;

  engine::Handle<engine::Text> 通行证等级, 进度条文字;
  engine::Handle<engine::Image> 通行证进度;
  engine::Handle<economy::RewardItem> 奖励道具;

  // Built at rect's top-left corner (its size is kWidth × kHeight).
  static UIPassCard* Build(engine::GameObject* parent, float x, float y);

  void InitPassCard();
  void OnEnable() override { InitPassCard(); }
};

// Registers the popup's layout and art (and the arena tab's badge query).
struct PassCardPopups {
  static void Register(engine::ViewManager& views);
  static void EnsureRegistered();
};

}  // namespace siege::shell
