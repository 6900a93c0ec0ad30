#pragma once

#include <optional>

#include "battle_heroes/skills/HeroSkillBase.h"
#include "battle_heroes/skills/SkillBarCast.h"
#include "progression/HeroData.h"
#include "progression/SkillData.h"
#include "progression/SkillPropertyData.h"

namespace siege::battle_heroes {

class BaseSkillExecute;

// The player's button of one hero's skill. The bar sets ID, heroId and the
// executor before the button starts; the button reads its records then.
class HeroSkillCastItem : public HeroSkillBase {
 public:
  progression::SkillData m_SkillData;
  progression::SkillPropertyData data;
  BaseSkillExecute* skillExecute = nullptr;
  progression::HeroData heroData;
  // lockObj shown (the hero is out of the battle; the button is not interactable).
  bool lockActive = false;
  // The icon sprite of both images.
  std::string icon;

  void Start() override;
  void SetlightEffectActive(bool value) override;
  void SetLockActive(bool value);
  void OnShowHeroDeadedTips();
  CastKind Kind() const;

  // A cast as the drag would end it, for a script or the simulator: the same
  // refusals and the same executor path. An area cast puts the detector on
  // the point and waits for the map to fill it before the executor runs.
  bool CastAt(const SkillAim& aim);

 protected:
  void Execute() override;
  void AutoExecute() override;
  void DragChooseUnitExecute(battle::BuildBaseMgr* build) override;
  void OnConfirmExecuteSkill(int id, battle::BuildBelong side) override;
  float GetCd() const override { return data.Cd; }
  void ExecuteShowSkillTips(bool show) override;
  void HeroBattleAction(int id) override;
  void HeroReviveAction(int id, float cd) override;

  // Records and icon from the bar and the tables.
  void ReadRecords();

 private:
  engine::Routine AreaCast(engine::Vec3 point);
  engine::Routine areaCast_;
};

}  // namespace siege::battle_heroes
