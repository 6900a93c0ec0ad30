/*
 * Checks the battle's tables and runs the list of registered asset checks. Checker loads each
 * table on its own and notes the names of those that loaded, then reads the hero, skill and
 * military tables and compares the battle tables with them and with one another. The noted names
 * let checks pass over a table that did not load, so one broken file does not raise a flood of
 * follow-up problems. ValidateBattleTables wraps one Checker run and is itself a registered check;
 * ValidateAll runs the list in order, and AddCheck adds to it.
 */
#include "battle/validate/ConfigValidator.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "battle/data/ExpeditionTables.h"
#include "battle/data/records/CellReaders.h"
#include "battle/validate/BuffTableValidator.h"
#include "battle/validate/MapValidator.h"
#include "core/NumberParse.h"
#include "engine/Log.h"
#include "progression/ProgressionValidator.h"

namespace siege::battle {

namespace {

using core::Problem;
using core::Problems;

// The shared roster, used when the hero or skill table is not there to read.
const std::map<int, int> kRosterHeroSkill{{101, 1001}, {102, 1002}, {103, 1003}, {104, 1004}, {201, 2001},
                                          {202, 2002}, {203, 2003}, {205, 2005}, {301, 3001}, {302, 3002},
                                          {303, 3003}, {304, 3004}, {308, 3008}};
// Each skill of kRosterHeroSkill is here too, plus 9999, which belongs to no roster hero. Keep the
// two in step: while the roster is in use, a skill left out is reported as unknown wherever a
// skill-AI table has a column for it.
const std::set<int> kRosterSkills{1001, 1002, 1003, 1004, 2001, 2002, 2003,
                                  2005, 3001, 3002, 3003, 3004, 3008, 9999};
// Heroes the computer's skill AI can cast with.
const std::set<int> kCasterHeroes{101, 202, 203, 102, 201, 302, 301, 303};
// The messages below spell these limits out as 1..5, 1..60 and 149, so a changed limit needs its
// text changed too.
constexpr int kMaxGrade = 5;
constexpr int kMaxHeroLevel = 60;
// Chapters 1 to 13 must each have a row. Rows beyond 13 may stand without a main level but still
// need a story.
constexpr int kChapters = 13;
constexpr int kLeaderboardRows = 149;

std::string Path(const std::string& file) { return "tables/" + file; }

int LineOf(const std::string& file, size_t index) {
  for (const ExpeditionTables::Table& t : ExpeditionTables::TableList()) {
    if (file == t.file) return t.skip + static_cast<int>(index) + 1;
  }
  return 0;
}

// Serves one Run: the loaded tables, the lookup sets and the problem list all build up in its
// fields, and Run moves the list out.
class Checker {
 public:
  explicit Checker(const std::filesystem::path& root)
      : root_(root), reader_(ExpeditionTables::FolderReader(root / "tables")) {}

  Problems Run() {
    for (const ExpeditionTables::Table& table : ExpeditionTables::TableList()) {
      // Each table has its own try, so a broken one becomes a problem and the rest still load.
      // Exceptions other than ConfigError leave Run; ValidateAll turns them into a single
      // failed-check problem.
      try {
        // Must stand before LoadTable, so that the loader's messages are caught for
        // ReportSkippedHeroes.
        engine::LogCapture log;
        tables_.LoadTable(table, reader_);
        // Reached when LoadTable did not throw; later checks ask this set before they rely on a
        // table.
        loaded_.insert(table.file);
        ReportSkippedHeroes(table.file, log);
      } catch (const core::ConfigError& e) {
        // What the error carries itself comes first; a missing file name, line or detail is filled
        // from the table's name and the message text.
        Add(e.File().empty() ? table.file : e.File(), e.Line() > 0 ? e.Line() : LineInMessage(e.what()),
            e.Column(), e.Detail().empty() ? e.what() : e.Detail());
      }
    }
    // Comes before the checks, which look heroes, skills and top levels up in what it fills.
    ReadHeroes();
    CheckLevels("关卡表.csv", tables_.mainSections, false);
    CheckLevels("支线关卡表.csv", tables_.branchSections, false);
    CheckLevels("pvp关卡表.csv", tables_.pvpSections, true);
    CheckCampaign();
    CheckBuildings();
    CheckSkillTables("主线AI技能表.csv", tables_.csvSkillAIDatasMain);
    CheckSkillTables("AI技能表PVP（1v1）.csv", tables_.csvSkillAIDatasPVP);
    CheckArena();
    return std::move(problems_);
  }

