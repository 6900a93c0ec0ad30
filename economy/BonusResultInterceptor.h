#pragma once

#include <optional>

#include "economy/BonusConfigItem.h"
#include "economy/BonusResult.h"

namespace siege::economy {

// A hook into the weighted draw: may answer a draw itself or alter the rows
// it draws from.
class BonusResultInterceptor {
 public:
  virtual ~BonusResultInterceptor() = default;
  virtual std::optional<BonusResult> GetBonusItem(int id, int position) = 0;
  virtual bool AlterContent(const BonusConfigItem& item, BonusConfigItem& altered) = 0;
};

}  // namespace siege::economy
