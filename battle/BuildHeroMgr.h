#pragma once

#include <vector>

#include "engine/Component.h"
#include "progression/Hero/HeroPropertyData.h"

namespace siege::battle {

// The heroes garrisoned in a building, in garrison order. The building owns
// the records; hero models and recovery live with the garrison's full version.
class BuildHeroMgr : public engine::Component {
 public:
  std::vector<progression::Hero::HeroPropertyData> heros;

  bool HasHero() const { return !heros.empty(); }
  int Count() const { return static_cast<int>(heros.size()); }
  float TotalCurrentHp() const;
  void AddHero(const progression::Hero::HeroPropertyData& hero) { heros.push_back(hero); }
  // Removes the first hero of that id; false when none.
  bool ClearHeroFromBuildByHeroID(int heroId);
};

}  // namespace siege::battle