 private:
  void Add(const std::string& file, int line, const std::string& column, const std::string& message) {
    problems_.push_back(Problem{Path(file), line, column, message});
  }
  bool Loaded(const char* file) const { return loaded_.count(file) != 0; }

  // The loader logs a malformed enemy-hero cell and goes on; here it is a problem.
  void ReportSkippedHeroes(const std::string& file, const engine::LogCapture& log) {
    const std::vector<SectionData>* levels = file == "关卡表.csv"       ? &tables_.mainSections
                                             : file == "支线关卡表.csv" ? &tables_.branchSections
                                             : file == "pvp关卡表.csv"  ? &tables_.pvpSections
                                                                        : nullptr;
    if (levels == nullptr) return;
    const std::string prefix = SectionData::kEnemyHeroError;
    for (const engine::LogRecord& record : log.Records()) {
      if (record.text.rfind(prefix, 0) != 0) continue;
      auto id = core::NumberParse::Int32(record.text.substr(prefix.size()));
      int line = 0;
      for (size_t i = 0; id && i < levels->size(); ++i) {
        if ((*levels)[i].levelid == *id) {
          line = LineOf(file, i);
          break;
        }
      }
      Add(file, line, "boss",
          "an enemy hero is not \"id,grade,level\"; it and the heroes after it are skipped");
    }
  }

  // The reader names the line of a short row in its message.
  static int LineInMessage(const std::string& message) {
    std::smatch m;
    static const std::regex line(R"(\(line (\d+)\))");
    if (std::regex_search(message, m, line)) return core::NumberParse::Int32(m[1].str()).value_or(0);
    return 0;
  }

  void ReadHeroes() {
    // The roster goes in first and is replaced as a whole, and only by a table that gave at least
    // one id. A table that fails halfway leaves it untouched, as the rows gather in a local map.
    heroSkill_ = kRosterHeroSkill;
    skills_ = kRosterSkills;
    try {
      std::vector<core::RowMap> rows = core::CsvReader::Flat(reader_("武将说明.csv", 3));
      std::map<int, int> heroes;
      for (const core::RowMap& row : rows) {
        auto id = core::NumberParse::Int32(row.count("hero_id") ? row.at("hero_id") : "");
        auto skill = core::NumberParse::Int32(row.count("skill_id") ? row.at("skill_id") : "");
        // A hero whose skill cell cannot be read still counts as known, with skill 0.
        if (id) heroes[*id] = skill.value_or(0);
      }
      if (!heroes.empty()) heroSkill_ = heroes;
    } catch (const std::exception&) {
      // The hero table's own checks report it; the roster stands in.
    }
    try {
      std::vector<core::RowMap> rows = core::CsvReader::Flat(reader_("技能说明.csv", 3));
      std::set<int> skills;
      for (const core::RowMap& row : rows) {
        auto id = core::NumberParse::Int32(row.count("skill_id") ? row.at("skill_id") : "");
        if (!id) continue;
        skills.insert(*id);
        // There is no roster of types: without a readable type, or without the skill table, a
        // skill's modes are checked for their range but not for how it is cast.
        if (auto type = core::NumberParse::Int32(row.count("skilltype") ? row.at("skilltype") : ""))
          skillType_[*id] = *type;
      }
      if (!skills.empty()) skills_ = skills;
    } catch (const std::exception&) {
    }
    for (const auto& [file, top] :
         {std::pair{"士兵升级表.csv", &soldierTop_}, std::pair{"建筑升级.csv", &buildingTop_}}) {
      try {
        for (const core::RowMap& row : core::CsvReader::Flat(reader_(file, 3))) {
          auto level = core::NumberParse::Int32(row.count("Level") ? row.at("Level") : "");
          // The highest Level found is the top. It stays 0 when the file cannot be read, which
          // CheckMilitary takes as nothing to compare with.
          if (level) *top = std::max(*top, *level);
        }
      } catch (const std::exception&) {
      }
    }
  }

