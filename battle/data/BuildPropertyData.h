#pragma once

namespace siege::battle {

// The building bonus fraction of a building's side and kind: growth for
// barracks, attack for towers.
struct BuildPropertyData {
  BuildPropertyData() = default;
  explicit BuildPropertyData(float value1) : Value1(value1) {}
  float Value1 = 0;
};

}  // namespace siege::battle
