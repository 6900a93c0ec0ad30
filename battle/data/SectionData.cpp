/*
 * Turns a table row into a level record and refills arena records with the opponents of the next
 * battle. The constructor copies the plain columns, then fills enemyAIDatas and EnemyHeros from
 * the row; SetPVPData discards both lists and builds them again from the opponents. The AI lookups
 * scan enemyAIDatas by side. The text in para stays unparsed until one of the goal getters is
 * asked, because its form depends on the mission.
 */
#include "battle/data/SectionData.h"

#include "battle/data/records/CellReaders.h"
#include "battle/data/records/PVPEnemyData.h"
#include "core/NumberParse.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::battle {

namespace {

// Both bounds are inclusive, and the range is tested before the cast so that a bad cell is
// reported with its column and value.
template <typename Enum>
Enum ReadEnum(const core::TableRow& row, std::string_view key, int low, int high) {
  int value = row.Int(key);
  if (value < low || value > high)
    row.Fail(key, std::to_string(value) + " is not " + std::to_string(low) + ".." + std::to_string(high));
  return static_cast<Enum>(value);
}

}  // namespace

// Inside the class the member SectionType hides the enum of that name, so the enum has to be
// written battle::SectionType here and below.
SectionData::SectionData(const core::TableRow& row, battle::SectionType type) {
  levelid = row.Int("ID");
  prefab_type = ReadEnum<SectionKind>(row, "prefab_type", 1, 2);
  chapterid = row.Int("chapterid");
  time = row.Int("time");
  fight_time = row.Int("fight_time");
  mission_type = ReadEnum<MissionType>(row, "mission_type", 0, 4);
  fight_mul = row.Float("fight_mul");
  prefab = row.Text("prefab");
  chaptername = row.Text("chaptername");
  main_map = row.Text("main_map");
  battle_map = row.Text("battle_map");
  mission_des = row.Text("mission_des");
  para = row.Text("para");
  winreward = ReadRewards(row, "winreward");
  if (type != battle::SectionType::Branch) losereward = ReadRewards(row, "losereward");
  roadName = row.Text("roadName");

  EnemyAIData ai(BuildBelong::Enemy, ReadPercents(row, "AIaction_pro"), row.Float("AIaction_rate"),
                 row.Int("enemy_qorl_level"), row.Int("enemy_brastle_level"),
                 row.Int("enemy_qorlbingying_level"), row.Int("enemy_brastlebingying_level"),
                 row.Int("enemy_jianta_level"), row.Int("wujiang_kill_AIaction_level"),
                 row.Float("wujiang_kill_AIaction_rate"), row.Int("AItype"));
  // The list takes a copy, so changing the side of ai below leaves this Enemy entry as it is.
  enemyAIDatas.push_back(ai);
  // A level whose map has a second computer side says so here; that side
  // plays with the same AI parameters (without an entry its AI would run on
  // zero weights and a zero interval).
  if (row.Has("yellow_enemy") && row.Int("yellow_enemy") != 0) {
    ai.BuildBelong = BuildBelong::YellowEnemy;
    enemyAIDatas.push_back(ai);
  }

  const std::string& boss = row.Text("boss");
  // A lone "0" means the level has no enemy heroes. Otherwise "12,3,40|15,2,35" gives two: id 12,
  // grade 3, level 40, and id 15, grade 2, level 35.
  if (boss != "0") {
    for (std::string_view piece : core::SplitView(boss, '|')) {
      const std::vector<std::string_view> parts = core::SplitView(piece, ',');
      // A short piece ends the reading: heroes before it stay, those after it are not added, and
      // the level still loads.
      if (parts.size() < 3) {
        engine::Log::Error(kEnemyHeroError + std::to_string(levelid));
        break;
      }
      // Checked here because SetEnemyHero turns a text that is no number into 0 without a word.
      for (int i = 0; i < 3; ++i) {
        if (!core::NumberParse::Int32(parts[static_cast<size_t>(i)]))
          row.Fail("boss", "hero \"" + std::string(piece) + "\" is not id,grade,level");
      }
      SetEnemyHero(parts);
    }
  }
  SectionType = type;
}

