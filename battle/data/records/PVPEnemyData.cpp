/*
 * Builds random arena opponents from a row of templates. The constructor turns each slot's rarity
 * weights into running sums, and GetPVPHeros later rolls against those sums slot by slot, passing
 * along the heroes already picked so that none repeats. Hero ids come from a pool of callbacks, so
 * the drawing code does not depend on the hero table itself.
 */
#include "battle/data/records/PVPEnemyData.h"

#include <algorithm>

#include "battle/data/records/CellReaders.h"
#include "core/NumberParse.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "progression/HeroConfig.h"

namespace siege::battle {

namespace {

// Turns "1,20|2,30|3,50" into 20, 50, 100. The first number of a pair must be whole but is then
// ignored: the rarity comes from the pair's position, so pairs must stand in rarity order from 1.
std::vector<int> ReadGeneral(const core::TableRow& row, const std::string& key) {
  const std::string& cell = row.Text(key);
  std::vector<int> sums;
  int total = 0;
  for (const std::string& item : core::SplitText(cell, '|')) {
    std::vector<std::string> pair = core::SplitText(item, ',');
    auto weight = pair.size() == 2 ? core::NumberParse::Int32(pair[1]) : std::nullopt;
    if (!weight || !core::NumberParse::Int32(pair[0]))
      row.Fail(key, "expected \"x,weight|…\", got \"" + cell + "\"");
    total += *weight;
    sums.push_back(total);
  }
  return sums;
}

}  // namespace

PVPHeroPool PVPHeroPool::FromHeroTable() {
  auto ids = [](const std::vector<progression::HeroData>& heroes) {
    std::vector<int> out;
    for (const progression::HeroData& h : heroes) {
      if (h.IsEnable) out.push_back(h.HeroId);
    }
    return out;
  };
  // Both callbacks copy the local ids helper, as they outlive this call. They query the hero table
  // each time they run, not when the pool is made.
  return PVPHeroPool{[ids](int rare) { return ids(progression::HeroConfig::GetHeroDatasByRare(rare)); },
                     [ids] { return ids(progression::HeroConfig::GetAllEnableHeros()); }};
}

PVPEnemyData::PVPEnemyData(const core::TableRow& row)
    : rank(ReadRankDan(row, "rank")), Grade(row.Int("grade")) {
  for (int slot = 0; slot < 4; ++slot) general[slot] = ReadGeneral(row, "general" + std::to_string(slot + 1));
  general_star_range = row.Int("general_star_range");
  general_level_range = ReadRange(row, "general_level_range");
  enemy_level_range = ReadRange(row, "enemy_level_range");
  build_level_range = ReadRange(row, "build_level_range");
  AItype = row.Int("AItype");
  AIaction_pro = ReadPercents(row, "AIaction_pro");
  AIaction_rate = row.Float("AIaction_rate");
  wujiang_kill_AIaction_level = row.Int("wujiang_kill_AIaction_level");
  wujiang_kill_AIaction_rate = row.Float("wujiang_kill_AIaction_rate");
  winreward = ReadRewards(row, "winreward");
  losereward = ReadRewards(row, "losereward");
}

std::vector<EnemyHeroData> PVPEnemyData::GetPVPHeros(BuildBelong side, const PVPHeroPool& pool) const {
  std::vector<EnemyHeroData> heroes;
  for (const auto& [slot, sums] : general) {
    // The map yields slots in rising order, and each draw sees the heroes of the slots before it.
    int id = GetRandomHero(heroes, sums, pool);
    if (id == 0) continue;
    heroes.emplace_back(id, general_star_range, GetRandomValue(general_level_range), side);
  }
  return heroes;
}

int PVPEnemyData::GetRandomHero(const std::vector<EnemyHeroData>& chosen, const std::vector<int>& cumulative,
                                const PVPHeroPool& pool) {
  int roll = ConfigRandom().Range(0, 101);  // 0..100, both included
  // With sums 20, 50, 100, a roll of 19 stops at index 0 and a roll of 20 at index 1, which is
  // rarity 2. A roll of 100 passes every sum and leaves the slot empty.
  auto at = std::find_if(cumulative.begin(), cumulative.end(), [roll](int sum) { return sum > roll; });
  if (at == cumulative.end()) return 0;
  int rare = static_cast<int>(at - cumulative.begin()) + 1;
  auto unchosen = [&](std::vector<int> ids) {
    std::erase_if(ids, [&](int id) {
      return std::any_of(chosen.begin(), chosen.end(),
                         [id](const EnemyHeroData& h) { return h.HeroId == id; });
    });
    return ids;
  };
  std::vector<int> candidates = pool.enabledByRare ? unchosen(pool.enabledByRare(rare)) : std::vector<int>{};
  // When the rolled rarity has no unchosen hero left, any enabled hero may fill the slot, whatever
  // its rarity.
  if (candidates.empty() && pool.allEnabled) candidates = unchosen(pool.allEnabled());
  // More slots than enabled heroes: the slot stays empty rather than failing.
  if (candidates.empty()) return 0;
  return candidates[static_cast<size_t>(ConfigRandom().Range(0, static_cast<int32_t>(candidates.size())))];
}

int PVPEnemyData::GetRandomValue(const std::string& range) {
  auto [low, high] = ParseRange(range);
  // Range leaves out its upper bound, so the added 1 lets "3,5" give 5 too.
  return ConfigRandom().Range(low, high + 1);
}

}  // namespace siege::battle
