#pragma once

#include <string>
#include <vector>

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
// value): a row of "远征buff表.csv".
struct ExpeditionBuffData {
  int skill_uid = 0;
  BuffType type = BuffType::空;
  std::string name;
  std::string des;  // {0} receives des_imp
  int quality = 1;
  float value = 0;
  int startskill = 0;
  int is_appear = 0;
  std::string des_imp;

  // Decoys and the listings take only buffs with both flags set.
  bool IsListed() const { return startskill == 1 && is_appear == 1; }
};

// One entry of a buff pool: a buff id and its whole-number draw weight.
struct BuffPoolValue {
  BuffPoolValue(int id, int weight) : id(id), weight(weight) {}
  int id;
  int weight;
};

// A row of "远征buff池表.csv": the cell "id_weight|id_weight|…" and its entries.
struct BuffPoolData {
  int pool_id = 0;
  std::string skill_uid_weight;
  std::vector<BuffPoolValue> 权重数值;
};

}  // namespace siege::battle
