#pragma once

#include <string_view>

#include "legacy/combat/Unit.h"

namespace siege::legacy {

// The three sides of the army field; Human is the player's.
enum class CountryType { Human = 0, Deity = 1, Demon = 2 };

// Kinds A to D are the warrior, archer, cavalry and mage of the soldier values.
enum class SoldierType {
  SoldierTypeA = 0,
  SoldierTypeB = 1,
  SoldierTypeC = 2,
  SoldierTypeD = 3,
  Hero = 4,
  Boss = 5,
  SoldierTypeE = 6,
  SoldierTypeF = 7,
  SoldierTypeG = 8,
};

enum class Magic { BeatBack = 0, ExplosionFire = 1 };

// A soldier's full blood and its attack.
struct MilitaryStrength {
  Unit BloodDefault;
  Unit AttackDefault;
  friend bool operator==(const MilitaryStrength&, const MilitaryStrength&) = default;
};

inline bool IsSide(CountryType c) { return static_cast<int>(c) >= 0 && static_cast<int>(c) <= 2; }

inline std::string_view CountryName(CountryType c) {
  switch (c) {
    case CountryType::Human:
      return "Human";
    case CountryType::Deity:
      return "Deity";
    case CountryType::Demon:
      return "Demon";
  }
  return "None";
}

}  // namespace siege::legacy
