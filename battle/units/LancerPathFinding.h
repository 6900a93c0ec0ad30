#pragma once

#include "battle/units/BaseSoldierPathFinding.h"

namespace siege::battle {

// Infantry, sent by low barracks and towers.
class LancerPathFinding : public BaseSoldierPathFinding {
 public:
  void InitModel() override {
    m_Model = "lv1";
    baseModelScale_ = modelScale = 3;
  }
  float GetStartSpeed() const override { return 6; }
};

}  // namespace siege::battle
