#pragma once

#include <functional>
#include <string>

#include "battle/units/SoldierPathFinding.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "progression/Hero/HeroPropertyData.h"

namespace siege::battle {

class BattleObjectPool;
class HeroHpUIMgr;

// A garrisoned hero on the march. It walks the lanes like a soldier with its
// hit points as power, then fights the target in one-second strikes of a
// fifth of its full hit points until the building is its side's (it
// garrisons there with what it has left) or it falls. The referee does not
// list it, so towers and area skills never pick it.
class HeroPathFindingMgr : public SoldierPathFinding {
 public:
  using HeroRecord = progression::Hero::HeroPropertyData;

  static constexpr float kHeight = 4;
  // Where it stands to fight: this far along -x from where it arrived.
  static constexpr float kStrikeStandOff = 7;

  // Told when a hero sets out and when it falls; the simulator reports
  // through them.
  static inline std::function<void(HeroPathFindingMgr&)> onMarch;
  static inline std::function<void(HeroPathFindingMgr&)> onFall;

  engine::Handle<HeroHpUIMgr> _heroBloodUi;
  engine::Routine m_AttackIe;
  float attackSpeed = 1;
  float startAttackSpeed = 1;
  float maxHp = 0;
  HeroRecord m_HeroPropertydata;
  bool updateHeroHpUI = true;

  // Set-up by the dispatch.
  void OnSetTargetPos(BuildBaseMgr* target, const LaneList& lanes, BuildBelong side, BuildBaseMgr* start,
                      const HeroRecord& hero);
  // Where the object goes back at the end.
  void SetPool(BattleObjectPool* pool, std::string key) {
    pool_ = pool;
    poolKey_ = std::move(key);
  }

  void InitModel() override;
  void OnCompletedGame(bool isWin) override;
  void OnApplyDamage(float hurtNum, bool removeForce) override;
  void UpdatePatrol() override;
  // Only the move bonus: a hero's strength is its hit points.
  void OnSetBuff() override;
  float GetStartSpeed() const override { return 7; }
  void OnDeadEvent() override;

  // The end of a march: death when the power is gone, else back to the pool.
  void ClearHero();
  engine::Routine OnHeroAttack();
  float GetHeight() const { return kHeight; }

  int HeroId() const { return m_HeroPropertydata.HeroId; }
  bool IsReleased() const { return released_; }
  bool HasGarrisoned() const { return garrisoned_; }

 protected:
  void OnFirstFrame() override;
  void OnStep() override;

 private:
  void TakeHealthBar();
  void ReleaseHealthBar();
  void Release();
  static bool IsFemale(int heroId);

  BattleObjectPool* pool_ = nullptr;
  std::string poolKey_;
  bool released_ = false;
  bool garrisoned_ = false;
  bool falling_ = false;
};

}  // namespace siege::battle
