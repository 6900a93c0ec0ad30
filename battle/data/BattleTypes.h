#pragma once

#include "progression/BuildKind.h"

namespace siege::battle {

// Level type. PVPVP is the three-sided arena no screen starts.
enum class SectionType { Main = 0, Branch = 1, PVP = 2, PVPVP = 3 };

// Level kind (column "prefab_type"): a Reward level offers a triple claim.
enum class SectionKind { Normal = 1, Reward = 2 };

enum class MissionType { None = 0, OccupyAll = 1, OccupySpecific = 2, Clock = 3, OwnLevelBuild = 4 };

// Side of a building, unit, hero or AI entry; YellowEnemy is the second computer side.
enum class BuildBelong { None = -1, Player = 0, Enemy = 1, Neutrality = 2, YellowEnemy = 3 };

// Kind of a building on the map; shared with the military lookups.
using BuildKind = progression::BuildKind;

// Order carried by a dispatch and its units.
enum class OperationType { Move = 0, Occupy = 1, Attack = 2 };

// Where a building stands relative to its lane neighbours.
enum class BuildNear { 对方 = 0, 中立 = 1, 我方 = 2 };

// Animation state of a unit or hero model.
enum class AIState { Idle = 0, Run = 1, Attack = 2, Skill = 3, Win = 4, Die = 5 };

// Placing at the end of an arena battle.
enum class ArenaRanking { 第一 = 0, 第二 = 1, 第三 = 2 };

// The names are the physics layer names, looked up by name.
enum class ExpeditionLayer {
  PlayerHeroDefenseRange = 0,
  EnemyHeroDefenseRange = 1,
  YellowEnemyHeroDefenseRange = 2,
  PlayerSoldier = 3,
  EnemySoldier = 4,
  YellowEnemySoldier = 5
};

const char* ToString(SectionType type);
const char* ToString(BuildBelong side);
const char* ToString(ExpeditionLayer layer);

}  // namespace siege::battle
