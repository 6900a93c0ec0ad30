#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"

namespace siege::battle {

// AI parameters of one computer side of a level.
struct EnemyAIData {
  EnemyAIData() = default;
  EnemyAIData(battle::BuildBelong side, std::vector<float> actionPro, float actionRate, int qorlLevel,
              int brastleLevel, int qorlBingyingLevel, int brastleBingyingLevel, int jiantaLevel,
              int killLevel, float killRate, int aiLevelType)
      : BuildBelong(side),
        AIaction_pro(std::move(actionPro)),
        AIaction_rate(actionRate),
        enemy_qorl_level(qorlLevel),
        enemy_brastle_level(brastleLevel),
        enemy_qorlbingying_level(qorlBingyingLevel),
        enemy_brastlebingying_level(brastleBingyingLevel),
        enemy_jianta_level(jiantaLevel),
        wujiang_kill_AIaction_level(killLevel),
        wujiang_kill_AIaction_rate(killRate),
        AILevelType(aiLevelType) {}

  // The all-zero entry (side Player, no weights) for a side a level lacks.
  battle::BuildBelong BuildBelong = battle::BuildBelong::Player;
  // Building-AI weights in [0, 1] (cells are percentages), not cumulative.
  std::vector<float> AIaction_pro;
  // Seconds between two actions of one AI building.
  float AIaction_rate = 0;
  int enemy_qorl_level = 0;
  int enemy_brastle_level = 0;
  int enemy_qorlbingying_level = 0;
  int enemy_brastlebingying_level = 0;
  int enemy_jianta_level = 0;
  // Skill-AI level of the side's heroes.
  int wujiang_kill_AIaction_level = 0;
  float wujiang_kill_AIaction_rate = 0;
  // Key of the AI table and attack-weight rows.
  int AILevelType = 0;
};

}  // namespace siege::battle
