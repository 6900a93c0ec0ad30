/*
 * Collects a hero's table data and stored progress into one value for the detail popup. Build
 * fills identity and level first, then fragments, skill and stats, and returns there for a hero
 * that is not owned. For an owned hero it goes on to the star-up and level-up state and finally
 * the gains of the next level. The order matters: the gains are appended to stat texts already
 * written and depend on the level action chosen just before.
 */
#include "progression/HeroDetailModel.h"

#include <algorithm>

#include "core/ConfigError.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/HeroProgress.h"
#include "progression/SkillConfig.h"

namespace siege::progression {

// The space inside the tag separates the gain from the text it is appended to, so "500" with "+20"
// reads as 500 +20↑.
std::string HeroDetailModel::GetUpLevelOrUpGradeColored(const std::string& text) {
  return "<color=#2d8b28> " + text + "↑</color>";
}

HeroDetailModel HeroDetailModel::Build(int heroId, int gold) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) throw core::ConfigError("武将说明.csv: no hero " + std::to_string(heroId));
  HeroDetailModel m;
  m.heroId = heroId;
  m.owned = HeroManager::HasHero(heroId);
  m.rare = hero->Rare;
  m.name = hero->Name;
  m.desc = hero->Des;
  m.rareText = hero->RareText;
  m.icon = hero->Icon;
  m.fragmentIcon = hero->Icon + "_sp";
  m.howToGet = hero->HowToGet;
  HeroLevel next;
  HeroManager::GetLevel(heroId, m.level, next);
  m.levelText = "Lv" + std::to_string(m.level.Level);

  m.fragments = HeroManager::GetFragment(heroId);
  const int cost = HeroProgress::NextFragmentCost(heroId);
  m.topGrade = cost == HeroConfig::NoCost;
  if (m.topGrade) {
    // No further grade: the count alone, never the "no cost" sentinel.
    m.fragmentText = std::to_string(m.fragments) + " 已满星";
    m.fragmentProgress = 1;
  } else {
    m.fragmentCost = cost;
    m.fragmentText = std::to_string(m.fragments) + "/" + std::to_string(cost);
    // 7 of 10 fragments gives 0.7 and 12 of 10 is held at 1. A cost of 0 counts as complete, which
    // also avoids dividing by zero.
    m.fragmentProgress = cost > 0 ? std::clamp(static_cast<float>(m.fragments) / cost, 0.0f, 1.0f) : 1.0f;
  }

  // Becomes true for an owned hero below the last grade whose skill is in the table, and later
  // decides whether stat gains are shown.
  bool preview = false;
  if (const SkillData* skill = SkillConfig::GetSkill(hero->SkillId)) {
    m.skillName = skill->Name;
    m.skillIcon = skill->Battle_Icon;
    m.skillDesc = skill->GetDescription(m.level);
    if (m.owned && !HeroConfig::IsMaxGradle(hero->Rare, m.level)) {
      // The skill text grows with the grade, not the level, so the preview reads the next grade.
      // If that grade has no skill row the text stays as it is, but the stat gains are still
      // allowed.
      if (const SkillPropertyData* up = SkillConfig::GetSkillPropertyData(hero->SkillId, m.level.Grade + 1))
        m.skillDesc += GetUpLevelOrUpGradeColored("(下一级：" + up->GetNextLevelDesription() + ")");
      preview = true;
    }
  }

  // Passing true asks for the star bonus, which GetHeroPropertyData gives only if the hero is
  // owned; others show plain table stats.
  auto stats = HeroConfig::GetHeroPropertyData(heroId, m.level, true);
  if (!stats) throw core::ConfigError("武将升级.csv: no stat row for level " + std::to_string(m.level.Level));
  m.stats = {stats->para1, stats->para2, stats->para3};
  m.power = stats->Ce();
  for (size_t i = 0; i < 3; ++i) {
    m.statTexts[i] = std::to_string(m.stats[i]);
    // A stat of 750 fills the bar to 0.75, and 1200 is held at a full bar.
    m.statBars[i] = std::clamp(static_cast<float>(m.stats[i]) / 1000.0f, 0.0f, 1.0f);
  }

  // The owned-only fields keep their defaults from here, so no star-up button, price or gain is
  // set.
  if (!m.owned) {
    m.canActivate = HeroProgress::CanUnlockOrStarUp(heroId);
    m.activateText = m.canActivate ? "可激活" : "未激活";
    return m;
  }

  m.showStarUp = !m.topGrade;
  m.starUpDot = HeroProgress::CanUnlockOrStarUp(heroId);
  m.levelUpGold = HeroProgress::LevelUpGold(heroId);
  // Tested before the gate, so a hero with no further level shows the top even if a gate is
  // pending. The price is reset to 0 to keep the NoCost sentinel off the screen.
  if (m.levelUpGold == HeroConfig::NoCost) {
    // The top level shows that it is the top, not a price nobody can pay.
    m.levelAction = LevelAction::TopLevel;
    m.levelUpGold = 0;
  } else if (HeroManager::IsBreakThroughPending(heroId)) {
    m.levelAction = LevelAction::BreakThrough;
    m.breakThroughRemaining = HeroManager::GetBreakThroughRemaining(heroId);
    // The dot is lit for a pending gate even while its countdown is still running.
    m.levelUpDot = true;
  } else {
    m.levelAction = LevelAction::LevelUp;
    m.showLevelUpCost = true;
    m.levelUpDot = HeroProgress::CanLevelUp(heroId, gold);
  }

  // The gains of the next level, only where there is one.
  if (preview && m.levelAction != LevelAction::TopLevel) {
    if (auto up = HeroConfig::GetHeroPropertyData(heroId, m.level.NextLevel(), true)) {
      const std::array<int, 3> gained{up->para1, up->para2, up->para3};
      for (size_t i = 0; i < 3; ++i)
        m.statTexts[i] += GetUpLevelOrUpGradeColored("+" + std::to_string(gained[i] - m.stats[i]));
      // The difference is taken between two bonus-scaled stat sets of the same grade: 500 now and
      // 520 at the next level shows +20.
      m.showPowerGain = true;
      m.powerGain = up->Ce() - m.power;
    }
  }
  return m;
}

}  // namespace siege::progression
