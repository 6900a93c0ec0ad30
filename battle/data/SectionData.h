#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/EnemyAIData.h"
#include "battle/data/EnemyHeroData.h"
#include "core/TableRow.h"
#include "economy/ArenaRewardItem.h"

namespace siege::battle {

class PVPEnemyData;
struct PVPHeroPool;

// One level of any type (main, branch, arena), built from one table row.
class SectionData {
 public:
  // Logged (with the level id) when a "boss" piece has fewer than three parts.
  static constexpr const char* kEnemyHeroError = "关卡表敌人英雄配置错误:";

  SectionData(const core::TableRow& row, battle::SectionType type);

  // Appends an Enemy hero from (hero id, grade, level); further texts are ignored.
  void SetEnemyHero(const std::vector<std::string_view>& parts);
  // Refills an arena record for the coming battle: the first opponent is
  // Enemy, later ones YellowEnemy.
  void SetPVPData(const std::vector<const PVPEnemyData*>& opponents, const PVPHeroPool& pool);
  // The side's entry, or the all-zero entry when there is none.
  const EnemyAIData& GetEnemyAIData(BuildBelong side) const;
  // The same entry in place (nullptr for a side the level lacks), for readers
  // asking every frame.
  const EnemyAIData* FindEnemyAIData(BuildBelong side) const;
  // The number before the first "|" of para (seconds to hold for
  // OccupySpecific), or nothing when it is not a number.
  std::optional<float> GetParaNumber() const;
  // The goal of an OwnLevelBuild level, para "N|L": N buildings of level L
  // or higher. Nothing when para is not two whole numbers.
  struct LevelBuildGoal {
    int count = 0;
    int level = 0;
  };
  std::optional<LevelBuildGoal> GetOwnLevelBuildGoal() const;

  battle::SectionType SectionType = battle::SectionType::Main;
  int levelid = 0;
  std::string prefab;
  SectionKind prefab_type = SectionKind::Normal;
  int chapterid = 0;
  std::string chaptername;
  std::string main_map;
  std::string battle_map;
  int time = 0;
  int fight_time = 0;
  float fight_mul = 1;
  MissionType mission_type = MissionType::None;
  std::string mission_des;
  std::string para;
  std::vector<economy::ArenaRewardItem> winreward;
  // Branch rows have no such column and keep it empty.
  std::vector<economy::ArenaRewardItem> losereward;
  std::string roadName;
  std::vector<EnemyHeroData> EnemyHeros;
  std::vector<EnemyAIData> enemyAIDatas;
};

}  // namespace siege::battle
