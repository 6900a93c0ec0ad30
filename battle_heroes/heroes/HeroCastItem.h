#pragma once

#include <string>
#include <utility>
#include <vector>

#include "battle_heroes/skills/HeroSkillBase.h"
#include "engine/Routine.h"
#include "progression/Hero/HeroPropertyData.h"
#include "progression/HeroData.h"

namespace siege::battle_heroes {

class HeroCastItem;

// Puts a hero dropped by its card into a building, and keeps track of where
// each of the player's heroes stands.
class IHeroAttackStrategy : public engine::Component {
 public:
  std::vector<int> heroTypes;
  // Hero id and the player's building it stands in, one entry per hero: a
  // short list with room for the line-up, so heroes coming and going take no memory.
  std::vector<std::pair<int, battle::BuildBaseMgr*>> dic_HeroBuild;
  // Where the hero stands; nullptr when in none of the player's buildings.
  battle::BuildBaseMgr* BuildOf(int heroId) const;
  battle::BuildBaseMgr* buildBaseMgr = nullptr;

  bool GetIsCurrentSkill(int id) const;
  void SetBuild(battle::BuildBaseMgr* build) { buildBaseMgr = build; }
  // Whether the card's hero can go to build now; the drop is refused otherwise.
  virtual bool CanStation(int heroId, const battle::BuildBaseMgr& build) const = 0;
  virtual void HeroExecute(const progression::Hero::HeroPropertyData& data, HeroCastItem& card) = 0;
};

// The strategy of the player's cards: a hero who stands in another of the
// player's buildings moves to the chosen one with the hit points it has; a
// hero who is nowhere on the field enters at full health. A hero on the march
// or wounded cannot be moved. Three boost tips float over the building.
class HeroAStrategy : public IHeroAttackStrategy {
 public:
  static constexpr const char* kTipColor = "56F339";
  static constexpr double kTipGap = 0.5;

  void Start() override;
  void OnDestroy() override;
  bool CanStation(int heroId, const battle::BuildBaseMgr& build) const override;
  void HeroExecute(const progression::Hero::HeroPropertyData& data, HeroCastItem& card) override;
  void ShowHero(battle::BuildBaseMgr& build, const progression::Hero::HeroPropertyData& data, HeroCastItem& card);

 private:
  engine::Routine BoostTips(engine::ObjectRef build);
  std::vector<engine::Subscription> subs_;
};

// A hero card of the hero panel: dragged onto one of the player's buildings
// it stations its hero there, then cools down for the hero's cooldown.
class HeroCastItem : public HeroSkillBase {
 public:
  progression::Hero::HeroPropertyData data;
  IHeroAttackStrategy* heroExecute = nullptr;
  progression::HeroData heroData;
  std::string icon;

  void Start() override;
  // The drop of the card on a building, from the drag or a script: refused
  // while the hero is wounded, the card cools down, the building is not the
  // player's or the hero cannot go there now. True when the hero went in.
  bool DropOn(battle::BuildBaseMgr* build);

 protected:
  void Execute() override;
  void AutoExecute() override {}
  void DragChooseUnitExecute(battle::BuildBaseMgr* build) override;
  void OnConfirmExecuteSkill(int id, battle::BuildBelong side) override;
  float GetCd() const override { return data.para4; }
  void ExecuteShowSkillTips(bool) override {}
  void HeroBattleAction(int) override {}
  void HeroReviveAction(int, float) override {}
  void OnClicked() override {}
};

}  // namespace siege::battle_heroes