  // Military levels the computer sides use must be rows of the military tables.
  void CheckMilitary(const std::string& file, int line, const EnemyAIData& ai) {
    // Ties a column to its value and range. The two levels measured against soldierTop_ start at
    // 1, the three against buildingTop_ may be 0. With a soldier top of 20, a value of 0 or 21 is
    // reported.
    struct Level {
      const char* column;
      int value;
      int low;
      int top;
    };
    for (const Level& l :
         {Level{"enemy_qorl_level", ai.enemy_qorl_level, 1, soldierTop_},
          Level{"enemy_brastle_level", ai.enemy_brastle_level, 1, soldierTop_},
          Level{"enemy_qorlbingying_level", ai.enemy_qorlbingying_level, 0, buildingTop_},
          Level{"enemy_brastlebingying_level", ai.enemy_brastlebingying_level, 0, buildingTop_},
          Level{"enemy_jianta_level", ai.enemy_jianta_level, 0, buildingTop_}}) {
      if (l.top == 0) continue;  // the military table is not there to compare with
      if (l.value < l.low || l.value > l.top)
        Add(file, line, l.column,
            "level " + std::to_string(l.value) + " is not " + std::to_string(l.low) + ".." +
                std::to_string(l.top));
    }
  }

  void CheckEnemyHero(const std::string& file, int line, int heroId, int grade, int level, bool castWithAI,
                      const std::string& column) {
    if (!heroSkill_.count(heroId)) {
      Add(file, line, column, "unknown hero id " + std::to_string(heroId));
      // Nothing more can be told of an unknown hero, so one problem is enough.
      return;
    }
    if (grade < 1 || grade > kMaxGrade)
      Add(file, line, column,
          "hero " + std::to_string(heroId) + " grade " + std::to_string(grade) + " is not 1..5");
    if (level < 1 || level > kMaxHeroLevel)
      Add(file, line, column,
          "hero " + std::to_string(heroId) + " level " + std::to_string(level) + " is not 1..60");
    if (castWithAI && !kCasterHeroes.count(heroId))
      Add(file, line, column,
          "hero " + std::to_string(heroId) + " has no skill-AI caster; it would never cast");
  }

  void CheckSkillAI(const std::string& file, int line, const std::string& column, int aiLevel,
                    const std::vector<int>& heroIds, const std::map<int, SkillAIDataNew>& table,
                    const char* tableFile) {
    // A table that did not load has been reported already; comparing with it would flag levels
    // that are in order.
    if (!loaded_.count(tableFile)) return;
    auto row = table.find(aiLevel);
    if (row == table.end()) {
      // A level without enemy heroes casts nothing, so its skill-AI level may be absent from the
      // table.
      if (!heroIds.empty())
        Add(file, line, column, "skill-AI level " + std::to_string(aiLevel) + " is not in " + tableFile);
      return;
    }
    for (int hero : heroIds) {
      auto skill = heroSkill_.find(hero);
      // Unknown heroes are reported by CheckEnemyHero.
      if (skill == heroSkill_.end()) continue;
      // With the roster, hero 101 has skill 1001, so the row of this AI level must have a column
      // 1001.
      if (!row->second.dict_AIPercentData.count(skill->second))
        Add(file, line, column,
            "skill " + std::to_string(skill->second) + " of hero " + std::to_string(hero) +
                " has no column in " + tableFile);
    }
  }