void SectionData::SetEnemyHero(const std::vector<std::string_view>& parts) {
  // at() throws when there are fewer than three parts, so callers check the count first.
  auto number = [&](size_t i) { return core::NumberParse::Int32(parts.at(i)).value_or(0); };
  EnemyHeros.emplace_back(number(0), number(1), number(2), BuildBelong::Enemy);
}

// The pointers in opponents must not be null. Clearing first keeps the heroes and AI entries of an
// earlier battle out of this one.
void SectionData::SetPVPData(const std::vector<const PVPEnemyData*>& opponents, const PVPHeroPool& pool) {
  EnemyHeros.clear();
  enemyAIDatas.clear();
  for (size_t i = 0; i < opponents.size(); ++i) {
    const PVPEnemyData& o = *opponents[i];
    BuildBelong side = i == 0 ? BuildBelong::Enemy : BuildBelong::YellowEnemy;
    for (const EnemyHeroData& hero : o.GetPVPHeros(side, pool)) EnemyHeros.push_back(hero);
    // Drawn one by one in this order so a seeded run repeats exactly.
    int qorl = PVPEnemyData::GetRandomValue(o.enemy_level_range);
    int brastle = PVPEnemyData::GetRandomValue(o.enemy_level_range);
    int qorlBingying = PVPEnemyData::GetRandomValue(o.build_level_range);
    int brastleBingying = PVPEnemyData::GetRandomValue(o.build_level_range);
    int jianta = PVPEnemyData::GetRandomValue(o.build_level_range);
    enemyAIDatas.emplace_back(side, o.AIaction_pro, o.AIaction_rate, qorl, brastle, qorlBingying,
                              brastleBingying, jianta, o.wujiang_kill_AIaction_level,
                              o.wujiang_kill_AIaction_rate, o.AItype);
  }
  // Only the first opponent decides the rewards; with no opponents the earlier rewards stay.
  if (!opponents.empty()) {
    winreward = opponents.front()->winreward;
    losereward = opponents.front()->losereward;
  }
  // Runs with or without opponents, so the earlier prefab is replaced either way.
  prefab = "1v1_level" + std::to_string(ConfigRandom().Range(1, 8));
}

const EnemyAIData& SectionData::GetEnemyAIData(BuildBelong side) const {
  for (const EnemyAIData& entry : enemyAIDatas) {
    if (entry.BuildBelong == side) return entry;
  }
  // Static, so the reference stays valid after the call; it is shared by every side that has no
  // entry.
  static const EnemyAIData none;
  return none;
}

// The pointer leads into enemyAIDatas, so it must not be kept across SetPVPData, which empties
// that list.
const EnemyAIData* SectionData::FindEnemyAIData(BuildBelong side) const {
  for (const EnemyAIData& entry : enemyAIDatas)
    if (entry.BuildBelong == side) return &entry;
  return nullptr;
}

std::optional<float> SectionData::GetParaNumber() const {
  // Without a "|" find gives npos and substr takes the whole text, so "30|5" and "30" both give
  // 30.
  return core::NumberParse::Float(para.substr(0, para.find('|')));
}

std::optional<SectionData::LevelBuildGoal> SectionData::GetOwnLevelBuildGoal() const {
  const std::vector<std::string> parts = core::SplitText(para, '|');
  // Exactly two parts are needed: "3|2" means three buildings of level 2 or higher, while "3"
  // alone gives no goal.
  if (parts.size() != 2) return std::nullopt;
  const std::optional<int32_t> count = core::NumberParse::Int32(parts[0]);
  const std::optional<int32_t> level = core::NumberParse::Int32(parts[1]);
  if (!count || !level) return std::nullopt;
  return LevelBuildGoal{*count, *level};
}

}  // namespace siege::battle
