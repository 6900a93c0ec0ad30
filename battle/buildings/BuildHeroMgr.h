#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/Hero/HeroPropertyData.h"

namespace siege::battle {

class BuildBaseMgr;
class HeroDefenseRange;

// The heroes garrisoned in a building, in the order they entered, and the
// garrison's defence range. Added with the first hero; destroyed (defence
// range included) when the building is captured or falls.
class BuildHeroMgr : public engine::Component {
 public:
  using HeroRecord = progression::Hero::HeroPropertyData;

  // The garrison in entry order.
  std::vector<HeroRecord> heros;
  HeroDefenseRange* m_HeroDefenseRange = nullptr;

  bool haveHero() const { return !heros.empty(); }
  // The first hero; only asked when the garrison is not empty.
  int HeroId() const { return heros.front().HeroId; }
  const HeroRecord& heroPropertyData() const { return heros.front(); }
  std::vector<HeroRecord>& GetHeroPropertyDatas() { return heros; }
  const std::vector<HeroRecord>& GetHeroPropertyDatas() const { return heros; }
  float GetAllHeroPower() const;
  void OnSetHero(const HeroRecord& heroPropertyData) { heros.push_back(heroPropertyData); }
  // Removes the first record of that id; false when there is none.
  bool OnRemoveHero(int heroID);
  // Removes the first record; false when the garrison is empty.
  bool OnRemoveHero();
  // Makes the child "HeroDefenseRange" watching buildBaseMgr.
  void AddHeroDefenseCollider(BuildBaseMgr* buildBaseMgr);

  // Names the rest of the battle already uses.
  bool HasHero() const { return haveHero(); }
  int Count() const { return static_cast<int>(heros.size()); }
  float TotalCurrentHp() const { return GetAllHeroPower(); }
  void AddHero(const HeroRecord& hero) { OnSetHero(hero); }
  bool ClearHeroFromBuildByHeroID(int heroId) { return OnRemoveHero(heroId); }

  void OnDestroy() override;
  // Empty as a new one, keeping its room; room for a side's whole line-up.
  void ResetForReuse();
  void Reserve();

 private:
  engine::ObjectRef rangeObject_;
};

}  // namespace siege::battle
