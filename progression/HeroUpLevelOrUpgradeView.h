#pragma once

#include <array>
#include <string>

#include "progression/HeroLevel.h"

namespace siege::progression {

// What the hero result popup "武将觉醒突破结果弹窗" shows after an unlock, a
// breakthrough or level-up, or a star-up. The screen copies it onto its widgets.
struct HeroUpLevelOrUpgradeView {
  std::string 标题;            // "解锁成功", "突破成功" or "觉醒成功"
  std::string 品质;            // rarity text
  std::string 品质背景Sprite;  // atlas sprite "soldiers_icon_q" + rarity
  std::string 框框Sprite;      // atlas sprite "public_icon_kpkuang_q" + rarity
  std::string 卡片Icon;        // the hero's card picture (hero_icon)
  std::string 技能名称;
  std::string 技能图标;        // battle icon sprite of the skill
  std::string 技能描述;        // at the new level
  std::array<int, 3> stats{};  // 武力, 统筹, 行军 at the new level
  bool showIncreases = false;
  std::array<std::string, 3> increases;  // "+" + (new - old)
  bool show等级容器 = false;
  int 等级 = 0;
  bool show星级展示 = false;
  int grade = 0;

  // Throws core::ConfigError for a hero outside the tables or a level without stats.
  static HeroUpLevelOrUpgradeView SetData(int heroId, HeroLevel newLevel, HeroLevel oldLevel);
};

}  // namespace siege::progression
