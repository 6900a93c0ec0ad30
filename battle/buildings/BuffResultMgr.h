#pragma once

#include <vector>

#include "battle/data/ExpeditionBuffData.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Routine.h"

namespace siege::battle {

class BuildBaseMgr;
class BuildModeMgr;

// A building's receiver of the battle buffs. It hears the registry's buff
// events and applies each to its own building when the building qualifies
// (nearly always: it is the player's), holds the values the building reads
// while growing and taking hits, and runs the two one-off effects: levels for
// one player building and falling stones on enemy buildings.
class BuffResultMgr : public engine::Component {
 public:
  // The hit bonus of 巩固防线 lasts this long after the last hit.
  static constexpr double kHurtGrowthSeconds = 2;
  // Falling stones: the first of ten hits 0.85 s after the start, 0.05 s apart.
  static constexpr double kStoneDelay = 0.8;
  static constexpr double kStoneGap = 0.05;
  static constexpr int kStoneHits = 10;

  BuildBaseMgr* buildMgr = nullptr;
  BuildModeMgr* m_ModeMgr = nullptr;
  int No = -1;
  // 兵强马壮: places above the building's limit.
  int extraSoldierNum = 0;
  // 生产双倍: seconds off the growth interval; follows the building's row.
  float extraGrowthTime = 0;
  // 护盾: what is left, in strength; damage uses it up first.
  float shieldNum = 0;
  int shieldRare = 0;
  // 巩固防线: held, its value, and the seconds off the interval while a hit is fresh.
  bool isHurtAddGrowth = false;
  float 巩固防线 = 0;
  float hurtGrowthTime = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnGameStart();
  void OnAddBuildLevel(int no, const ExpeditionBuffData& data);
  void OnHurtEnemyBuild(int no);
  void OnAddBuildExtraSpace(const ExpeditionBuffData& data);
  void OnAddGrowthRate(const ExpeditionBuffData& data);
  void OnAddGrowthRateByHurt(const ExpeditionBuffData& data);
  void OnAddShield(const ExpeditionBuffData& data);

  // Takes what the shield can of hurt.
  void HurtByShield(float& hurt);
  // A hostile hit: the hit bonus runs (again) for kHurtGrowthSeconds.
  virtual void StartHurtAddGrowth();
  // The building changed owner: every value ends, the shield too.
  virtual void ResetState();
  // The building became the player's: the per-building buffs taken in this
  // battle apply again, in the order taken (a later level of a type wins).
  virtual void ResettingBuff();
  void SetBuff(const ExpeditionBuffData& buff);
  // The building's row changed (upgrade, capture): the growth shares follow
  // the new growth interval.
  void OnRowChanged();

  float GetShieldNum() const { return shieldNum; }
  void SetShieldNum(float value) { shieldNum = value; }
  int GetExtraSoldierNum() const { return extraSoldierNum; }
  float GetExtraGrowthTime() const { return extraGrowthTime; }
  float GetHurtGrowthTime() const { return hurtGrowthTime; }
  bool IsHurtAddGrowth() const { return isHurtAddGrowth; }
  bool IsStoneFalling() const { return stones_.IsValid() && !stones_.IsDone(); }

 private:
  bool IsPlayers() const;
  bool GrowsSoldiers() const;
  float RecoverySpeed() const;
  float PlayerInfantryPower() const;
  engine::Routine HurtAddGrowth();
  engine::Routine FallStones();

  float growthRate_ = 0;  // 生产双倍's fraction of the interval
  engine::Routine m_AddGrowthIetor;
  engine::Routine stones_;
  std::vector<engine::Subscription> subs_;
};

}  // namespace siege::battle
