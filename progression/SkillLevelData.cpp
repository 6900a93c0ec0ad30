/*
 * Turns one row into a level and a map from skill id to values, reading the level first because
 * each entry stores it. Parse failures end the reading but do not leave the constructor, so
 * entries already added stay.
 */
#include "progression/SkillLevelData.h"

#include <stdexcept>

#include "core/NumberParse.h"
#include "core/TableRow.h"
#include "engine/Log.h"

namespace siege::progression {

SkillLevelData::SkillLevelData(const core::RowMap& row) {
  auto levelCell = row.find("level");
  try {
    if (levelCell == row.end()) throw std::invalid_argument("no level column");
    auto level = core::NumberParse::Int32(levelCell->second);
    if (!level) throw std::invalid_argument("level is not a whole number");
    Level = *level;
    for (const auto& [key, cell] : row) {
      if (key == "level") continue;
      auto id = core::NumberParse::Int32(key);
      if (!id) throw std::invalid_argument("skill column key is not an id: " + key);
      SkillDict.emplace(*id, SkillPropertyData(*id, Level, core::SplitText(cell, '|')));
    }
  } catch (const std::invalid_argument&) {
    // A missing level column leaves nothing to dereference, so only the prefix is logged.
    engine::Log::Error("错误," + (levelCell == row.end() ? std::string() : levelCell->second));
  }
}

}  // namespace siege::progression