  void CheckAIRefs(const std::string& file, int line, int aiType, const std::vector<float>& pro) {
    if (pro.size() != AIData::kWeights)
      Add(file, line, "AIaction_pro", "expected 4 weights \"a|b|c|d\", got " + std::to_string(pro.size()));
    if (aiType < 1 || aiType > 4)
      Add(file, line, "AItype", "AI level " + std::to_string(aiType) + " is not 1..4");
    // One lookup serves both tables although they name the level field differently: the requires
    // test picks AILevel where the record has it and AItype otherwise, at compile time.
    auto has = [aiType](const auto& list) {
      return std::any_of(list.begin(), list.end(), [aiType](const auto& r) {
        if constexpr (requires { r.AILevel; })
          return r.AILevel == aiType;
        else
          return r.AItype == aiType;
      });
    };
    if (Loaded("AI表.csv") && !has(tables_.CsvAIData))
      Add(file, line, "AItype", "AI level " + std::to_string(aiType) + " is not in AI表.csv");
    if (Loaded("AI攻击权重表.csv") && !has(tables_.csvAIAttackWeightDatas))
      Add(file, line, "AItype", "AI level " + std::to_string(aiType) + " is not in AI攻击权重表.csv");
  }

  void CheckLevels(const char* file, const std::vector<SectionData>& levels, bool arena) {
    if (!Loaded(file)) return;
    // Ids are compared within one file; the same id in two level files is not reported.
    std::set<int> ids;
    for (size_t i = 0; i < levels.size(); ++i) {
      const SectionData& s = levels[i];
      int line = LineOf(file, i);
      if (!ids.insert(s.levelid).second)
        Add(file, line, "ID",
            "repeated level id " + std::to_string(s.levelid) + " (lookups see only the first)");
      if (!arena && Loaded("章节表.csv") &&
          std::none_of(tables_.chapters.begin(), tables_.chapters.end(),
                       [&](const auto& c) { return c.ChapterId == s.chapterid; }))
        Add(file, line, "chapterid", "chapter " + std::to_string(s.chapterid) + " is not in 章节表.csv");
      if (s.time <= 0) Add(file, line, "time", "the countdown must be above 0");
      if (s.fight_mul <= 0) Add(file, line, "fight_mul", "the speed factor must be above 0");
      if (s.mission_type == MissionType::OccupySpecific && !s.GetParaNumber())
        Add(file, line, "para", "OccupySpecific needs the seconds to hold, got \"" + s.para + "\"");
      if (s.mission_type == MissionType::OwnLevelBuild && !s.GetOwnLevelBuildGoal())
        Add(file, line, "para", "OwnLevelBuild needs \"count|level\", got \"" + s.para + "\"");
      if (arena) continue;  // opponents replace the arena rows' heroes and AI
      // The ids are gathered over the whole row first, as the skill-AI check below needs the full
      // list.
      std::vector<int> heroIds;
      for (const EnemyHeroData& h : s.EnemyHeros) {
        CheckEnemyHero(file, line, h.HeroId, h.HeroLevel.Grade, h.HeroLevel.Level, true, "boss");
        heroIds.push_back(h.HeroId);
      }
      for (const EnemyAIData& ai : s.enemyAIDatas) {
        CheckAIRefs(file, line, ai.AILevelType, ai.AIaction_pro);
        CheckMilitary(file, line, ai);
        if (ai.AIaction_rate <= 0) Add(file, line, "AIaction_rate", "the AI interval must be above 0");
        CheckSkillAI(file, line, "wujiang_kill_AIaction_level", ai.wujiang_kill_AIaction_level, heroIds,
                     tables_.csvSkillAIDatasMain, "主线AI技能表.csv");
        break;  // a second (yellow) entry is a copy of the first
      }
    }
  }

