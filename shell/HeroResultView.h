#pragma once

#include "engine/Component.h"
#include "progression/HeroLevel.h"

namespace siege::shell {

// The view of the hero result popup "武将觉醒突破结果弹窗": whoever lays the
// popup out puts a subclass in it.
class HeroResultView : public engine::Component {
 public:
  virtual void SetData(int heroId, progression::HeroLevel newLevel, progression::HeroLevel oldLevel) = 0;
};

}  // namespace siege::shell
