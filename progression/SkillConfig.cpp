/*
 * Loads both skill tables together on the first lookup and answers later ones from memory.
 * Descriptions are found by id in a map, levels by a scan of the rows, and
 * SkillData::GetDescription joins the two. The pointers handed out lead into the loaded tables, so
 * they must not be kept across ResetForTests.
 */
#include "progression/SkillConfig.h"

#include <set>

#include "core/ConfigError.h"
#include "progression/LoadOnce.h"
#include "progression/TableRows.h"

namespace siege::progression {

namespace {

SkillConfig::Tables Load() {
  SkillConfig::Tables t;
  ForEachTableRow(SkillConfig::SkillTable, 3, [&](const core::TableRow& row) {
    SkillData skill(row);
    if (!t.SkillCsvData.emplace(skill.SkillId, skill).second)
      row.Fail("skill_id", "repeated skill id " + std::to_string(skill.SkillId));
    // The map sorts by id, so the file order that GetAllSkill returns is kept separately.
    t.skillOrder.push_back(skill.SkillId);
  });
  std::set<int> levels;
  ForEachTableRow(SkillConfig::LevelTable, 3, [&](const core::TableRow& row) {
    SkillLevelData data(row.Cells());
    if (!levels.insert(data.Level).second) row.Fail("level", "repeated level " + std::to_string(data.Level));
    t.skillLevelData.push_back(std::move(data));
  });
  return t;
}

LoadOnce<SkillConfig::Tables>& Store() {
  static LoadOnce<SkillConfig::Tables> tables(Load);
  return tables;
}

}  // namespace

const SkillConfig::Tables& SkillConfig::Data() { return Store().Get(); }

const SkillData* SkillConfig::GetSkill(int skillId) {
  const auto& skills = Data().SkillCsvData;
  auto it = skills.find(skillId);
  return it == skills.end() ? nullptr : &it->second;
}

const SkillPropertyData* SkillConfig::GetSkillPropertyData(int skillId, int level) {
  const auto& rows = Data().skillLevelData;
  const SkillLevelData* row = nullptr;
  // Load rejects repeated levels, so at most one row matches.
  for (const SkillLevelData& r : rows)
    if (r.Level == level) row = &r;
  if (row == nullptr) {
    // Only a level above the file's last row falls back to that row.
    if (rows.empty() || rows.back().Level >= level) return nullptr;
    // With rows 1, 2 and 4, level 6 uses row 4, while level 3 gives null above.
    row = &rows.back();
  }
  auto it = row->SkillDict.find(skillId);
  // A row cut short by a bad cell also ends up here, because SkillLevelData keeps only the columns
  // read before it.
  if (it == row->SkillDict.end())
    throw core::ConfigError(std::string(LevelTable) + ": level " + std::to_string(row->Level) +
                            " has no column for skill " + std::to_string(skillId));
  return &it->second;
}

std::vector<SkillData> SkillConfig::GetAllSkill() {
  std::vector<SkillData> out;
  for (int id : Data().skillOrder) {
    const SkillData& skill = Data().SkillCsvData.at(id);
    if (skill.SkillId != 0 && skill.Rare != 0) out.push_back(skill);
  }
  return out;
}

std::string SkillData::GetDescription(HeroLevel level) const {
  // The grade, not the level, selects the row. Without one the text is returned with its "{0}"
  // still in place.
  const SkillPropertyData* data = SkillConfig::GetSkillPropertyData(SkillId, level.Grade);
  if (data == nullptr) return Describe;
  return data->OnSkillDesription(Describe);
}

void SkillConfig::ResetForTests() { Store().Reset(); }

}  // namespace siege::progression
