#pragma once

#include <array>

#include "engine/Handle.h"
#include "shell/HeroResultView.h"

namespace siege::engine {
class Image;
class Text;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

class StarDisplay;

// The view of "武将觉醒突破结果弹窗" (HeroUpLevelOrUpgradeView): the hero's
// card, its new stats with what they gained, its level or stars and its skill.
class HeroUpLevelOrUpgradePopup : public HeroResultView {
 public:
  static constexpr const char* PopupName = "武将觉醒突破结果弹窗";

  engine::Handle<engine::Text> 品质, 等级, 技能名称, 技能描述, 标题;
  std::array<engine::Handle<engine::Text>, 3> stats, increases;
  engine::Handle<engine::Image> 品质背景, 技能图标, 卡片图片, 框框;
  engine::ObjectRef 等级容器, increaseGroup;
  engine::Handle<StarDisplay> 星级展示;

  void SetData(int heroId, progression::HeroLevel newLevel, progression::HeroLevel oldLevel) override;

  static void Register(engine::ViewManager& views);
};

}  // namespace siege::shell
