#pragma once

#include "battle/units/BaseSoldierPathFinding.h"

namespace siege::battle {

// Cavalry, sent by every building that does not send infantry.
class CavalryPathFinding : public BaseSoldierPathFinding {
 public:
  void InitModel() override {
    m_Model = "lv2";
    baseModelScale_ = modelScale = 2.5f;
  }
  float GetStartSpeed() const override { return 8; }
};

}  // namespace siege::battle
