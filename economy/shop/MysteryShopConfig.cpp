/*
 * Reads the mystery-shop table into a map keyed by goods_id and serves lookups from it.
 * GetAllDatas loads on the first call and GetMysteryData goes through it, so neither needs a setup
 * step.
 */
#include "economy/shop/MysteryShopConfig.h"

#include <memory>

#include "core/CsvReader.h"
#include "engine/Log.h"

namespace siege::economy {

namespace {

// A null pointer means not loaded yet, which differs from a loaded but empty map.
std::unique_ptr<std::map<int, MysteryData>>& Holder() {
  static std::unique_ptr<std::map<int, MysteryData>> datas;
  return datas;
}

std::map<int, MysteryData> Load() {
  std::map<int, MysteryData> datas;
  core::CsvTable table;
  try {
    table = core::CsvReader::ReadTable(MysteryShopConfig::Table, MysteryShopConfig::SkipLines);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("读取错误：") + MysteryShopConfig::Table + ": " + e.what());
    return datas;
  }
  const std::vector<core::RowMap> rows = core::CsvReader::Flat(table.columns);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int line = i < table.rowLines.size() ? table.rowLines[i] : 0;
    try {
      MysteryData data(core::TableRow(rows[i], MysteryShopConfig::Table, static_cast<int>(i) + 1, line));
      // emplace keeps the first row of a repeated id; later ones are only logged.
      if (!datas.emplace(data.id, data).second)
        engine::Log::Error(std::string("读取错误：") + MysteryShopConfig::Table + " line " +
                           std::to_string(line) + ": goods_id " + std::to_string(data.id) + " repeated");
    } catch (const std::exception& e) {
      // Caught per row, so one bad row does not cost the rows after it.
      engine::Log::Error(std::string("读取错误：") + MysteryShopConfig::Table + " line " + std::to_string(line) +
                         ": " + e.what());
    }
  }
  return datas;
}

}  // namespace

MysteryData::MysteryData(const core::TableRow& row)
    : id(row.Int("goods_id")),
      position(row.Int("goods_position")),
      rewardType(row.Int("goods_type")),
      rewardStr(row.Text("goods_number")) {}

const std::map<int, MysteryData>& MysteryShopConfig::GetAllDatas() {
  auto& holder = Holder();
  // The result of a failed read is kept too: the empty map stays, and the file is not tried again
  // until ResetForTests.
  if (!holder) holder = std::make_unique<std::map<int, MysteryData>>(Load());
  return *holder;
}

// The pointer leads into the cached map, so it must not be used after ResetForTests.
const MysteryData* MysteryShopConfig::GetMysteryData(int id) {
  const auto& datas = GetAllDatas();
  auto it = datas.find(id);
  return it == datas.end() ? nullptr : &it->second;
}

void MysteryShopConfig::ResetForTests() { Holder().reset(); }

}  // namespace siege::economy
