/*
 * Builds the complete content of the hero result popup from a hero id and two levels, reading the
 * hero, skill and stat tables. SetData first fills what every outcome shares, then compares the
 * levels: equal means an unlock, the same grade a breakthrough, anything else an awakening. Each
 * branch sets its own show flags, and the rest keep their hidden defaults.
 */
#include "progression/HeroUpLevelOrUpgradeView.h"

#include "core/ConfigError.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::progression {

namespace {

// Throwing here lets SetData subtract two stat rows without testing either for absence.
Hero::HeroPropertyData StatsAt(int heroId, HeroLevel level) {
  auto stats = HeroConfig::GetHeroPropertyData(heroId, level, true);
  if (!stats) throw core::ConfigError("武将升级.csv: no stat row for level " + std::to_string(level.Level));
  return *stats;
}

}  // namespace

HeroUpLevelOrUpgradeView HeroUpLevelOrUpgradeView::SetData(int heroId, HeroLevel newLevel,
                                                           HeroLevel oldLevel) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) throw core::ConfigError("武将说明.csv: no hero " + std::to_string(heroId));
  HeroUpLevelOrUpgradeView view;
  view.品质背景Sprite = "soldiers_icon_q" + std::to_string(hero->Rare);
  view.框框Sprite = "public_icon_kpkuang_q" + std::to_string(hero->Rare);
  view.卡片Icon = hero->Icon;
  view.品质 = hero->RareText;
  // A missing skill only leaves its three texts empty, whereas a missing hero stops the popup.
  if (const SkillData* skill = SkillConfig::GetSkill(hero->SkillId)) {
    view.技能名称 = skill->Name;
    view.技能图标 = skill->Battle_Icon;
    view.技能描述 = skill->GetDescription(newLevel);
  }
  const Hero::HeroPropertyData now = StatsAt(heroId, newLevel);
  view.stats = {now.para1, now.para2, now.para3};
  // An unlock has no earlier level to compare with, so it returns before the increases are built.
  if (newLevel == oldLevel) {
    view.标题 = "解锁成功";
    view.show星级展示 = true;
    view.grade = newLevel.Grade;
    return view;
  }
  const Hero::HeroPropertyData old = StatsAt(heroId, oldLevel);
  view.showIncreases = true;
  view.increases = {"+" + std::to_string(now.para1 - old.para1), "+" + std::to_string(now.para2 - old.para2),
                    "+" + std::to_string(now.para3 - old.para3)};
  if (newLevel.Grade == oldLevel.Grade) {
    view.标题 = "突破成功";
    view.show等级容器 = true;
    view.等级 = newLevel.Level;
  } else {
    view.标题 = "觉醒成功";
    view.show星级展示 = true;
    view.grade = newLevel.Grade;
  }
  return view;
}

}  // namespace siege::progression
