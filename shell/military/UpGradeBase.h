#pragma once

#include <string>

#include "economy/MoneyMethods.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "progression/MilitaryCardModel.h"
#include "progression/MilitaryProgress.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

class StarDisplay;

// One military card: the kind's name, level, power, recommended level and
// awakened skill, with its gold level-up, the breakthrough every fifth level
// (free after its wait, or at once after a rewarded ad) and the diamond
// awakening. SoldierUpGrade and BuildUpGrade set the card and the reasons.
class UpGradeBase : public engine::Component {
 public:
  static constexpr float kWidth = 1020, kHeight = 470;

  progression::MilitaryKind kind = progression::MilitaryKind::LowSoldier;
  engine::Handle<engine::Text> _name, level, power, 未解锁文本, breakThroughTime, unlockName, 描述文本,
      建议等级, 战力增加, 属性名字, upgradeCostText, awakeCostText;
  engine::ObjectRef upgradeCost, awakeCost, 未解锁;
  engine::Handle<engine::Button> normalUpGradeBtn, adUpGradeBtn, freeUpGradeBtn, awakenBtn;
  engine::Handle<engine::Image> icon, 升级特效;
  engine::Handle<StarDisplay> starDisplay;
  bool isUnlock = false;

  // The card of kind at topLeft under parent (a SoldierUpGrade or a BuildUpGrade).
  static UpGradeBase* Build(engine::GameObject* parent, progression::MilitaryKind kind, engine::Vec2 topLeft);

  progression::MilitaryKind Kind() const { return kind; }
  virtual void InitInfo();
  void OnNormalUpGrade();
  void OnFreeUpGrade();
  void OnAdUpGrade();
  void OnAwaken();
  void PlayVfx();
  const progression::MilitaryCardModel& Model() const { return model_; }

  void OnEnable() override;

 protected:
  // The ad card of the breakthrough and the reasons of the two payments.
  virtual const char* 突破广告() const = 0;
  virtual economy::MoneyMethods 升级() const = 0;
  virtual economy::MoneyMethods 觉醒() const = 0;
  // The tutorial step a press of the level-up button completes: the first,
  // the second, and every later press.
  virtual int GuideStepOfPress(int press) const = 0;

 private:
  // isStar: an awakening (else a level step), for the analytics.
  void After(const progression::MilitaryStep& step, bool showPopup, const char* sound, bool isStar = false);
  engine::Routine ClickText();

  progression::MilitaryCardModel model_;
  engine::Routine cdClock_;
  bool buying_ = false;
  int presses_ = 0;
};

class SoldierUpGrade : public UpGradeBase {
 protected:
  const char* 突破广告() const override;
  economy::MoneyMethods 升级() const override { return economy::MoneyMethods::士兵升级; }
  economy::MoneyMethods 觉醒() const override { return economy::MoneyMethods::士兵觉醒; }
  int GuideStepOfPress(int press) const override;
};

class BuildUpGrade : public UpGradeBase {
 public:
  void InitInfo() override;

 protected:
  const char* 突破广告() const override;
  economy::MoneyMethods 升级() const override { return economy::MoneyMethods::建筑升级; }
  economy::MoneyMethods 觉醒() const override { return economy::MoneyMethods::建筑觉醒; }
  int GuideStepOfPress(int press) const override;
};

// The one-time note on a card whose kind was just unlocked; its button
// acknowledges it for good.
class UnLockTips : public engine::Component {
 public:
  progression::MilitaryKind kind = progression::MilitaryKind::LowSoldier;
  engine::ObjectRef 解锁;
  void OnClick();
  void Refresh();
  void Start() override { Refresh(); }
};

}  // namespace siege::shell
