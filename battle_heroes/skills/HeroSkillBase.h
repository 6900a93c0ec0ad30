#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/buildings/IHeroCastItem.h"
#include "battle/data/BattleTypes.h"
#include "battle_heroes/skills/AimHit.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/PointerEventData.h"
#include "engine/RectF.h"
#include "engine/Routine.h"

namespace siege::battle {
class BuildBaseMgr;
}

namespace siege::battle_heroes {

// A button of the battle's hero bar: a skill button, the advertisement skill
// or a hero card. It takes the press (long press: tooltip), the tap (auto
// skills), the drag over the map (area and building skills, hero cards, with
// the slow motion and the drag arrow), and runs the cooldown.
class HeroSkillBase : public engine::Component, public engine::IPointerHandler, public battle::IHeroCastItem {
 public:
  int heroId = 0;
  int ID = 0;
  // The clock label (whole seconds of cooldown left); empty when ready.
  std::string clockText;
  bool hasClockText = true;
  // Fill of the disabled icon drawn over the normal one: the part of the
  // cooldown still to run.
  float disabledFill = 0;
  bool IsNeedTip = false;
  float durationThreshold = 0.7f;  // real seconds
  bool longPressTriggered = false;
  bool isDeaded = false;
  int 使用次数 = 0;
  float waitTime = 5;  // seconds after a cooldown before the ready glow
  bool hasLightEffect = true;
  bool lightEffectActive = false;
  bool isAutoExecute = true;
  bool isRangeSkill = false;
  float reduceCDRatio = 1;
  // The button's own rectangle, for the tooltip.
  engine::RectF rect;
  // What a click passes to CastSkill.
  bool clickNeedsCd = true;
  // The map under a touch point; the bar sets it (tests hand in their own).
  std::function<AimHit(engine::Vec2 screen)> aimPicker;

  bool IsCd() const { return isCd_; }
  void SetIsCd(bool value);
  // Restarts the cooldown (at most one runs).
  void StartCalculateCD() override;
  // The tap.
  void CastSkill(bool isNeedCd);
  void OnHeroBattle(int id);
  void OnHeroRevive(int id, float cd);
  virtual void SetlightEffectActive(bool value);
  // Whether this button refuses a drag or a cast now.
  bool RefusesDrag() const { return isAutoExecute || isCd_ || isDeaded; }

  // The drag in map terms: begin, every step, release.
  void DragBegin(const AimHit& hit);
  void DragStep(const AimHit& hit);
  void DragEnd(const AimHit& hit);

  // IPointerHandler.
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;
  bool WantsDrag() const override { return true; }
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  void OnDestroy() override;

 protected:
  virtual void Execute() = 0;
  virtual void AutoExecute() = 0;
  virtual void DragChooseUnitExecute(battle::BuildBaseMgr* build) = 0;
  virtual void OnConfirmExecuteSkill(int id, battle::BuildBelong side) = 0;
  virtual float GetCd() const = 0;
  virtual void ExecuteShowSkillTips(bool show) = 0;
  virtual void HeroBattleAction(int id) = 0;
  virtual void HeroReviveAction(int id, float cd) = 0;
  // What a click does (the advertisement button buys or uses a charge).
  virtual void OnClicked() { CastSkill(clickNeedsCd); }

  // The start step's base part: the cooldown factor of the buff.
  void StartBase();
  // Listeners removed when the button goes.
  void Listen(engine::Subscription sub) { subs_.push_back(std::move(sub)); }

 private:
  engine::Routine CalculateCD();
  engine::Routine LongPress();
  engine::Routine ShowGlowLater();
  AimHit Pick(engine::Vec2 screen) const;

  bool isCd_ = false;
  engine::Routine cd_, longPress_, glow_;
  std::vector<engine::Subscription> subs_;
};

}  // namespace siege::battle_heroes
