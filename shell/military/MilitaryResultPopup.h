#pragma once

#include "engine/Handle.h"
#include "progression/MilitaryCardModel.h"
#include "shell/MilitaryResultView.h"

namespace siege::engine {
class Image;
class Text;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

class StarDisplay;

// One side of the military result: the kind before or after the step.
class SoldierUpLevelOrUpgradeAvatar : public engine::Component {
 public:
  engine::Handle<engine::Text> 名称, 品质, 战力, 等级, 战力属性名;
  engine::ObjectRef 等级容器, 战力容器;
  engine::Handle<engine::Image> 头像;
  engine::Handle<StarDisplay> 星级展示;

  void SetData(const progression::MilitaryResultModel::Avatar& avatar, const std::string& powerName);
};

// The view of "觉醒突破结果弹窗" (UpLevelOrUpgradeView): a military kind
// before and after a breakthrough ("突破成功") or an awakening ("觉醒成功",
// with the awakened skill compared).
class UpLevelOrUpgradePopup : public MilitaryResultView {
 public:
  static constexpr const char* PopupName = "觉醒突破结果弹窗";

  engine::Handle<engine::Text> 标题, 军事技能;
  engine::Handle<SoldierUpLevelOrUpgradeAvatar> 之前的, 之后的;

  void SetSoldier(progression::MilitaryKind kind, progression::HeroLevel newLevel,
                  progression::HeroLevel oldLevel) override;
  void SetBuilding(progression::MilitaryKind kind, progression::HeroLevel newLevel,
                   progression::HeroLevel oldLevel) override;
  // What the popup shows now.
  const progression::MilitaryResultModel& Model() const { return model_; }

  static void Register(engine::ViewManager& views);

 private:
  void Fill(progression::MilitaryKind kind, progression::HeroLevel newLevel, progression::HeroLevel oldLevel);
  progression::MilitaryResultModel model_;
};

}  // namespace siege::shell
