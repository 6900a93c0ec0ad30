#pragma once

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::battle {

class BuildBaseMgr;
class BuildModeMgr;

// The skill receiver of one building: skills start their effect routines
// here and the building reads the states. Routines of one kind may overlap;
// each keeps its own end, so a state stays on until the last routine holding
// it ends. A change of owner ends the shield, curse, freeze, burning and
// empty fort at once: they were cast on the old owner.
class SkillResultMgr : public engine::Component {
 public:
  static constexpr double kStrikeGap = 0.05;
  static constexpr double kBurnTick = 0.5;

  // The shield of 怜香惜玉 is up.
  bool isInvincible = false;
  // Growth is allowed (not while burning).
  bool isCanRecover = true;
  // Empty fort: hostile arrivals and skill damage do nothing.
  bool isEmptyCityState = false;
  // Factor on the growth interval (a curse slows growth).
  float curseRatio = 1;
  BuildBaseMgr* buildMgr = nullptr;
  int No = -1;
  // What the shield can still absorb.
  float invincibleShield = 0;
  // A frozen building cannot dispatch.
  bool isFrozen = false;

  void Awake() override;

  bool IsInvincible() const { return isInvincible; }
  bool IsCanRecover() const { return isCanRecover; }
  float GetCurseRatio() const { return curseRatio; }
  bool IsFrozen() const { return isFrozen; }
  bool IsEmptyCityState() const { return isEmptyCityState; }
  // The building's power of one soldier for its owner and kind.
  void GetValue(float& power) const { power = SoldierPower(); }

  // Lowers hurt by what the shield absorbs (both damage entries ask first).
  void SetInvincibleValue(float& hurt);

  // Effects; each starts a routine on this building unless said otherwise.
  void RaidSkill(int num, BuildBelong bl);
  void FireSkill(int hurt, BuildBelong bl);
  void ThunderResult(float hurt);
  void 怜香惜玉(int num, float time, BuildBelong bl);
  void 兴国安邦(int num);
  void 无双一击(int num, BuildBelong bl);
  void 美丽冻人(float time, float power);
  void 青龙偃月(int num, BuildBelong bl);
  void 悲歌(int num, float ratio, float time, BuildBelong bl);
  void 救死扶伤(int num);
  void 火攻(float time, int num, BuildBelong bl);
  // One hit at once, no routine.
  void 残暴(float power);
  // Drains ratio % of the building's power (garrison and heroes) at once;
  // power is what the building really lost.
  void 残暴充能(int ratio, float& power);
  void 空城计(float time);
  void UltimateSkill(int num);

  // The building changed side.
  void OnOwnerChanged();

 private:
  // A state several routines may hold at once. Clearing it (a change of
  // owner) moves the epoch on, so the routines of before no longer count.
  struct HeldState {
    int holders = 0;
    unsigned epoch = 0;
  };
  using EndFn = void (SkillResultMgr::*)();

  BuildModeMgr* Mode() const;
  float SoldierPower() const;
  void PlaySound(const char* name) const;
  static unsigned Take(HeldState& state);
  // True when this release was the last holder of that epoch.
  static bool Release(HeldState& state, unsigned epoch);
  static void Clear(HeldState& state);

  void EndShield();
  void EndCurse();
  void EndFreeze();
  void EndBurn();
  void EndEmptyFort();
  void EndRaidEffect();
  void EndFireEffect();
  void EndAddSoldierEffect();
  void EndBigSwordEffect();

  // Holds state for seconds, then lets go of it.
  engine::Routine HoldFor(HeldState* state, unsigned epoch, double seconds, EndFn end);
  // num hits 0.05 s apart through the arrival entry with side bl; once one
  // of them takes the building the rest deliver nothing.
  engine::Routine HostileStrikes(int num, BuildBelong bl);
  // num reinforcements 0.05 s apart, each for the owner at that moment.
  engine::Routine Reinforcements(int num);
  // num hits 0.05 s apart of amount through the skill entry (no defeat).
  engine::Routine SkillStrikes(int num, float amount);
  engine::Routine Raid(int num, BuildBelong bl, unsigned epoch);
  engine::Routine Fire(int hurt, unsigned epoch);
  engine::Routine Thunder(float hurt);
  engine::Routine Blessing(int num);
  engine::Routine Aid(int num, unsigned epoch);
  engine::Routine Burn(float time, int num, unsigned epoch);
  engine::Routine Ultimate(int num, unsigned epoch);

  HeldState shield_, curse_, freeze_, burn_, emptyFort_;
  HeldState raidEffect_, fireEffect_, addSoldierEffect_, bigSwordEffect_;
};

}  // namespace siege::battle
