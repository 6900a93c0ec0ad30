#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/data/ITimeOverReferee.h"
#include "battle/data/UnitGrid.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ListenerTable.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"
#include "progression/Hero/HeroPropertyData.h"

namespace siege::battle {

class BuildBaseMgr;
class IBuildingStats;
class IExpeditionScene;
class OccupyClockMgr;
class ISoldierPathFinding;
class SectionData;

// The registry of the live battle and its referee: every building, the
// marching units of each side, the side queries, the result checks and the
// hero placement at the start. The buildings and units run themselves and
// call in here.
class ExpeditionBuildMgr : public engine::Component, public ITimeOverReferee {
 public:
  using HeroList = std::vector<progression::Hero::HeroPropertyData>;

  static ExpeditionBuildMgr* Instance;

  ExpeditionBuildMgr();
  ~ExpeditionBuildMgr() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Battle context, set by whoever builds the battle before the map's
  // buildings wake. scene may stay empty (tests, tools): the end of the
  // battle is then only recorded.
  void SetScene(IExpeditionScene* scene) { scene_ = scene; }
  IExpeditionScene* Scene() const { return scene_; }
  void SetSection(const SectionData* section);
  const SectionData* Section() const { return section_; }
  SectionType GetSectionType() const { return sectionType_; }
  void SetSectionType(SectionType type) { sectionType_ = type; }
  MissionType GetMissionType() const { return missionType_; }
  void SetMissionType(MissionType type) { missionType_ = type; }
  void SetLevelId(int level) { levelId_ = level; }
  int LevelId() const { return levelId_; }
  // Rows and powers of the buildings; the shipped tables when not set.
  void SetStats(const IBuildingStats* stats) { stats_ = stats; }
  const IBuildingStats& Stats() const;
  // The tables SetStats put in, null for the shipped ones.
  const IBuildingStats* StatsSet() const { return stats_; }
  // Whether anything shows the battle. One nobody looks at (the headless
  // simulator's) makes its buildings' panels once and its strength bars not
  // at all: nothing of the battle reads them.
  bool viewed = true;
  // Heroes to place 0.5 s after the start: the player's line-up (from the
  // hero bar). A computer side not set here gets the level record's heroes.
  void SetStartHeroes(BuildBelong side, HeroList heroes);
  // The level record's heroes of a computer side, as the hero tables make them.
  HeroList RecordHeroes(BuildBelong side) const;
  // Called with every hero that dies, in a building or on the lanes (the hero
  // panel listens).
  std::function<void(BuildBelong, const progression::Hero::HeroPropertyData&)> onHeroDead;

  // Whether a dragged skill or hero card may land on a building of buildSide;
  // the skill bar and the hero bar fill it in.
  std::function<bool(int id, BuildBelong buildSide, BuildBelong casterSide)> skillDropRule;

  // Adds the AI component to a building as it is created; called only on
  // levels that run the building AI (any level but main levels 1 and 2).
  std::function<void(BuildBaseMgr&)> attachAI;
  bool RunsBuildingAI() const;
  // The AI loop of a computer building that has no AI component (main levels
  // 1 and 2); without it such buildings stay idle.
  std::function<engine::Routine(BuildBaseMgr&)> plainAILoop;

  // Whether a hero is female (its death sound); the hero table when not set.
  std::function<bool(int heroId)> isFemaleHero;

  // Plays a one-shot sound by name; the scene hands in its sound player.
  std::function<void(const std::string&)> playSound;

  // Drag state of the player's input; at most one drag at a time.
  bool isMove = false;
  int drag_index = -1;
  engine::ObjectRef drag_gameObject;
  ArenaRanking ranking = ArenaRanking::第一;
  bool isTimeOver = false;
  // The outcome once the battle ended through this referee.
  int endedCount = 0;
  bool lastOutcome = false;

