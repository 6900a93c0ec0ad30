#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "progression/HeroDetailModel.h"
#include "progression/HeroProgress.h"
#include "progression/IRewardCardService.h"
#include "shell/DirtyAwareBehaviour.h"

namespace siege::engine {
class Image;
class Text;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

class StarDisplay;

// The popup of one hero on the hero screen: picture, rarity, stats, skill,
// stars and fragments, and the hero's progression: unlock with fragments,
// level-up with gold, the breakthrough gate every fifth level (its countdown,
// or a rewarded ad through the reward-card service) and star-up.
class HeroDetailPanel : public DirtyAwareBehaviour {
 public:
  static constexpr const char* PopupName = "武将详情";

  engine::Handle<engine::Button> 激活按钮, 突破按钮, 升级按钮, 升星按钮, backButton;
  engine::ObjectRef BtnNotActivated, HasHeroButtons, 升级消耗, 满级, 战力提升Group;
  engine::Handle<StarDisplay> 星级展示;
  engine::Handle<engine::Image> 碎片图标, hero_icon, m_RareBg, 名称背景, 框框, skill_icon, 碎片进度, 特效;
  engine::Handle<engine::Text> NameText, hero_desc, 品质文字, 总战力, 等级文字, 战力提升, 升级消耗文字,
      skill_name, skill_Desc, 突破剩余时间, 碎片进度文字, 碎片产出提示;
  std::array<engine::Handle<engine::Text>, 3> statTexts;  // 统筹增加, 募兵增加, 行军增加
  std::array<engine::Handle<engine::Image>, 3> statBars;  // 统筹进度, 募兵进度, 行军进度
  engine::ObjectRef 升级红点, 升星红点, 突破红点, 激活红点;
  int _breakThroughTime = 0;
  int _heroId = 0;

  // The popup's view, registered with the view manager.
  static void Register(engine::ViewManager& views);
  // The popup's view on the current engine (the popup made on first use).
  static HeroDetailPanel* Get();

  void Show(int heroId);
  void Hide();
  void OnBackHeroList() { Hide(); }
  bool IsShowing() const;
  void Reload() override;

  void Activate();
  void LevelUp();
  void Upgrade();
  void StartBreaktroughtADS();
  void OnShowHeroPropertyDescPop();
  // What the popup shows now.
  const progression::HeroDetailModel& Model() const { return model_; }

 private:
  void ShowStep(const progression::HeroStep& step);
  void BreakThroughSuccess(bool adWatched);
  void RestartVfx();
  engine::Routine CountDown();

  progression::HeroDetailModel model_;
  engine::Routine countdown_;
  bool buying_ = false;
  std::unique_ptr<progression::IRewardCardPurchase> purchase_;
};

}  // namespace siege::shell