  void CheckCampaign() {
    if (Loaded("章节表.csv")) {
      // The two loops look both ways: here each expected chapter needs a row, and below each row
      // up to 13 needs a main level to play.
      for (int c = 1; c <= kChapters; ++c) {
        if (std::none_of(tables_.chapters.begin(), tables_.chapters.end(),
                         [c](const auto& r) { return r.ChapterId == c; }))
          Add("章节表.csv", 0, "chapterid", "chapter " + std::to_string(c) + " has no row");
      }
      for (size_t i = 0; i < tables_.chapters.size(); ++i) {
        int id = tables_.chapters[i].ChapterId;
        if (Loaded("关卡表.csv") && id <= kChapters &&
            std::none_of(tables_.mainSections.begin(), tables_.mainSections.end(),
                         [id](const auto& s) { return s.chapterid == id; }))
          Add("章节表.csv", LineOf("章节表.csv", i), "chapterid",
              "chapter " + std::to_string(id) + " has no main level");
        if (Loaded("主线章节剧情.csv") && !tables_.mainPlots.count(id))
          Add("章节表.csv", LineOf("章节表.csv", i), "chapterid",
              "chapter " + std::to_string(id) + " has no story in 主线章节剧情.csv");
      }
    }
    if (Loaded("支线关卡表.csv")) {
      for (size_t i = 0; i < tables_.branchSections.size(); ++i) {
        int id = tables_.branchSections[i].levelid;
        int line = LineOf("支线关卡表.csv", i);
        if (Loaded("支线剧情.csv") && !tables_.branchPlots.count(id))
          Add("支线关卡表.csv", line, "ID",
              "branch level " + std::to_string(id) + " has no story in 支线剧情.csv");
        // The star column is matched against the level id: branch level 7 needs a reward row with
        // star 7.
        if (Loaded("支线通关奖励表.csv") &&
            std::none_of(tables_.branchRewards.begin(), tables_.branchRewards.end(),
                         [id](const auto& r) { return r.star == id; }))
          Add("支线关卡表.csv", line, "ID",
              "branch level " + std::to_string(id) + " has no star reward in 支线通关奖励表.csv");
      }
    }
    for (size_t i = 0; i < tables_.branchRewards.size(); ++i) {
      // The loop goes over the addresses of the row's own cells, so comparing the address tells
      // which column to name.
      for (const auto* cell : {&tables_.branchRewards[i].free_reward, &tables_.branchRewards[i].ad_reward})
        CheckFragments("支线通关奖励表.csv", LineOf("支线通关奖励表.csv", i),
                       cell == &tables_.branchRewards[i].free_reward ? "freereward" : "ADreward", *cell);
    }
  }

  void CheckFragments(const std::string& file, int line, const std::string& column,
                      const economy::ArenaRewardItem& item) {
    for (const economy::HeroFragment& f : item.ToBonus().GetHeroFragments()) {
      if (!heroSkill_.count(f.HeroId))
        Add(file, line, column, "fragments of unknown hero " + std::to_string(f.HeroId));
    }
  }

  void CheckBuildings() {
    if (!Loaded("远征建筑表.csv")) return;
    std::map<int, int> last;
    for (size_t i = 0; i < tables_.builds.size(); ++i) {
      const ExpeditionBuildData& b = tables_.builds[i];
      int line = LineOf("远征建筑表.csv", i);
      if (b.buildid < 1 || b.buildid > 5)
        Add("远征建筑表.csv", line, "buildid", "building kind " + std::to_string(b.buildid) + " is not 1..5");
      // Counted for each kind apart, so rows of different kinds may mix. A kind's first row must
      // be level 1.
      int expected = last.count(b.buildid) ? last[b.buildid] + 1 : 1;
      if (b.level != expected)
        Add("远征建筑表.csv", line, "level",
            "kind " + std::to_string(b.buildid) + " level " + std::to_string(b.level) + " should be " +
                std::to_string(expected) + " (levels rise by 1 from 1)");
      // Takes the level found, not the expected one, so a gap is reported once: 1, 2, 4, 5 flags 4
      // and then accepts 5.
      last[b.buildid] = b.level;
      if (b.limit < 0) Add("远征建筑表.csv", line, "limit", "capacity below 0");
      // Kind 5 may have no growth interval, and the loop at the end does not ask for its rows
      // either.
      if (b.buildid != 5 && b.recoveryspeed <= 0)
        Add("远征建筑表.csv", line, "recoveryspeed", "growth interval must be above 0");
      // Towers fire every 1 - 0.15 x level seconds.
      if (b.buildid == 3 && b.level >= 7)
        Add("远征建筑表.csv", line, "level", "tower levels from 7 on fire at no interval");
    }
    for (int kind = 1; kind <= 4; ++kind) {
      if (!last.count(kind))
        Add("远征建筑表.csv", 0, "buildid", "building kind " + std::to_string(kind) + " has no rows");
    }
  }

