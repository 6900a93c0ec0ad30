/*
 * Turns table rows into the settings of one level and the strengths of soldiers at one soldier
 * level. GameValue::CreateFromConf reads the row, checks the hero, reward and soldier cells
 * through row.Parse, and last derives the skins that are still 0 from the level number. The
 * soldier cells stay stored as text and are parsed again when SoldierLevel or SoldierKinds is
 * called. The helpers answer bad text by throwing std::invalid_argument.
 */
#include "legacy/combat/GameValue.h"

#include <stdexcept>

#include "core/DictionaryUtils.h"
#include "core/NumberParse.h"

namespace siege::legacy {
namespace {

int StrictInt(const std::string& text) {
  auto v = core::NumberParse::Int32(text);
  if (!v) throw std::invalid_argument("not a whole number: \"" + text + "\"");
  return *v;
}

// Order and repeats are kept, so "0|0|2" gives three entries. The range check precedes the cast
// because the cast alone would accept a number that names no kind.
std::vector<SoldierType> ParseKinds(const std::string& cell) {
  std::vector<SoldierType> kinds;
  for (const std::string& part : core::SplitText(cell, '|')) {
    const int k = StrictInt(part);
    if (k < 0 || k > 3) throw std::invalid_argument("soldier kind " + part + " is not 0..3");
    kinds.push_back(static_cast<SoldierType>(k));
  }
  return kinds;
}

int ParseLevel(const std::string& cell) {
  const int level = StrictInt(cell);
  if (level < 1) throw std::invalid_argument("soldier level " + cell + " is below 1");
  return level;
}

}  // namespace

// The part count is tested before a number is read, so "7,2" gives none while "7,x,30" throws.
// "7,2,30" gives hero 7 with HeroLevel::Create(2, 30).
std::optional<GameValue::HeroInfo> GameValue::HeroInfo::Create(const std::string& text) {
  const auto parts = core::SplitText(text, ',');
  if (parts.size() != 3) return std::nullopt;
  return HeroInfo{StrictInt(parts[0]), progression::HeroLevel::Create(StrictInt(parts[1]), StrictInt(parts[2]))};
}

// A cell that gives no hero is skipped and the rest close up: when b gives none, the hero of c
// follows that of a at index 1. An index into the result is therefore not a column number.
std::vector<GameValue::HeroInfo> GameValue::GetHero(const std::string& a, const std::string& b,
                                                    const std::string& c) {
  std::vector<HeroInfo> out;
  for (const std::string* cell : {&a, &b, &c})
    if (auto h = HeroInfo::Create(*cell)) out.push_back(*h);
  return out;
}

GameValue GameValue::CreateFromConf(const core::TableRow& row) {
  using core::DictionaryUtils;
  const core::RowMap& cells = row.Cells();
  GameValue v;
  v.Difficulty = DictionaryUtils::Int(cells, "难度", 0);
  v.Gamelevel = DictionaryUtils::Int(cells, "关卡level", 0);
  v.BossModelId = DictionaryUtils::Int(cells, "Boss_id", 0);
  v.BossScale = DictionaryUtils::Float(cells, "Boss放大倍数", 1);
  // Parse is keyed on the first cell, but the callback ignores the text it is handed and reads the
  // three cells itself, so a bad captain or deputy cell fails through the parse of a.
  const auto heroes = [&](const char* a, const char* b, const char* c) {
    return row.Parse(a, [&](const std::string&) { return GetHero(row.Text(a), row.Text(b), row.Text(c)); });
  };
  v.AHero = heroes("主将_A", "副将1_A", "副将2_A");
  v.BHero = heroes("主将_B", "副将1_B", "副将2_B");
  v.SoldierLevelArray_A = row.Text("AI等级_A");
  v.SoldierSkinArray_A = row.Text("AI皮肤序列_A");
  v.SoldierLevelArray_B = row.Text("AI等级_B");
  v.SoldierSkinArray_B = row.Text("AI皮肤序列_B");
  // The soldier cells drive the computer sides: a bad one fails the row now.
  row.Parse("AI等级_A", ParseLevel);
  row.Parse("AI等级_B", ParseLevel);
  row.Parse("AI皮肤序列_A", ParseKinds);
  row.Parse("AI皮肤序列_B", ParseKinds);
  v.GameModel = DictionaryUtils::Int(cells, "游戏模式", 0);
  v.FoeCount = DictionaryUtils::Int(cells, "敌人数量", 0);
  v.ObstacleSkin = DictionaryUtils::Int(cells, "机关index", 0);
  v.ObstacleSpeed = static_cast<float>(DictionaryUtils::Int(cells, "机关速度", 0));
  v.SceneSkin = DictionaryUtils::Int(cells, "场景皮肤", 0);
  v.SceneIcon = DictionaryUtils::Int(cells, "场景icon", 0);
  v.AdviceLevel = row.Text("建议战力");
  if (v.AdviceLevel == "-1") v.AdviceLevel.clear();
  v.RewardWin = row.Parse("胜利奖励", [](const std::string& c) { return economy::ArenaRewardItem::ParseList(c); });
  v.RewardLose = row.Parse("失败奖励", [](const std::string& c) { return economy::ArenaRewardItem::ParseList(c); });
  v.CornerStr = DictionaryUtils::String(cells, "角标文字", "");
  v.RewardName = DictionaryUtils::String(cells, "底部文字", "");
  v.IconNameArr = core::SplitText(DictionaryUtils::String(cells, "显示图标", ""), ',');
  // Without exactly two parts the member defaults of 100 and 1000 stay. With two parts an
  // unreadable one becomes 0 instead: "500,x" gives attack 500 and blood 0.
  const auto boss = core::SplitText(row.Text("Boss属性"), ',');
  if (boss.size() == 2) {
    v.BossAttack = core::NumberParse::Int32(boss[0]).value_or(0);
    v.BossHp = core::NumberParse::Int32(boss[1]).value_or(0);
  }
  if (row.Has("关卡名称")) v.LevelName = row.Text("关卡名称");
  // A level is a boss level only when its row makes it one.
  v.BossLevel = v.GameModel == 1 ? progression::HeroLevel::One : progression::HeroLevel::Zero;
  // Needs Gamelevel to be read already. The skin repeats every 18 levels: level 20 gives 2, while
  // 16, 17 and 18 give 100, 101 and 102.
  if (v.ObstacleSkin == 0) {
    const int d = v.Gamelevel % 18;
    v.ObstacleSkin = d == 0 ? 102 : d == 17 ? 101 : d == 16 ? 100 : d;
  }
  // Scenes cycle through 1, 2, 3 with the level: level 3 gives 5 % 3 + 1 = 3 and level 4 gives 6 %
  // 3 + 1 = 1.
  if (v.SceneSkin == 0) v.SceneSkin = (v.Gamelevel + 2) % 3 + 1;
  return v;
}

std::optional<GameValue::HeroInfo> GameValue::GetHeroInfo(CountryType country, int index) const {
  const std::vector<HeroInfo>* list = nullptr;
  switch (country) {
    case CountryType::Deity:
      list = &AHero;
      break;
    case CountryType::Demon:
      list = &BHero;
      break;
    case CountryType::Human:
      throw std::invalid_argument("不支持获取玩家配置");
    default:
      throw std::invalid_argument("country");
  }
  if (index < 0 || index >= static_cast<int>(list->size())) return std::nullopt;
  return (*list)[static_cast<std::size_t>(index)];
}

// Sides other than Demon read the A cell, Human included; unlike GetHeroInfo this does not throw
// for Human.
int GameValue::SoldierLevel(CountryType side) const {
  return ParseLevel(side == CountryType::Demon ? SoldierLevelArray_B : SoldierLevelArray_A);
}

std::vector<SoldierType> GameValue::SoldierKinds(CountryType side) const {
  return ParseKinds(side == CountryType::Demon ? SoldierSkinArray_B : SoldierSkinArray_A);
}

SoldierValue SoldierValue::CreateFromConf(const core::TableRow& row) {
  SoldierValue v;
  v.soldierLevel = row.Int("等级");
  v.soldierTypeA_Attack = row.Float("战士攻击");
  v.soldierTypeA_Blood = row.Float("战士血量");
  v.soldierTypeB_Attack = row.Float("弓箭攻击");
  v.soldierTypeB_Blood = row.Float("弓箭血量");
  v.soldierTypeC_Attack = row.Float("骑兵攻击");
  v.soldierTypeC_Blood = row.Float("骑兵血量");
  v.soldierTypeD_Attack = row.Float("法师攻击");
  v.soldierTypeD_Blood = row.Float("法师血量");
  return v;
}

// Blood comes first in the returned pair, attack second. Scaling oneBasic drops the fraction and
// carries the thousands: 1500.7 becomes 1K and 500.
MilitaryStrength SoldierValue::StrengthOf(SoldierType kind) const {
  float attack = 0, blood = 0;
  switch (kind) {
    case SoldierType::SoldierTypeA:
      attack = soldierTypeA_Attack, blood = soldierTypeA_Blood;
      break;
    case SoldierType::SoldierTypeB:
      attack = soldierTypeB_Attack, blood = soldierTypeB_Blood;
      break;
    case SoldierType::SoldierTypeC:
      attack = soldierTypeC_Attack, blood = soldierTypeC_Blood;
      break;
    case SoldierType::SoldierTypeD:
      attack = soldierTypeD_Attack, blood = soldierTypeD_Blood;
      break;
    default:
      throw std::invalid_argument("no soldier value for kind " + std::to_string(static_cast<int>(kind)));
  }
  // Whole points: the tenths of the table are dropped.
  return {Unit::oneBasic * blood, Unit::oneBasic * attack};
}

}  // namespace siege::legacy
