#pragma once

namespace siege::economy {

// Kind of one reward; there is no 0.
enum class BonusType { Gold = 1, Diamond = 2, HeroFragment = 3, DanScore = 4, PassCardScore = 5 };

inline bool IsBonusType(int value) { return value >= 1 && value <= 5; }

}  // namespace siege::economy
