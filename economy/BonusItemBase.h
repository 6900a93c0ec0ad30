#pragma once

#include <string>

#include "core/TableRow.h"
#include "economy/BonusType.h"

namespace siege::economy {

// What every reward row has: its type ("type") and its content ("prop"). A
// type outside 1..5 is kept as read and yields a reward with no amount.
struct BonusItemBase {
  BonusType Type = BonusType::Gold;
  std::string Content;

  BonusItemBase() = default;
  BonusItemBase(BonusType type, std::string content) : Type(type), Content(std::move(content)) {}
  explicit BonusItemBase(const core::TableRow& row)
      : Type(static_cast<BonusType>(row.Int("type"))), Content(row.Text("prop")) {}
};

}  // namespace siege::economy
