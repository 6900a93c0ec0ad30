#pragma once

#include <array>
#include <optional>
#include <string>

namespace siege::legacy {

// The soldier types of the merge board, older than the army mode's list.
enum class OldHeroType {
  type_nongming = 0,
  type_zhanshi = 1,
  type_gongjianshou = 2,
  type_qibing = 3,
  type_fashi = 4,
  type_skeleton_soldier = 5,
  type_skeleton_archer = 6,
  type_skeleton_warlock = 7,
  type_bomb_soldier = 8,
  type_undead_archer = 9,
  type_halberd_soldier = 10,
  type_tiger_knight = 11,
  type_undead_warlock = 12,
  type_armor_soldier = 13,
  type_witch = 14,
};

constexpr int kOldHeroTypeCount = 15;

// What the cards show of one of the four soldier types with a picture (1 to 4).
struct SoldierTypeInfo {
  int picture;  // position in the cards' four pictures
  const char* cardName;
  const char* recruitName;
  const char* desc;
};

// Types 1 to 4; none for any other number (the card then changes nothing).
std::optional<SoldierTypeInfo> SoldierTypeInfoOf(int type);

}  // namespace siege::legacy
