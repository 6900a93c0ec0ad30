#pragma once

#include <vector>

#include "battle/data/ExpeditionBuffData.h"

namespace siege::engine {
class Random;
}

namespace siege::battle_heroes {

using battle::BuffPoolData;
using battle::BuffPoolValue;
using battle::BuffType;
using battle::ExpeditionBuffData;

// The weighted draws that make up the buff offers. Weights are whole numbers;
// an entry of weight 0 is switched off and never drawn, and an entry whose id
// has no buff row is left out (logged once per id). Offers hold nullptr where
// a pool ran out. Every draw takes the random numbers it is given.
class BuffPoolManager {
 public:
  static constexpr int kFirstPool = 1, kSecondPool = 2, kRerollPool = 3;
  static constexpr int kOfferSize = 3;

  // One draw: entry i with weight_i / (sum of weights); nullptr when no
  // entry can be drawn.
  static const ExpeditionBuffData* OnGetRandomBuff(const std::vector<BuffPoolValue>& pool,
                                                   engine::Random& random);
  // num draws from the pool's entries not of type ty (空: any type); a drawn
  // id leaves the candidates, other ids of its type stay.
  static std::vector<const ExpeditionBuffData*> GetNoRepetitionBuff(const BuffPoolData* pool, int num,
                                                                    BuffType ty, engine::Random& random);
  // One from pool 2 at a random place among two from pool 1 of other types.
  static std::vector<const ExpeditionBuffData*> GetFirstBuff(engine::Random& random);
  // The strongest level of data's type at a random place among two from
  // pool 2 of other types.
  static std::vector<const ExpeditionBuffData*> GetSecondBuff(const ExpeditionBuffData& data,
                                                              engine::Random& random);
  // One from pool 3 at a random place among two from pool 2 of other types.
  static std::vector<const ExpeditionBuffData*> GetSecondRandomBuff(engine::Random& random);
  // Listed buffs of data's quality or lower, data itself left out, for the
  // reel of data to spin through.
  static std::vector<const ExpeditionBuffData*> GetFakeBuffs(const ExpeditionBuffData& data,
                                                             engine::Random& random);
};

}  // namespace siege::battle_heroes
