#pragma once

#include <string>

namespace siege::battle {

// Kind of a battle buff; decides its effect.
enum class BuffType {
  空 = -1,
  士气高涨 = 1,  // marching speed of the player's units
  全副武装 = 2,  // attack of the player's units
  幸运礼物 = 3,
  天降陨石 = 4,
  兵强马壮 = 5,
  维京勇士 = 6,
  生产双倍 = 7,
  护盾 = 8,
  巩固防线 = 9,
  冷却缩减 = 10
};

// One battle buff as it travels on "OnBuffGet" (raised with this type by
// value). The buff tables fill it; the battle reads only what it needs.
struct ExpeditionBuffData {
  int skill_uid = 0;
  BuffType type = BuffType::空;
  std::string name;
  std::string des;
  int quality = 1;
  float value = 0;
  int startskill = 0;
  int is_appear = 0;
  std::string des_imp;
};

}  // namespace siege::battle