  void CheckSkillTables(const char* file, const std::map<int, SkillAIDataNew>& table) {
    if (!Loaded(file)) return;
    size_t i = 0;
    for (const auto& [level, row] : table) {
      int line = LineOf(file, i++);  // map order is level order; the tables are written that way
      for (const auto& [skill, data] : row.dict_AIPercentData) {
        std::string column = std::to_string(skill);
        if (!skills_.count(skill)) Add(file, line, column, "unknown skill id " + column);
        float sum = 0;
        for (size_t k = 0; k < data.modes.size(); ++k) {
          int mode = data.modes[k];
          // A mode out of range is reported once and not tested for fit.
          if (mode < 1 || mode > 20) {
            Add(file, line, column, "mode " + std::to_string(mode) + " is not 1..20");
          } else if (auto type = skillType_.find(skill);
                     type != skillType_.end() && !ModeFits(type->second, mode)) {
            Add(file, line, column,
                "mode " + std::to_string(mode) + " does not fit a skill cast " + CastName(type->second) +
                    "; it would never cast");
          }
          // The lists modes and percents run in step: entry k of one belongs to entry k of the
          // other.
          sum += data.percents[k];
        }
        // The weights are fractions, so 1 is 100. The small slack lets float rounding pass, as a
        // sum meant to be 1 may land just above it. A sum below 1 is not reported.
        if (sum > 1.0001f) Add(file, line, column, "weights add up to more than 100");
      }
    }
  }

  // Skill types of the skill table: 1 cast at once, 3 at an area, others at a building.
  static bool ModeFits(int skillType, int mode) {
    // Mode 16 fits skills cast at once, and mode 9 is in neither list, so it is reported for each
    // skill whose type is known.
    bool area = (mode >= 1 && mode <= 8) || mode == 14 || mode == 15;
    bool building = (mode >= 10 && mode <= 13) || (mode >= 17 && mode <= 20);
    if (skillType == 1) return mode == 16;
    if (skillType == 3) return area;
    return building;
  }
  static std::string CastName(int skillType) {
    // Has to group the types as ModeFits does, or the message names the wrong cast.
    return skillType == 1 ? "at once" : skillType == 3 ? "at an area" : "at a building";
  }

