/*
 * Loads the buff and buff-pool tables and answers lookups with plain scans in file order. Store
 * holds one LoadOnce whose loader is Load, and the lookups reach the tables through Data. The test
 * hooks swap the LoadOnce itself, which changes what later lookups see.
 */
#include "battle/data/ExpeditionBuffConfig.h"

#include <memory>

#include "core/NumberParse.h"
#include "core/TableRow.h"
#include "progression/LoadOnce.h"
#include "progression/TableRows.h"

namespace siege::battle {

namespace {

ExpeditionBuffConfig::Tables Load() {
  ExpeditionBuffConfig::Tables t;
  progression::ForEachTableRow(ExpeditionBuffConfig::BuffTable, ExpeditionBuffConfig::kSkipLine,
                               [&](const core::TableRow& row) {
                                 t.CsvExpeditionBuffData.push_back(ExpeditionBuffConfig::ReadBuff(row));
                               });
  progression::ForEachTableRow(
      ExpeditionBuffConfig::PoolTable, ExpeditionBuffConfig::kSkipLine,
      [&](const core::TableRow& row) { t.CsvBuffPoolData.push_back(ExpeditionBuffConfig::ReadPool(row)); });
  return t;
}

progression::LoadOnce<ExpeditionBuffConfig::Tables>& Store() {
  // A function-local static is built on the first call, so static set-up in another source file
  // cannot reach it too early.
  static progression::LoadOnce<ExpeditionBuffConfig::Tables> tables(Load);
  return tables;
}

}  // namespace

const ExpeditionBuffConfig::Tables& ExpeditionBuffConfig::Data() { return Store().Get(); }

ExpeditionBuffData ExpeditionBuffConfig::ReadBuff(const core::TableRow& row) {
  ExpeditionBuffData b;
  b.skill_uid = row.Int("skill_uid");
  b.type = static_cast<BuffType>(row.Int("type"));
  b.name = row.Text("name");
  b.des = row.Text("des");
  b.quality = row.Int("quality");
  b.value = row.Float("value");
  b.startskill = row.Int("startskill");
  b.is_appear = row.Int("is_appear");
  b.des_imp = row.Text("des_imp");
  return b;
}

// The cell "101_30|102_70" gives two entries, id 101 with weight 30 and id 102 with weight 70. The
// raw text is kept beside them.
BuffPoolData ExpeditionBuffConfig::ReadPool(const core::TableRow& row) {
  BuffPoolData p;
  p.pool_id = row.Int("pool_id");
  p.skill_uid_weight = row.Text("skill_uid_weight");
  // An empty cell is a valid pool with no entries, not a parse error.
  if (p.skill_uid_weight.empty()) return p;
  for (const std::string& entry : core::SplitText(p.skill_uid_weight, '|')) {
    const std::vector<std::string> parts = core::SplitText(entry, '_');
    // Both halves stay nullopt unless the entry splits into exactly two parts, so parts[1] is not
    // read out of range.
    auto id = parts.size() == 2 ? core::NumberParse::Int32(parts[0]) : std::nullopt;
    auto weight = parts.size() == 2 ? core::NumberParse::Int32(parts[1]) : std::nullopt;
    // Fail has to throw here, as the lines below read *weight and *id without another test.
    if (!id || !weight) row.Fail("skill_uid_weight", "\"" + entry + "\" is not id_weight");
    if (*weight < 0) row.Fail("skill_uid_weight", "negative weight in \"" + entry + "\"");
    p.权重数值.emplace_back(*id, *weight);
  }
  return p;
}

const ExpeditionBuffData* ExpeditionBuffConfig::GetBuffById(int id) {
  for (const ExpeditionBuffData& b : Data().CsvExpeditionBuffData)
    if (b.skill_uid == id) return &b;
  return nullptr;
}

std::vector<const ExpeditionBuffData*> ExpeditionBuffConfig::OnGetAllBuff() {
  std::vector<const ExpeditionBuffData*> out;
  for (const ExpeditionBuffData& b : Data().CsvExpeditionBuffData)
    if (b.IsListed()) out.push_back(&b);
  return out;
}

std::vector<const ExpeditionBuffData*> ExpeditionBuffConfig::GetAllBuffByRare(int quality) {
  std::vector<const ExpeditionBuffData*> out;
  for (const ExpeditionBuffData& b : Data().CsvExpeditionBuffData)
    if (b.IsListed() && b.quality == quality) out.push_back(&b);
  return out;
}

// Quality is an upper bound: 3 takes listed buffs of quality 3, 2 and 1.
std::vector<const ExpeditionBuffData*> ExpeditionBuffConfig::GetBuffsByRare(int quality) {
  std::vector<const ExpeditionBuffData*> out;
  for (const ExpeditionBuffData& b : Data().CsvExpeditionBuffData)
    if (b.IsListed() && b.quality <= quality) out.push_back(&b);
  return out;
}

const BuffPoolData* ExpeditionBuffConfig::GetBuffPoolById(int id) {
  for (const BuffPoolData& p : Data().CsvBuffPoolData)
    if (p.pool_id == id) return &p;
  return nullptr;
}

const ExpeditionBuffData* ExpeditionBuffConfig::GetMaxBuffByType(BuffType ty) {
  const ExpeditionBuffData* last = nullptr;
  // Each match overwrites the one before, so the last row stands. IsListed is not asked, so the
  // result may be a buff the listings leave out.
  for (const ExpeditionBuffData& b : Data().CsvExpeditionBuffData)
    if (b.type == ty) last = &b;
  return last;
}

void ExpeditionBuffConfig::UseForTests(Tables tables) {
  // The loader keeps the tables alive through the shared pointer and returns a copy of them.
  // Pointers from earlier lookups belong to the replaced tables and must not be used afterwards.
  auto shared = std::make_shared<const Tables>(std::move(tables));
  Store() = progression::LoadOnce<Tables>([shared] { return *shared; });
}

void ExpeditionBuffConfig::ResetForTests() { Store() = progression::LoadOnce<Tables>(Load); }

}  // namespace siege::battle
