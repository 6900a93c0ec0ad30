/*
 * Builds the player's battle line-up in two steps: it picks a list of hero ids from one source,
 * then turns each new id into a hero with a fighting level. A run line-up wins over the arena and
 * campaign ones, and the tutorial changes to the id list apply to the campaign source alone.
 */
#include "battle_heroes/PlayerLineUp.h"

#include <algorithm>

#include "core/ValueControl.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"

namespace siege::battle_heroes {

using progression::HeroConfig;
using progression::HeroManager;

std::vector<int> PlayerLineUp::GuideHeroes(battle::SectionType type, int level) {
  // The first two tutorial fights come before the tutorial's hero.
  if (type == battle::SectionType::Main && level <= core::ValueControl::SecondGuideLevel) return {};
  const auto& heroes = HeroConfig::Data().heroCsvData;
  if (heroes.empty()) return {};
  return {heroes.front().HeroId};
}

std::vector<LineUpHero> PlayerLineUp::For(battle::SectionType type, int level, bool fourthGuide) {
  std::vector<int> ids;
  if (!runLineUp.empty()) {
    ids = runLineUp;
  } else if (type == battle::SectionType::PVP) {
    ids = HeroManager::GetArenaUpHeros();
  } else {
    ids = HeroManager::GetUpHeros();
    if (ids.empty()) ids = GuideHeroes(type, level);
    if (fourthGuide) {
      // Moves the hero to the first slot: 101, 302, 201 becomes 302, 101, 201.
      std::erase(ids, HeroManager::GuideHeroId);
      ids.insert(ids.begin(), HeroManager::GuideHeroId);
    }
  }
  std::vector<LineUpHero> out;
  for (int id : ids) {
    // Keeps the first of repeated ids, so slot order holds.
    if (std::any_of(out.begin(), out.end(), [id](const LineUpHero& h) { return h.heroId == id; })) continue;
    LineUpHero hero{id, progression::HeroLevel::One};
    progression::HeroLevel next;
    HeroManager::GetLevel(id, hero.level, next);
    if (hero.level == progression::HeroLevel::Zero) hero.level = progression::HeroLevel::One;
    // Comes after the lookup so that the tutorial level replaces the stored one.
    if (fourthGuide && id == HeroManager::GuideHeroId)
      hero.level = progression::HeroLevel::Create(kGuideHeroGrade, kGuideHeroLevel);
    out.push_back(hero);
  }
  return out;
}

}  // namespace siege::battle_heroes