  void CheckArena() {
    if (Loaded("pvp段位表.csv")) {
      const auto& dans = tables_.dans;
      for (size_t i = 0; i < dans.size(); ++i) {
        int line = LineOf("pvp段位表.csv", i);
        // The row's position has to equal the number of its dan, starting at 0. The message caps
        // the expected dan at 35, so surplus rows still get a name.
        if (static_cast<int>(dans[i].RankDan) != static_cast<int>(i))
          Add("pvp段位表.csv", line, "rank",
              "dan " + RankDanName(dans[i].RankDan) + " out of order; expected " +
                  RankDanName(static_cast<RankDan>(std::min<size_t>(i, 35))));
        if (dans[i].lowestScore > dans[i].highestScore)
          Add("pvp段位表.csv", line, "highestScore", "below lowestScore");
        // Both ends belong to a dan: after 0 to 99 the next must start at 100 or higher. Gaps are
        // not reported.
        if (i > 0 && dans[i].lowestScore <= dans[i - 1].highestScore)
          Add("pvp段位表.csv", line, "lowestScore", "overlaps the dan before");
      }
      if (dans.size() != kRankDanCount)
        Add("pvp段位表.csv", 0, "rank", "expected 36 dans, got " + std::to_string(dans.size()));
    }
    if (Loaded("pvp段位对手表.csv")) {
      for (size_t i = 0; i < tables_.pvpEnemies.size(); ++i) {
        const PVPEnemyData& e = tables_.pvpEnemies[i];
        int line = LineOf("pvp段位对手表.csv", i);
        CheckAIRefs("pvp段位对手表.csv", line, e.AItype, e.AIaction_pro);
        if (e.general_star_range < 1 || e.general_star_range > kMaxGrade)
          Add("pvp段位对手表.csv", line, "general_star_range", "grade is not 1..5");
        auto [low, high] = ParseRange(e.general_level_range);
        if (low < 1 || high > kMaxHeroLevel)
          Add("pvp段位对手表.csv", line, "general_level_range", "hero levels are not within 1..60");
        if (Loaded("AI技能表PVP（1v1）.csv") &&
            !tables_.csvSkillAIDatasPVP.count(e.wujiang_kill_AIaction_level))
          Add("pvp段位对手表.csv", line, "wujiang_kill_AIaction_level",
              "skill-AI level " + std::to_string(e.wujiang_kill_AIaction_level) +
                  " is not in AI技能表PVP（1v1）.csv");
      }
      // Each dan needs an opponent in each of the five grades, and each missing pair is a problem
      // of its own.
      for (int dan = 0; dan < kRankDanCount; ++dan) {
        for (int grade = 1; grade <= 5; ++grade) {
          if (std::none_of(tables_.pvpEnemies.begin(), tables_.pvpEnemies.end(), [&](const PVPEnemyData& e) {
                return static_cast<int>(e.rank) == dan && e.Grade == grade;
              }))
            Add("pvp段位对手表.csv", 0, "grade",
                "no opponent for dan " + RankDanName(static_cast<RankDan>(dan)) + " grade " +
                    std::to_string(grade));
        }
      }
    }
    if (Loaded("pvp奖励表.csv") && Loaded("pvp段位表.csv")) {
      for (size_t i = 0; i < tables_.pvpRewards.size(); ++i) {
        // Reward rows point to a dan by its name, so renaming a dan means renaming it in both
        // tables.
        const std::string& name = tables_.pvpRewards[i].rankDanName;
        if (std::none_of(tables_.dans.begin(), tables_.dans.end(),
                         [&](const auto& d) { return d.rankName == name; }))
          Add("pvp奖励表.csv", LineOf("pvp奖励表.csv", i), "rank", "no dan is named \"" + name + "\"");
      }
    }
    if (Loaded("pvp匹配权重表.csv")) {
      for (int state = 1; state <= 3; ++state) {
        if (std::none_of(tables_.matchingRules.begin(), tables_.matchingRules.end(),
                         [state](const auto& r) { return r.ID == state; }))
          Add("pvp匹配权重表.csv", 0, "state", "matching state " + std::to_string(state) + " has no row");
      }
      // The grade roll runs 0..99 and takes the first running sum reaching it.
      for (size_t i = 0; i < tables_.matchingRules.size(); ++i) {
        const int line = LineOf("pvp匹配权重表.csv", i);
        // Wide enough that large int weights cannot overflow the sum.
        int64_t sum = 0;
        for (size_t g = 0; g < tables_.matchingRules[i].aiLevels.size(); ++g) {
          const int w = tables_.matchingRules[i].aiLevels[g];
          if (w < 0) Add("pvp匹配权重表.csv", line, "level" + std::to_string(g + 1), "weight below 0");
          sum += std::max(w, 0);
        }
        // 99 is enough, since that is the highest roll: 20, 20, 20, 20 and 19 pass, while 98 in
        // all would leave roll 99 without a grade.
        if (sum < 99)
          Add("pvp匹配权重表.csv", line, "level1",
              "the five weights add up to " + std::to_string(sum) + ", less than 99: some rolls find no grade");
      }
    }
    if (Loaded("随机名称表.csv")) {
      int n = static_cast<int>(tables_.randomNames.size());
      for (int id = 1; id < n; ++id) {
        if (!tables_.randomNames.count(id))
          Add("随机名称表.csv", 0, "id",
              "ids must run 1.." + std::to_string(n) + "; " + std::to_string(id) + " is missing");
      }
    }
    if (Loaded("竞技场排行榜.csv")) {
      if (tables_.rankDatas.size() < kLeaderboardRows)
        Add("竞技场排行榜.csv", 0, "placing",
            "the leaderboard needs at least 149 rows, got " + std::to_string(tables_.rankDatas.size()));
      std::set<std::string> names;
      for (size_t i = 0; i < tables_.rankDatas.size(); ++i) {
        if (!names.insert(tables_.rankDatas[i].name).second)
          Add("竞技场排行榜.csv", LineOf("竞技场排行榜.csv", i), "name", "repeated name");
      }
    }
    if (Loaded("通行证奖励表.csv")) {
      const auto& cards = tables_.passCards;
      if (cards.empty()) Add("通行证奖励表.csv", 0, "level", "the pass card has no tiers");
      for (size_t i = 0; i < cards.size(); ++i) {
        int line = LineOf("通行证奖励表.csv", i);
        if (cards[i].lowestScore >= cards[i].highestScore)
          Add("通行证奖励表.csv", line, "highestScore", "must be above lowestScore");
        // Unlike the dans, tiers may touch: after 0 to 100 the next may start at 100.
        if (i > 0 && cards[i].lowestScore < cards[i - 1].highestScore)
          Add("通行证奖励表.csv", line, "lowestScore", "overlaps the tier before");
        CheckFragments("通行证奖励表.csv", line, "freeReward", cards[i].freeReward);
        CheckFragments("通行证奖励表.csv", line, "ADReward", cards[i].ADReward);
      }
    }
  }

