#pragma once

#include "economy/BonusResultInterceptor.h"

namespace siege::economy {

// Answers nothing and alters nothing; kept for the soldier-card mode.
class GameSoldierCardBonusInterceptor : public BonusResultInterceptor {
 public:
  std::optional<BonusResult> GetBonusItem(int, int) override { return std::nullopt; }
  bool AlterContent(const BonusConfigItem&, BonusConfigItem&) override { return false; }
};

}  // namespace siege::economy
