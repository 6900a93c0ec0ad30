/*
 * Reads the buff and pool tables and reports what would spoil an offer. Run collects the rows of a
 * table first and checks them after: CheckBuffs judges the buff rows and fills byId_, which
 * CheckPools then needs to turn pool entries into buffs. When the buff table cannot be read, the
 * pool table is still checked for repeated and missing pool ids, but not for what depends on buff
 * rows. Problems gather in one list that Run hands out at the end.
 */
#include "battle/validate/BuffTableValidator.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/data/ExpeditionBuffConfig.h"
#include "core/TableRow.h"
#include "progression/TableRows.h"

namespace siege::battle {

namespace {

using core::Problem;
using core::Problems;

// The offer checks in CheckPools name pools 1, 2 and 3 by number, so a higher count alone adds no
// offer check.
constexpr int kPools = 3;

// The line is kept beside the data so that checks made after reading can still name it.
struct Row {
  ExpeditionBuffData buff;
  int line = 0;
};

struct Pool {
  BuffPoolData data;
  int line = 0;
};

// Good for one Run, which moves the problems out.
class Checker {
 public:
  explicit Checker(const std::filesystem::path& root) : tables_(root / "tables") {}

  Problems Run() {
    buffsRead_ = Rows(ExpeditionBuffConfig::BuffTable, [&](const core::TableRow& row) {
      buffs_.push_back({ExpeditionBuffConfig::ReadBuff(row), row.Line()});
    });
    // CheckBuffs has to run before CheckPools, which looks ids up in byId_.
    if (buffsRead_) CheckBuffs();
    if (Rows(ExpeditionBuffConfig::PoolTable, [&](const core::TableRow& row) {
          pools_.push_back({ExpeditionBuffConfig::ReadPool(row), row.Line()});
        }))
      CheckPools();
    return std::move(problems_);
  }

 private:
  void Add(const char* file, int line, const std::string& column, const std::string& message) {
    problems_.push_back(Problem{std::string("tables/") + file, line, column, message});
  }

  bool Rows(const char* name, const std::function<void(const core::TableRow&)>& onRow) {
    return progression::CheckTableRows(tables_, name, ExpeditionBuffConfig::kSkipLine,
                                       std::string("tables/") + name, onRow, problems_);
  }

  // What a value means depends on the type; a value the type cannot use.
  static std::string BadValue(const ExpeditionBuffData& b) {
    const float v = b.value;
    // Tested first: infinity equals its own floor and is above 0, so it would pass several of the
    // tests below.
    if (!std::isfinite(v)) return "is not a finite number";
    switch (b.type) {
      case BuffType::士气高涨:
      case BuffType::全副武装:
        return v > 0 && v <= 1 ? "" : "must be a fraction in (0, 1] added to speed or attack";
      case BuffType::幸运礼物:
        return v >= 1 && v == std::floor(v) ? "" : "must be a whole number of levels, 1 or more";
      case BuffType::兵强马壮:
        return v >= 1 && v == std::floor(v) ? "" : "must be a whole number of places, 1 or more";
      case BuffType::生产双倍:
      case BuffType::巩固防线:
        // 1 is refused here, unlike the fractions above: 0.5 passes, 0 and 1 do not.
        return v > 0 && v < 1 ? "" : "must be a fraction in (0, 1) of the growth interval";
      case BuffType::护盾:
        return v > 0 ? "" : "must be above 0 (soldiers of shield)";
      case BuffType::冷却缩减:
        return v > 0 && v <= 1 ? "" : "must be a cooldown factor in (0, 1]";
      default:
        // Types without a case of their own, unknown ones included, get this looser test.
        return v >= 0 ? "" : "must not be negative";
    }
  }

  void CheckBuffs() {
    const char* file = ExpeditionBuffConfig::BuffTable;
    std::set<int> ids;
    std::map<BuffType, int> lastQuality;
    for (const Row& r : buffs_) {
      const ExpeditionBuffData& b = r.buff;
      if (!ids.insert(b.skill_uid).second) Add(file, r.line, "skill_uid", "repeated buff id");
      // For a repeated id the first row stays. The pointers hold because buffs_ does not grow
      // after reading.
      byId_.emplace(b.skill_uid, &b);
      const int type = static_cast<int>(b.type);
      if (type < 1 || type > 10)
        Add(file, r.line, "type", "buff type must be 1..10, not " + std::to_string(type));
      if (b.quality < 1 || b.quality > 3) {
        // Equal does not count as rising: qualities 1, 2, 2 report the third row.
        Add(file, r.line, "quality", "quality must be 1..3, not " + std::to_string(b.quality));
      } else if (auto it = lastQuality.find(b.type); it != lastQuality.end() && b.quality <= it->second) {
        Add(file, r.line, "quality", "rows of one type must rise in quality (the last is its strongest)");
      }
      lastQuality[b.type] = b.quality;
      if (std::string bad = BadValue(b); !bad.empty()) Add(file, r.line, "value", "value " + bad);
      for (auto [key, flag] : {std::pair{"startskill", b.startskill}, std::pair{"is_appear", b.is_appear}})
        if (flag != 0 && flag != 1) Add(file, r.line, key, "must be 0 or 1");
      // A row with an empty des_imp needs no {0}.
      if (!b.des_imp.empty() && b.des.find("{0}") == std::string::npos)
        Add(file, r.line, "des", "the description has no {0} for des_imp");
    }
  }

