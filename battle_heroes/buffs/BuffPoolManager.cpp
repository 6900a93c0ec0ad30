/*
 * Draws the three-buff offers from weighted pools, and the other buffs of a given quality. An
 * offer is one special buff put at a random place among two from another pool, whose types differ
 * from its own. The results point into the buff table, and a place is null when its pool had
 * nothing left to draw, so callers must check.
 */
#include "battle_heroes/buffs/BuffPoolManager.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "battle/data/ExpeditionBuffConfig.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace siege::battle_heroes {

namespace {

using battle::ExpeditionBuffConfig;

// The buff of a pool entry; an id the buff table lacks is reported once a run.
const ExpeditionBuffData* BuffOf(const BuffPoolValue& entry) {
  const ExpeditionBuffData* buff = ExpeditionBuffConfig::GetBuffById(entry.id);
  if (buff == nullptr) {
    static std::set<int> reported;
    // insert reports true only for an id not seen before, so later draws from the same pool stay
    // quiet.
    if (reported.insert(entry.id).second)
      engine::Log::Error("buff池表的buff不存在：" + std::to_string(entry.id));
  }
  return buff;
}

// The pool-2 or pool-3 buff goes to place 0, 1 or 2 with equal chance.
std::vector<const ExpeditionBuffData*> InsertAtRandom(std::vector<const ExpeditionBuffData*> two,
                                                      const ExpeditionBuffData* one, engine::Random& random) {
  // The upper bound is excluded: with two buffs this draws 0, 1 or 2, and 2 inserts at the end.
  const int at = random.Range(0, static_cast<int32_t>(two.size()) + 1);
  two.insert(two.begin() + at, one);
  return two;
}

// For a failed draw the result is 空, which GetNoRepetitionBuff takes as no type to leave out.
BuffType TypeOf(const ExpeditionBuffData* buff) { return buff ? buff->type : BuffType::空; }

// One buff of any type from onePool at a random place among two of other
// types from twoPool.
std::vector<const ExpeditionBuffData*> OneAmongTwo(int onePool, int twoPool, engine::Random& random) {
  // Drawn first because its type limits the other two. Index 0 exists even when the pool is
  // missing, as the result has one place per requested draw.
  const ExpeditionBuffData* one = BuffPoolManager::GetNoRepetitionBuff(
      ExpeditionBuffConfig::GetBuffPoolById(onePool), 1, BuffType::空, random)[0];
  auto two = BuffPoolManager::GetNoRepetitionBuff(ExpeditionBuffConfig::GetBuffPoolById(twoPool), 2,
                                                  TypeOf(one), random);
  return InsertAtRandom(std::move(two), one, random);
}

}  // namespace

const ExpeditionBuffData* BuffPoolManager::OnGetRandomBuff(const std::vector<BuffPoolValue>& pool,
                                                           engine::Random& random) {
  // Summed in 64 bits, so large weights don't overflow. This loop and the one below must skip the
  // same entries, or the drawn number could lie beyond the last running sum.
  int64_t total = 0;
  for (const BuffPoolValue& entry : pool)
    if (entry.weight > 0 && BuffOf(entry)) total += entry.weight;
  // Also keeps the modulo below from dividing by zero.
  if (total <= 0) return nullptr;
  // a in [1, total]: the first entry whose running sum reaches a is drawn, so
  // a weight-0 entry never is.
  const int64_t a = static_cast<int64_t>(random.NextU64() % static_cast<uint64_t>(total)) + 1;
  // With weights 5, 0 and 3 the total is 8: 1 to 5 draw the first entry, 6 to 8 the third.
  int64_t running = 0;
  for (const BuffPoolValue& entry : pool) {
    if (entry.weight <= 0) continue;
    const ExpeditionBuffData* buff = BuffOf(entry);
    if (buff == nullptr) continue;
    running += entry.weight;
    if (running >= a) return buff;
  }
  return nullptr;
}

// Returns exactly num places, filled up with null: one fitting entry and num = 2 give that buff
// and a null. Only ty is left out, so two drawn buffs may share a type, but not an id.
std::vector<const ExpeditionBuffData*> BuffPoolManager::GetNoRepetitionBuff(const BuffPoolData* pool, int num,
                                                                            BuffType ty,
                                                                            engine::Random& random) {
  std::vector<BuffPoolValue> candidates;
  if (pool != nullptr)
    for (const BuffPoolValue& entry : pool->权重数值) {
      const ExpeditionBuffData* buff = BuffOf(entry);
      if (buff && (ty == BuffType::空 || buff->type != ty)) candidates.push_back(entry);
    }
  std::vector<const ExpeditionBuffData*> result;
  for (int i = 0; i < num; ++i) {
    const ExpeditionBuffData* drawn = OnGetRandomBuff(candidates, random);
    result.push_back(drawn);
    // Every entry with the drawn id goes, so a buff listed twice in the pool can't come up again.
    if (drawn)
      std::erase_if(candidates, [drawn](const BuffPoolValue& e) { return e.id == drawn->skill_uid; });
  }
  return result;
}

std::vector<const ExpeditionBuffData*> BuffPoolManager::GetFirstBuff(engine::Random& random) {
  return OneAmongTwo(kSecondPool, kFirstPool, random);
}

std::vector<const ExpeditionBuffData*> BuffPoolManager::GetSecondBuff(const ExpeditionBuffData& data,
                                                                      engine::Random& random) {
  // data's type is left out here because its strongest buff, inserted next, already stands for it.
  auto two = GetNoRepetitionBuff(ExpeditionBuffConfig::GetBuffPoolById(kSecondPool), 2, data.type, random);
  return InsertAtRandom(std::move(two), ExpeditionBuffConfig::GetMaxBuffByType(data.type), random);
}

std::vector<const ExpeditionBuffData*> BuffPoolManager::GetSecondRandomBuff(engine::Random& random) {
  return OneAmongTwo(kRerollPool, kSecondPool, random);
}

std::vector<const ExpeditionBuffData*> BuffPoolManager::GetFakeBuffs(const ExpeditionBuffData& data,
                                                                     engine::Random& random) {
  // The random key is drawn once per buff and stored; drawn inside the comparison it would give
  // the sort contradictory answers.
  std::vector<std::pair<bool, const ExpeditionBuffData*>> keyed;
  // The draw is -12 to 11, so a uid of 5 gets false for 6 to 11 and moves to the front, while a
  // uid of 11 or more is always true.
  for (const ExpeditionBuffData* b : ExpeditionBuffConfig::GetBuffsByRare(data.quality))
    if (b->skill_uid != data.skill_uid) keyed.emplace_back(b->skill_uid >= random.Range(-12, 12), b);
  // Stable, so buffs with equal keys keep the table's order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return !a.first && b.first; });
  std::vector<const ExpeditionBuffData*> out;
  for (const auto& [key, b] : keyed) out.push_back(b);
  return out;
}

}  // namespace siege::battle_heroes
