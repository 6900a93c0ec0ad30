#pragma once

#include "battle/units/SoldierPathFinding.h"

namespace siege::battle::testing {

// The model's place worked out from scratch: the unit's position, the model's
// local x along its right (up crossed with its facing), local y up, local z
// along its facing. What every unit's kept place must equal bit for bit.
inline engine::Vec3 FreshPlace(const SoldierPathFinding& u) {
  const engine::Vec3 f = u.Forward(), local = u.ModelLocalPosition();
  const engine::Vec3 right{f.z, 0, -f.x};
  return u.Position() + right * local.x + engine::Vec3{0, local.y, 0} + f * local.z;
}

}  // namespace siege::battle::testing
