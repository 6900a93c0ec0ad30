#pragma once

namespace siege::battle {

// The soldier kind a building sends.
enum class SoldierTypeNew { Lancer = 0, Cavalry = 1, ShieldSoldier = 2 };

}  // namespace siege::battle