  // Registration.
  void OnAddBuild(BuildBaseMgr* build);
  // Battles never remove buildings; a building destroyed with its scene (or
  // by a tool) leaves so that no query meets a dead one.
  void OnRemoveBuild(BuildBaseMgr* build);
  // A registered building changed side (BuildBaseMgr::SetBuildBelong tells).
  void OnBuildBelongChanged(BuildBaseMgr& build);
  void OnAddSoldiers(ISoldierPathFinding* unit);
  void OnReduceSoldiers(ISoldierPathFinding* unit);
  void OnAddOccupyClock(OccupyClockMgr* clock);
  std::vector<OccupyClockMgr*> GetOccupyClocks() const;

  // Building queries.
  std::vector<BuildBaseMgr*> OnGetBuildsByType(BuildBelong side, bool isIncludeEmpty) const;
  // f(build) for each building OnGetBuildsByType would list, in its order,
  // without making the list; f must not add buildings or change their sides.
  template <class F>
  void ForEachBuild(BuildBelong side, bool isIncludeEmpty, F&& f) const {
    const FiledList& own = FiledOf(side);
    if (!isIncludeEmpty) {
      for (const Filed& e : own) f(e.build);
      return;
    }
    // Both lists are in registration order: merged, they are in m_BuildList's.
    auto a = own.begin(), b = empties_.begin();
    while (a != own.end() || b != empties_.end()) {
      if (b == empties_.end() || (a != own.end() && a->seq < b->seq))
        f((a++)->build);
      else
        f((b++)->build);
    }
  }
  const std::vector<BuildBaseMgr*>& OnGetAll() const { return m_BuildList; }
  std::vector<BuildBaseMgr*> GetBuildsExceptByType(BuildBelong side) const;
  BuildBaseMgr* OnGetWeakestBuildByType(BuildBelong side) const;
  std::vector<BuildBaseMgr*> OnGetRandomNumBuildsByType(BuildBelong side, int num) const;
  // The building OnGetRandomNumBuildsByType(side, 1) picks, by the same
  // draw, without a list; nullptr when side holds none.
  BuildBaseMgr* OnGetRandomBuildByType(BuildBelong side) const;
  BuildBaseMgr* GetLowestLevelByType(BuildBelong side) const;
  bool IsAllBuildByType(BuildBelong side) const;
  bool IsAllBelongByType(BuildBelong side) const;
  bool IsOccupySpecific(BuildBelong side) const;
  bool IsHaveAmountLevelBuild(BuildBelong side, int num, int level) const;
  // An OwnLevelBuild level's goal ("N|L" of the record) is met by the player.
  bool IsOwnLevelBuildReached() const;
  // By number (No); nullptr when none.
  BuildBaseMgr* GetBuildByNo(int no) const;

  // Unit queries.
  std::vector<ISoldierPathFinding*> GetSoldiersByBelong(BuildBelong side) const;
  // f(unit) for each unit GetSoldiersByBelong would list, in its order, without
  // making the list (read every frame); f must not add or remove units.
  template <class F>
  void ForEachSoldier(BuildBelong side, F&& f) const {
    if (const auto* list = ListOf(side))
      for (const auto& h : *list)
        if (ISoldierPathFinding* u = h.Get()) f(u);
  }
  // The listed units by where they stand, entry for entry as listed.
  UnitGrid& SoldierGrid() { return soldierGrid_; }
  std::vector<ISoldierPathFinding*> GetAnotherEnemySoldiers(BuildBelong side) const;
  std::vector<ISoldierPathFinding*> GetAttackSoldier(BuildBelong side) const;
  ISoldierPathFinding* GetAttackSoldier(BuildBelong side, std::string_view teamid) const;
  ISoldierPathFinding* GetNearSoldier(BuildBelong side, engine::Vec3 position, float r) const;
  int OnGetSoldierNum(BuildBelong side) const;
  int GetSoldierPowerByBuildBelong(BuildBelong side) const;

