#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::shell {

// Shows its children one by one in child order, `interval` seconds apart,
// optionally each with a pop-in (AnimateOnEnable).
class DelayEnableChild : public engine::Component {
 public:
  enum class ShowAnimation { None = 0, Scale = 1 };

  float interval = 0.1f;
  ShowAnimation showAnimation = ShowAnimation::None;

  void Awake() override;
  void Start() override;

 private:
  void HideChildren();
  engine::Routine Reveal();
};

}  // namespace siege::shell
