/*
 * Reads a skill cell already split into parts and turns its strength into display text. The
 * strength is a factor on the player's current soldier power, so the same cell gives a different
 * text as the soldiers grow.
 */
#include "progression/SkillPropertyData.h"

#include <stdexcept>

#include "core/NumberDisplayUtils.h"
#include "core/NumberParse.h"
#include "progression/MilitaryManager.h"

namespace siege::progression {

namespace {

// Throws the exception type that SkillLevelData catches to end a row.
float ReadFloat(const std::string& text) {
  auto value = core::NumberParse::Float(text);
  if (!value) throw std::invalid_argument("not a number: \"" + text + "\"");
  return *value;
}

int ReadInt(const std::string& text) {
  auto value = core::NumberParse::Int32(text);
  if (!value) throw std::invalid_argument("not a whole number: \"" + text + "\"");
  return *value;
}

}  // namespace

SkillPropertyData::SkillPropertyData(int id, int level, const std::vector<std::string>& parts)
    : SkillId(id),
      ElementId(static_cast<SkillType>(id)),
      dataCount(static_cast<int>(parts.size())),
      Level(level) {
  if (parts.size() == 1) {
    Cd = ReadFloat(parts[0]);
  } else if (parts.size() == 2) {
    para1 = ReadInt(parts[0]);
    Cd = ReadFloat(parts[1]);
  }
}

std::string SkillPropertyData::GetNextLevelDesription() const {
  const int power = MilitaryManager::GetPlayerSoldierPower(MilitaryKind::LowSoldier);
  return core::NumberDisplayUtils::Short(power * para1, true);
}

std::string SkillPropertyData::OnSkillDesription(const std::string& des) const {
  std::string text = des;
  const std::string number = GetNextLevelDesription();
  // The search resumes behind the inserted number, so inserted text is never scanned again and
  // each "{0}" is replaced once.
  for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

float SkillPropertyData::OnGetValue(int index) const {
  // Index 0 means strength only when there are two parts. For "3|8", index 0 gives 3 and index 1
  // gives 8; for "8", index 0 gives 8.
  if (index == dataCount - 1 || index != 0) return Cd;
  return static_cast<float>(para1);
}

}  // namespace siege::progression
