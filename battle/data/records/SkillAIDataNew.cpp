/*
 * Reads a row whose columns, apart from the level, are named by skill id, and parses each cell
 * into parallel lists of modes and weights.
 */
#include "battle/data/records/SkillAIDataNew.h"

#include <stdexcept>

#include "core/NumberParse.h"

namespace siege::battle {

SkillAIDataNew::SkillAIDataNew(const core::TableRow& row) : aiLevel(row.Int("AILevel")) {
  row.ForEachCell([&](const std::string& key, const std::string&) {
    if (key == "AILevel") return;
    auto skillId = core::NumberParse::Int32(key);
    if (!skillId) row.Fail(key, "column key is not a skill id");
    // An empty cell still gets an entry, with both lists empty.
    dict_AIPercentData[*skillId] = row.Parse(key, ParseCell);
  });
}

SkillAIDataNew::AIPercentData SkillAIDataNew::ParseCell(const std::string& cell) {
  AIPercentData data;
  if (cell.empty()) return data;  // the skill has no AI at this level
  for (const std::string& pair : core::SplitText(cell, '|')) {
    std::vector<std::string> parts = core::SplitText(pair, ',');
    auto mode = parts.size() == 2 ? core::NumberParse::Int32(parts[0]) : std::nullopt;
    auto weight = parts.size() == 2 ? core::NumberParse::Float(parts[1]) : std::nullopt;
    if (!mode || !weight) throw std::invalid_argument("expected \"mode,weight\" pairs");
    // Skipped before either push, so the lists stay in step: "1,30|2,0|3,70" gives weights 0.3,
    // 0.7 and modes 1, 3.
    if (*weight <= 0) continue;
    data.percents.push_back(*weight / 100.0f);
    data.modes.push_back(*mode);
  }
  return data;
}

}  // namespace siege::battle