  // Side rules.
  static bool IsHurtBehavior(BuildBelong a, BuildBelong b) { return a != b; }
  static bool IsHurtEnemyBehavior(BuildBelong target, BuildBelong attacker);
  static bool IsHaveAIBuildBelong(BuildBelong side);
  bool IsDeadByBuildBlong(BuildBelong side) const;

  // Results.
  void OnCheckResult();
  void OnCheckPVPResultByTimeOver() override;
  void OnCheckPVPVPResultByTimeOver() override;
  // Asked by an occupy clock that completed: when every clock is complete for
  // side, raises "OnMissionOccupyClock" with it.
  void IsAllOccupyClockOver(BuildBelong side);

  // Handler of "OnBuffGet": turns a taken buff into the event that applies it.
  void OnSelectBuff(const ExpeditionBuffData& buff);
  // Every buff taken in this battle, in the order taken (a building the
  // player captures gets its per-building buffs again from here).
  const std::vector<ExpeditionBuffData>& TakenBuffs() const { return takenBuffs_; }

  // The hero placement of the start, also usable on its own.
  void PlaceHeroes(BuildBelong side, const HeroList& heroes);
  // While PlaceHeroes puts heroes in: a hero entering a building then was
  // placed, not marched in or revived.
  bool IsPlacingHeroes() const { return placingHeroes_; }

 private:
  using UnitList = std::vector<engine::Handle<ISoldierPathFinding>>;
  UnitList* ListOf(BuildBelong side);
  const UnitList* ListOf(BuildBelong side) const;
  static void Purge(UnitList& list);  // drops the empty handles, order kept
  static bool HasLiveUnit(const UnitList& list);
  int CountOf(BuildBelong side) const;  // buildings of side, empty points too
  void NormalCheck();
  void PVPCheck();
  void PVPVPCheck();
  void EndBattle(bool isWin);
  engine::Routine PlaceHeroesAfterStart();

  std::vector<BuildBaseMgr*> m_BuildList;
  // The side queries run for every route the AI and the bot weigh: the
  // buildings are also filed by side, each list in m_BuildList's order.
  struct Filed {
    std::uint64_t seq;  // registration order
    BuildBaseMgr* build;
  };
  struct Filing {
    std::uint64_t seq;
    BuildBelong side;  // as filed
    bool empty;        // an empty point: filed with the empties, whatever its side
  };
  using FiledList = std::vector<Filed>;
  static void Insert(FiledList& list, const Filed& f);
  const FiledList& FiledOf(BuildBelong side) const;
  static void Erase(FiledList& list, std::uint64_t seq);
  std::unordered_map<const BuildBaseMgr*, Filing> filing_;
  std::map<BuildBelong, FiledList> bySide_;  // not empty points
  FiledList empties_;
  std::map<BuildBelong, int> sideCount_;  // every building, empty points too
  std::uint64_t nextSeq_ = 0;
  UnitList m_EnemySoldiers, m_PlayerSoldiers, m_YellowEnemySoldiers;
  // Handles OnReduceSoldiers emptied since the lists were last compacted.
  std::size_t emptied_ = 0;
  UnitGrid soldierGrid_;
  std::vector<engine::Handle<OccupyClockMgr>> m_list_Occupy_Clock;
  IExpeditionScene* scene_ = nullptr;
  const SectionData* section_ = nullptr;
  SectionType sectionType_ = SectionType::Main;
  MissionType missionType_ = MissionType::None;
  int levelId_ = 0;
  const IBuildingStats* stats_ = nullptr;
  HeroList playerHeroes_, enemyHeroes_, yellowHeroes_;
  bool enemyHeroesSet_ = false, yellowHeroesSet_ = false;
  engine::Routine placement_;
  bool placingHeroes_ = false;
  mutable bool badGoalLogged_ = false;
  engine::Subscription buffSub_;
  std::vector<ExpeditionBuffData> takenBuffs_;
};

}  // namespace siege::battle
