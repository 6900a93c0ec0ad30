#pragma once

namespace siege::battle {

// The battle tutorial as the rest of the battle sees it. One step runs at a
// time (-1 when none); the buildings' input asks it what the player may do,
// the marching units tell it the skill moment of the third fight, and the
// scene and the mission banner show its steps. The live tutorial sets
// Instance while it exists. The defaults are a tutorial that allows
// everything and shows nothing.
class IExpeditionGuide {
 public:
  static inline IExpeditionGuide* Instance = nullptr;

  virtual ~IExpeditionGuide() = default;

  // Shows the hint of step and makes it current; a step below the current one is ignored.
  virtual void OnShowCurrent(int step) = 0;
  // Completes step (a step below the current one, or not a step, is ignored).
  virtual void OnNextGuide(int) {}
  // Hides the current step's hint.
  virtual void OnHideNow() {}
  virtual int Index() const { return -1; }
  virtual bool GetGuideActive(int) const { return false; }

  // What the player may do now: press and drag buildings, upgrade.
  virtual bool CanOperate() const { return true; }
  virtual bool CanUpGrade() const { return true; }
  // After a dispatch of the player: hides the hint of a step that asked for one.
  virtual void CheckNeedHide() {}
  // Whether the building numbered no carries the tutorial's capture marker:
  // the one target a dispatch may have at the hero step of the third fight.
  virtual bool IsMarkedTarget(int) const { return true; }

  // The third fight's skill moment: pending while the fight and its flag
  // hold and the tutorial's soldier walk is over; a marching unit that
  // reaches it tells the tutorial (hint 14 and the skill bar show).
  virtual bool IsSoldierPathOver() const { return false; }
  virtual bool IsSkillMomentPending() const { return false; }
  virtual void OnSkillMoment() {}
};

}  // namespace siege::battle
