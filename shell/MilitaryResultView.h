#pragma once

#include "engine/Component.h"
#include "progression/HeroLevel.h"
#include "progression/MilitaryKind.h"

namespace siege::shell {

// The view of the military result popup "觉醒突破结果弹窗": whoever lays the
// popup out puts a subclass in it.
class MilitaryResultView : public engine::Component {
 public:
  virtual void SetSoldier(progression::MilitaryKind kind, progression::HeroLevel newLevel,
                          progression::HeroLevel oldLevel) = 0;
  virtual void SetBuilding(progression::MilitaryKind kind, progression::HeroLevel newLevel,
                           progression::HeroLevel oldLevel) = 0;
};

}  // namespace siege::shell