  // Distinct ids that can be drawn: weight above 0 and a buff row.
  std::map<int, const ExpeditionBuffData*> Drawable(const Pool* pool) const {
    // Keyed by id, so an id entered twice in the pool counts once.
    std::map<int, const ExpeditionBuffData*> out;
    if (pool == nullptr) return out;
    for (const BuffPoolValue& e : pool->data.权重数值)
      if (auto it = byId_.find(e.id); e.weight > 0 && it != byId_.end()) out.emplace(e.id, it->second);
    return out;
  }

  static int CountOtherTypes(const std::map<int, const ExpeditionBuffData*>& ids, BuffType type) {
    int n = 0;
    for (const auto& [id, b] : ids) n += b->type != type ? 1 : 0;
    return n;
  }

  // Each type that may come first must leave two ids of other types in pool.
  void NeedTwoOthers(const Pool* pool, const std::set<BuffType>& firstTypes, const std::string& offer) {
    // With drawable ids of types 1, 1 and 2, a first pick of type 2 leaves two others, but one of
    // type 1 leaves a single id and is reported.
    const auto ids = Drawable(pool);
    for (BuffType t : firstTypes)
      if (CountOtherTypes(ids, t) < 2)
        Add(ExpeditionBuffConfig::PoolTable, pool->line, "skill_uid_weight",
            offer + " needs two ids of types other than " + std::to_string(static_cast<int>(t)) +
                " here; the offer would hold an empty place");
  }

  void NeedQuality(const Pool* pool, int quality, const std::string& offer) {
    // Ids with weight 0 are not drawable and may have any quality.
    for (const auto& [id, b] : Drawable(pool))
      if (b->quality != quality)
        Add(ExpeditionBuffConfig::PoolTable, pool->line, "skill_uid_weight",
            "buff " + std::to_string(id) + " is quality " + std::to_string(b->quality) + "; " + offer +
                " promises quality " + std::to_string(quality));
  }

  void CheckPools() {
    const char* file = ExpeditionBuffConfig::PoolTable;
    std::map<int, const Pool*> byPool;
    for (const Pool& p : pools_) {
      if (!byPool.emplace(p.data.pool_id, &p).second) Add(file, p.line, "pool_id", "repeated pool id");
      // Without the buff table nothing below can be told.
      if (!buffsRead_) continue;
      // Entries of weight 0 are looked up too.
      for (const BuffPoolValue& e : p.data.权重数值)
        if (byId_.find(e.id) == byId_.end())
          Add(file, p.line, "skill_uid_weight",
              "buff " + std::to_string(e.id) + " has no row in " + ExpeditionBuffConfig::BuffTable);
    }
    for (int id = 1; id <= kPools; ++id)
      if (byPool.find(id) == byPool.end())
        Add(file, 0, "pool_id", "pool " + std::to_string(id) + " is missing");
    // The offer checks read all three pools through their pointers, so they need every one
    // present.
    if (!buffsRead_ || !byPool.count(1) || !byPool.count(2) || !byPool.count(3)) return;
    const Pool* first = byPool.at(1);
    const Pool* second = byPool.at(2);
    const Pool* reroll = byPool.at(3);
    auto typesOf = [this](const Pool* p) {
      std::set<BuffType> types;
      for (const auto& [id, b] : Drawable(p)) types.insert(b->type);
      return types;
    };
    // An empty pool yields no types, and the loops over types below would then pass without a
    // word.
    for (const Pool* p : {first, second, reroll})
      if (Drawable(p).empty()) Add(file, p->line, "skill_uid_weight", "no buff can be drawn from this pool");
    // First offer: one from pool 2, two of other types from pool 1.
    NeedTwoOthers(first, typesOf(second), "the first offer");
    NeedQuality(second, 2, "the first offer");
    // Second offer: the first pick's strongest level and two of other types
    // from pool 2; re-roll: one from pool 3 and two from pool 2.
    std::set<BuffType> picked = typesOf(first);
    // The first pick can come from either pool of the first offer, so both pools' types count.
    for (BuffType t : typesOf(second)) picked.insert(t);
    NeedTwoOthers(second, picked, "the second offer");
    NeedTwoOthers(second, typesOf(reroll), "the re-rolled offer");
    NeedQuality(reroll, 3, "the re-rolled offer");
    for (BuffType t : picked) {
      const ExpeditionBuffData* strongest = nullptr;
      // There is no break: the last row of the type wins, as the strongest. Qualities 1, 2 end at
      // 2 and are reported; 1, 2, 3 pass.
      for (const Row& r : buffs_)
        if (r.buff.type == t) strongest = &r.buff;
      if (strongest && strongest->quality != 3)
        Add(ExpeditionBuffConfig::BuffTable, 0, "quality",
            "type " + std::to_string(static_cast<int>(t)) +
                " can be picked first but has no quality-3 row for the second offer");
    }
  }

  std::filesystem::path tables_;
  std::vector<Row> buffs_;
  std::vector<Pool> pools_;
  std::map<int, const ExpeditionBuffData*> byId_;
  bool buffsRead_ = false;
  Problems problems_;
};

}  // namespace

core::Problems ValidateBuffTables(const std::filesystem::path& assetsRoot) {
  return Checker(assetsRoot).Run();
}

}  // namespace siege::battle
