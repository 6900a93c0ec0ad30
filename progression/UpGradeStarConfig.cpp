/*
 * Answers what awakening a unit kind costs, which level it requires and how its skill reads as
 * text, all from one table held in memory by grade. Lookups by grade go through Row, which yields
 * null for an unknown grade, and then switch on the kind to pick that kind's columns. Descriptions
 * put a formatted percentage into a fixed text; the comparing form adds the coloured gain over an
 * older grade.
 */
#include "progression/UpGradeStarConfig.h"

#include <cstdio>

#include "core/ColorStringUtils.h"
#include "progression/LoadOnce.h"
#include "progression/TableRows.h"

namespace siege::progression {

namespace {

LoadOnce<std::map<int, UpGradeStarData>>& Table() {
  static LoadOnce<std::map<int, UpGradeStarData>> table([] {
    std::map<int, UpGradeStarData> rows;
    ForEachTableRow(UpGradeStarConfig::TableName, 3, [&](const core::TableRow& row) {
      UpGradeStarData data(row);
      // emplace leaves an existing entry alone and reports false, so a second row of the same
      // grade is caught here instead of being dropped silently.
      if (!rows.emplace(data.Level, data).second)
        row.Fail("Level", "repeated grade " + std::to_string(data.Level));
    });
    return rows;
  });
  return table;
}

// The pointer aims into the loaded map, so no row is copied; callers must test it for null.
const UpGradeStarData* Row(int grade) {
  const auto& rows = Table().Get();
  auto it = rows.find(grade);
  return it == rows.end() ? nullptr : &it->second;
}

// Guards against numbers cast to MilitaryKind: a value outside 0 to 4 would match no case in the
// switches and end in their fallback values.
bool IsKind(MilitaryKind kind) { return static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= 4; }

float SkillValue(const UpGradeStarData& row, MilitaryKind kind) {
  switch (kind) {
    case MilitaryKind::LowSoldier:
      return row.bubing_skill;
    case MilitaryKind::HighSoldier:
      return row.qibing_skill;
    case MilitaryKind::LowBarracks:
      return row.bubingying_skill;
    case MilitaryKind::Turret:
      return row.jianta_skill;
    case MilitaryKind::HighBarracks:
      return row.qibingying_skill;
  }
  return 0;
}

const char* ComparisonText(MilitaryKind kind) {
  switch (kind) {
    case MilitaryKind::LowSoldier:
      return UpGradeStarConfig::LowSoldier;
    case MilitaryKind::HighSoldier:
      return UpGradeStarConfig::HighSoldier;
    case MilitaryKind::LowBarracks:
      return UpGradeStarConfig::LowBarracks;
    case MilitaryKind::Turret:
      return UpGradeStarConfig::Turret;
    case MilitaryKind::HighBarracks:
      return UpGradeStarConfig::HighBarracks;
  }
  return "";
}

std::string Fill(std::string format, const std::string& value) {
  // The search resumes behind the inserted value, so a value that itself held "{0}" would not be
  // expanded again and the loop cannot run forever.
  for (auto at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + value.size()))
    format.replace(at, 3, value);
  return format;
}

}  // namespace

const std::map<int, UpGradeStarData>& UpGradeStarConfig::UpGradeStarDatas() { return Table().Get(); }

std::string UpGradeStarConfig::FormatGeneral(float value) {
  char buffer[32];
  // Seven significant digits hide the float's rounding noise: 0.1f widens to 0.10000000149 and
  // still prints "0.1". Large values switch to exponent form, 12345678 giving "1.234568e+07",
  // which fits the buffer easily.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

void UpGradeStarConfig::GetValue(MilitaryKind kind, int star, int& cost, int& level) {
  // Both outputs are set before any check, so an unknown grade or kind leaves NoValue in them and
  // not the caller's old numbers.
  cost = NoValue;
  level = NoValue;
  const UpGradeStarData* row = Row(star);
  if (row == nullptr || !IsKind(kind)) return;
  switch (kind) {
    case MilitaryKind::LowSoldier:
      cost = row->bubing_awaken_Cost, level = row->bubing_awaken_Level;
      break;
    case MilitaryKind::HighSoldier:
      cost = row->qibing_awaken_Cost, level = row->qibing_awaken_Level;
      break;
    case MilitaryKind::LowBarracks:
      cost = row->bubingying_awaken_Cost, level = row->bubingying_awaken_Level;
      break;
    case MilitaryKind::Turret:
      cost = row->jianta_awaken_Cost, level = row->jianta_awaken_Level;
      break;
    case MilitaryKind::HighBarracks:
      cost = row->qibingying_awaken_Cost, level = row->qibingying_awaken_Level;
      break;
  }
}

bool UpGradeStarConfig::IsCanAwake(MilitaryKind kind, HeroLevel level) {
  int cost = 0;
  int need = 0;
  // Without a row, need becomes NoValue, the largest int, which no ordinary level reaches. The
  // cost is fetched but not judged, so whether the player can pay is left to the caller.
  GetValue(kind, level.Grade, cost, need);
  return level.Level >= need;
}

// The table's extent decides: with grades 0 to 5 loaded, 5 is the top because there is no row 6.
// The kind plays no part.
bool UpGradeStarConfig::IsMaxGrade(MilitaryKind, int star) { return Row(star + 1) == nullptr; }

std::string UpGradeStarConfig::GetMilitaryDesc(MilitaryKind kind, int star) {
  if (star == 0) return "";
  const UpGradeStarData* row = Row(star);
  if (row == nullptr || !IsKind(kind)) return "";
  const char* format = kind == MilitaryKind::Turret ? TurretOneGrade : ComparisonText(kind);
  return Fill(format, FormatGeneral(SkillValue(*row, kind)));
}

std::string UpGradeStarConfig::GetMilitaryDesc(MilitaryKind kind, int star, int oldStar,
                                               engine::Color color) {
  if (star == 0) return "";
  const UpGradeStarData* now = Row(star);
  if (now == nullptr) return "";
  const UpGradeStarData* old = oldStar == -1 ? nullptr : Row(oldStar);
  if (old == nullptr) return GetMilitaryDesc(kind, oldStar);
  if (!IsKind(kind)) return "";
  const float newValue = SkillValue(*now, kind);
  const float oldValue = SkillValue(*old, kind);
  // The text supplies the last percent sign itself. Going from 5 to 7.5 builds "5% " plus a bold,
  // coloured "+2.5", so "{0}%" reads as 5% +2.5%.
  const std::string argument = FormatGeneral(oldValue) + "% " + GetCompareString(newValue, oldValue, color);
  return Fill(ComparisonText(kind), argument);
}

std::string UpGradeStarConfig::GetCompareString(float newValue, float oldValue, engine::Color color) {
  return core::ColorStringUtils::Bold(
      core::ColorStringUtils::GetColorString("+" + FormatGeneral(newValue - oldValue), color));
}

void UpGradeStarConfig::ResetForTests() { Table().Reset(); }

}  // namespace siege::progression
