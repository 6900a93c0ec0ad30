#pragma once

namespace siege::progression {

// Extras a side's heroes give every building of that side for the whole battle.
struct HeroPropertyData {
  float Value1 = 0;  // extra starting strength, in soldiers: sum of para2 / 600
  float Value2 = 0;  // extra unit speed factor: sum of para3 / 600
  float Attack = 0;  // extra attack: sum of para1 x 4

  HeroPropertyData() = default;
  // Value1 is taken as a float: an int would drop the fraction that is the whole point.
  HeroPropertyData(float value1, float value2, float attack)
      : Value1(value1), Value2(value2), Attack(attack) {}
};

}  // namespace siege::progression