  std::filesystem::path root_;
  TableReader reader_;
  ExpeditionTables tables_;
  std::set<std::string> loaded_;
  // Hero id to skill id, from the hero table or the roster.
  std::map<int, int> heroSkill_;
  std::set<int> skills_;
  std::map<int, int> skillType_;
  int soldierTop_ = 0;
  int buildingTop_ = 0;
  Problems problems_;
};

}  // namespace

core::Problems ConfigValidator::ValidateBattleTables(const std::filesystem::path& assetsRoot) {
  return Checker(assetsRoot).Run();
}

namespace {
std::vector<ConfigValidator::Check>& AllChecks();
}

const std::vector<ConfigValidator::Check>& ConfigValidator::Checks() { return AllChecks(); }

// A check whose name is taken is dropped, so the first one stays and a repeated call changes
// nothing. Not to be called from inside a running check: push_back may move the list ValidateAll
// is walking.
void ConfigValidator::AddCheck(Check check) {
  for (const Check& c : AllChecks())
    if (c.name == check.name) return;
  AllChecks().push_back(std::move(check));
}

namespace {
std::vector<ConfigValidator::Check>& AllChecks() {
  using Check = ConfigValidator::Check;
  // Built at the first call, so AddCheck also works from the start-up code of other source files,
  // before main. The built-in checks come first and run first.
  static std::vector<Check> checks{
      {"battle tables", "tables/", &ConfigValidator::ValidateBattleTables},
      {"maps", "maps/", [](const std::filesystem::path& root) { return ValidateMaps(root); }},
      {"buff tables", "tables/", [](const std::filesystem::path& root) { return ValidateBuffTables(root); }},
      {"hero and military tables", "tables/",
       [](const std::filesystem::path& root) { return progression::ValidateProgressionTables(root); }},
  };
  return checks;
}
}  // namespace

core::Problems ConfigValidator::ValidateAll(const std::filesystem::path& assetsRoot) {
  Problems all;
  for (const Check& check : Checks()) {
    Problems found;
    try {
      // A check that throws loses what it had found and leaves one problem for its folder; the
      // checks after it still run.
      found = check.run(assetsRoot);
    } catch (const std::exception& e) {
      found.push_back(Problem{check.folder, 0, "", check.name + " check failed: " + e.what()});
    }
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

}  // namespace siege::battle
