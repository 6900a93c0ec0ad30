/*
 * Maps level types, sides and physics layers to constant strings that callers need not free. The
 * switches have no default, so compilers that check enum switches can report an enumerator left
 * without a name; the "?" after them catches a number cast to the enum that matches none.
 */
#include "battle/data/BattleTypes.h"

namespace siege::battle {

const char* ToString(SectionType type) {
  switch (type) {
    case SectionType::Main:
      return "Main";
    case SectionType::Branch:
      return "Branch";
    case SectionType::PVP:
      return "PVP";
    case SectionType::PVPVP:
      return "PVPVP";
  }
  return "?";
}

const char* ToString(BuildBelong side) {
  switch (side) {
    case BuildBelong::None:
      return "None";
    case BuildBelong::Player:
      return "Player";
    case BuildBelong::Enemy:
      return "Enemy";
    case BuildBelong::Neutrality:
      return "Neutrality";
    case BuildBelong::YellowEnemy:
      return "YellowEnemy";
  }
  return "?";
}

// These strings must match the physics layer names letter for letter, since layers are looked up
// by name.
const char* ToString(ExpeditionLayer layer) {
  switch (layer) {
    case ExpeditionLayer::PlayerHeroDefenseRange:
      return "PlayerHeroDefenseRange";
    case ExpeditionLayer::EnemyHeroDefenseRange:
      return "EnemyHeroDefenseRange";
    case ExpeditionLayer::YellowEnemyHeroDefenseRange:
      return "YellowEnemyHeroDefenseRange";
    case ExpeditionLayer::PlayerSoldier:
      return "PlayerSoldier";
    case ExpeditionLayer::EnemySoldier:
      return "EnemySoldier";
    case ExpeditionLayer::YellowEnemySoldier:
      return "YellowEnemySoldier";
  }
  return "?";
}

}  // namespace siege::battle
