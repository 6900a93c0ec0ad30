#pragma once

#include "economy/BonusItemBase.h"

namespace siege::economy {

// One row of the sign-in table "签到表.csv".
struct SignInBonusItem : BonusItemBase {
  int signIn = 0;  // 1 first week, 2 later weeks, -1 new-year sign-in
  int day = 0;     // 1..7

  SignInBonusItem() = default;
  explicit SignInBonusItem(const core::TableRow& row)
      : BonusItemBase(row), signIn(row.Int("signin")), day(row.Int("day")) {}
};

}  // namespace siege::economy
