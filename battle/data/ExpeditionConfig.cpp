/*
 * Holds the loaded battle tables in one process-wide State and answers lookups over them. Get
 * returns the tables, reading them on first use, and Need adds a group whose reading was put off,
 * so a load error can surface in a plain lookup. A missing row gives nullptr in some lookups and a
 * ConfigError through NotFound in others. References and pointers into the tables end with the
 * next LoadWith or ResetForTests.
 */
#include "battle/data/ExpeditionConfig.h"

#include "battle/data/records/CellReaders.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "core/ValueControl.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::battle {

namespace {

constexpr int kChapters = 13;

using Group = ExpeditionTables::Group;

// No tables and no failure means nothing was read yet; a failure without tables means the load was
// tried and failed. loaded and failures hold the same for each group, indexed by the Group number.
struct State {
  std::unique_ptr<ExpeditionTables> tables;
  std::exception_ptr failure;
  // Groups left to their first use come later, from the same reader.
  TableReader reader;
  std::array<bool, ExpeditionTables::kGroups> loaded{};
  std::array<std::exception_ptr, ExpeditionTables::kGroups> failures;
};

State& TheState() {
  static State state;
  return state;
}

// Being noreturn lets functions that return a reference end in this call without a return
// statement.
[[noreturn]] void NotFound(const std::string& what) {
  throw core::ConfigError("battle configuration: " + what);
}

// back() on an empty vector is undefined, so an empty table throws first.
const PassCardData& LastCard(const ExpeditionTables& t) {
  if (t.passCards.empty()) NotFound("the pass-card table has no rows");
  return t.passCards.back();
}

}  // namespace

void ExpeditionConfig::LoadWith(const TableReader& reader, Reading reading) {
  State& state = TheState();
  // Starting over drops the earlier tables, errors and group marks, so whatever pointed into the
  // old tables dangles from here on.
  state = State{};
  try {
    std::unique_ptr<ExpeditionTables> tables;
    if (reading == Reading::AllNow) {
      tables = std::make_unique<ExpeditionTables>(ExpeditionTables::Load(reader));
      state.loaded.fill(true);
    } else {
      tables = std::make_unique<ExpeditionTables>();
      tables->LoadGroup(reader, Group::Always);
      // The reader is copied because Need calls it after this function has returned; whatever it
      // captures must live that long.
      state.reader = reader;
      state.loaded[static_cast<size_t>(Group::Always)] = true;
    }
    // Stored last, so a reader that throws leaves tables null and IsLoaded false.
    state.tables = std::move(tables);
  } catch (const core::ConfigError& e) {
    engine::Log::Error(std::string("读取错误：") + e.what());
    // Get rethrows this instead of reading the files again. Another type of exception is not kept,
    // so the next Get would start a new load.
    state.failure = std::current_exception();
    throw;
  }
}

void ExpeditionConfig::LoadFrom(const std::filesystem::path& tablesFolder, Reading reading) {
  LoadWith(ExpeditionTables::FolderReader(tablesFolder), reading);
}

void ExpeditionConfig::ResetForTests() { TheState() = State{}; }

bool ExpeditionConfig::IsLoaded() { return TheState().tables != nullptr; }

ExpeditionTables& ExpeditionConfig::Get() {
  State& state = TheState();
  if (state.tables) return *state.tables;
  if (state.failure) std::rethrow_exception(state.failure);
  LoadWith([](const std::string& file, int skip) { return core::CsvReader::Read(file, skip); });
  return *state.tables;
}

// Get runs first because it may itself do the loading and set the marks tested below. A group that
// is in, or that failed with a ConfigError, is not read again before the next LoadWith or reset.
ExpeditionTables& ExpeditionConfig::Need(Group group) {
  ExpeditionTables& tables = Get();
  State& state = TheState();
  const auto g = static_cast<size_t>(group);
  if (state.loaded[g]) return tables;
  if (state.failures[g]) std::rethrow_exception(state.failures[g]);
  try {
    tables.LoadGroup(state.reader, group);
  } catch (const core::ConfigError& e) {
    // What was read before the failure stays out of reach: every lookup of the group throws this again.
    engine::Log::Error(std::string("读取错误：") + e.what());
    state.failures[g] = std::current_exception();
    throw;
  }
  state.loaded[g] = true;
  return tables;
}

ExpeditionTables& ExpeditionConfig::Arena() { return Need(Group::Arena); }

// Main and PVPVP need nothing beyond what Get loads; PVP and Branch levels pull in their own group
// on first use.
ExpeditionTables& ExpeditionConfig::Sections(SectionType type) {
  return type == SectionType::PVP      ? Arena()
         : type == SectionType::Branch ? Need(Group::Branch)
                                       : Get();
}

const ExpeditionTables& ExpeditionConfig::Tables() {
  for (Group group : {Group::Branch, Group::Story, Group::Arena}) Need(group);
  return Get();
}

// --- Level records ---

SectionData* ExpeditionConfig::GetSection(int level, SectionType type) {
  ExpeditionTables& t = Sections(type);
  // PVPVP falls through to the main levels. The record returned is the stored one, not const, so a
  // change to it is seen by later lookups.
  std::vector<SectionData>& list = type == SectionType::PVP      ? t.pvpSections
                                   : type == SectionType::Branch ? t.branchSections
                                                                 : t.mainSections;
  for (SectionData& s : list) {
    if (s.levelid == level) return &s;
  }
  return nullptr;
}

std::vector<const SectionData*> ExpeditionConfig::GetChpaterSecitons(int chapterid, SectionType type) {
  // Anything but Branch is read as Main here, while the two maximum lookups below treat anything
  // but Main as Branch.
  const ExpeditionTables& t = Sections(type == SectionType::Branch ? type : SectionType::Main);
  const std::vector<SectionData>& list = type == SectionType::Branch ? t.branchSections : t.mainSections;
  std::vector<const SectionData*> found;
  for (const SectionData& s : list) {
    if (s.chapterid == chapterid) found.push_back(&s);
  }
  return found;
}

bool ExpeditionConfig::IsMaxSectionLevel(int level) {
  // True for an id no main level has: with levels 1 to 100, 101 gives true and 100, the last level
  // itself, gives false.
  const auto& list = Get().mainSections;
  return std::none_of(list.begin(), list.end(), [level](const SectionData& s) { return s.levelid == level; });
}

int ExpeditionConfig::OnGetMaxSectionLevel(SectionType type) {
  const ExpeditionTables& t = Sections(type == SectionType::Main ? type : SectionType::Branch);
  const auto& list = type == SectionType::Main ? t.mainSections : t.branchSections;
  if (list.empty()) NotFound("the level table is empty");
  // Takes the last row, not the highest id, so the table must list its levels in rising order.
  return list.back().levelid;
}

int ExpeditionConfig::GetMaxChapterId(SectionType type) {
  const ExpeditionTables& t = Sections(type == SectionType::Main ? type : SectionType::Branch);
  const auto& list = type == SectionType::Main ? t.mainSections : t.branchSections;
  if (list.empty()) NotFound("the level table is empty");
  return list.back().chapterid;
}

int ExpeditionConfig::OnGetMaxSectionByChapter(int chapterid) {
  // Compares the ids, so row order does not matter here; a chapter without levels gives 0.
  int best = 0;
  for (const SectionData& s : Get().mainSections) {
    if (s.chapterid == chapterid) best = std::max(best, s.levelid);
  }
  return best;
}

const SectionData* ExpeditionConfig::GetBranchSection(int level) {
  return GetSection(level, SectionType::Branch);
}

float ExpeditionConfig::GetChapterProgress() {
  const SectionData* current = GetSection(core::ValueControl::GameLevel(), SectionType::Main);
  if (current == nullptr) return 1.0f;  // past the last level: the campaign is through
  // Chapter 5 gives 5/13, about 0.38. The cap keeps a chapter above 13 at 1, and the casts avoid
  // whole-number division, which would give 0.
  return static_cast<float>(std::min(current->chapterid, kChapters)) / static_cast<float>(kChapters);
}

// --- Campaign records ---

const campaign::ChapterData* ExpeditionConfig::GetChapterData(int chapterid) {
  for (const campaign::ChapterData& c : Need(Group::Story).chapters) {
    if (c.ChapterId == chapterid) return &c;
  }
  return nullptr;
}

const campaign::ChapterData* ExpeditionConfig::GetMainPlotChapterData(int chapterid) {
  // Chapters past kChapters reuse its record: 15 reads chapter 13.
  return GetChapterData(std::min(chapterid, kChapters));
}

bool ExpeditionConfig::IsPayChapter(int chapterid) {
  const campaign::ChapterData* chapter = GetChapterData(chapterid);
  if (chapter == nullptr) NotFound("no chapter " + std::to_string(chapterid) + " in 章节表.csv");
  return chapter->Cost > 0;
}

const std::vector<campaign::BranchStarRewardData>& ExpeditionConfig::GetAllBranchRewards() {
  return Get().branchRewards;
}

const campaign::BranchStarRewardData& ExpeditionConfig::GetBranchStarRewardData(int levelID) {
  for (const auto& r : Get().branchRewards) {
    if (r.star == levelID) return r;
  }
  NotFound("no star reward for branch level " + std::to_string(levelID) + " in 支线通关奖励表.csv");
}

const campaign::BranchPlotData& ExpeditionConfig::GetBranchPlotData(int id) {
  const auto& map = Need(Group::Story).branchPlots;
  auto it = map.find(id);
  if (it == map.end()) NotFound("no story for branch level " + std::to_string(id) + " in 支线剧情.csv");
  return it->second;
}

// For levels that may have no story: nullptr where GetBranchPlotData throws.
const campaign::BranchPlotData* ExpeditionConfig::FindBranchPlotData(int id) {
  const auto& map = Need(Group::Story).branchPlots;
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

const campaign::MainPlotData& ExpeditionConfig::GetMainPlotData(int id) {
  const auto& map = Need(Group::Story).mainPlots;
  auto it = map.find(id);
  if (it == map.end()) NotFound("no story for chapter " + std::to_string(id) + " in 主线章节剧情.csv");
  return it->second;
}

// --- Battle buildings ---

const ExpeditionBuildData* ExpeditionConfig::GetBuild(int id, int level) {
  for (const ExpeditionBuildData& b : Get().builds) {
    if (b.buildid == id && b.level == level) return &b;
  }
  return nullptr;
}

int ExpeditionConfig::GetBuildMaxLevel(int id) {
  const auto& builds = Get().builds;
  // Searching from the end finds the kind's last row, so the rows of a kind must be in rising
  // level order. Levels 1, 2, 3 give 3.
  for (auto it = builds.rbegin(); it != builds.rend(); ++it) {
    if (it->buildid == id) return it->level;
  }
  NotFound("no rows for building kind " + std::to_string(id) + " in 远征建筑表.csv");
}

// --- Arena and pass card ---

const std::vector<RankDanData>& ExpeditionConfig::GetAllDanDatas() { return Arena().dans; }
const std::vector<RankData>& ExpeditionConfig::GetRankDatas() { return Arena().rankDatas; }
const std::vector<PassCardData>& ExpeditionConfig::GetAllPassCardDatas() { return Get().passCards; }

const RankDanData* ExpeditionConfig::GetDanData(RankDan dan) {
  for (const RankDanData& d : Arena().dans) {
    if (d.RankDan == dan) return &d;
  }
  return nullptr;
}

const RankDanData* ExpeditionConfig::GetDanData(int score) {
  const auto& dans = Arena().dans;
  if (dans.empty()) return nullptr;
  if (score == 0) return &dans.front();
  for (const RankDanData& d : dans) {
    // Both ends belong to the row: with a row from 100 to 199, 100 and 199 both match. A score
    // above the highest range gets the last row.
    if (d.lowestScore <= score && score <= d.highestScore) return &d;
  }
  return &dans.back();
}

int ExpeditionConfig::GetDanMaxScore(RankDan dan) {
  const auto& dans = Arena().dans;
  // If a dan has several rows, the last one's highestScore is returned, while GetDanData for the
  // same dan gives the first row.
  for (auto it = dans.rbegin(); it != dans.rend(); ++it) {
    if (it->RankDan == dan) return it->highestScore;
  }
  NotFound("no row for dan " + RankDanName(dan) + " in pvp段位表.csv");
}

std::vector<const RankDanData*> ExpeditionConfig::GetArrivedDanDatas(int score) {
  std::vector<const RankDanData*> found;
  // A score of 0 has reached nothing, even if the first dan starts at 0.
  if (score <= 0) return found;
  for (const RankDanData& d : Arena().dans) {
    if (d.lowestScore <= score) found.push_back(&d);
  }
  return found;
}

const std::vector<int>& ExpeditionConfig::GetRankMatchingRule(MatchingState state) {
  for (const RankMatchingRuleData& r : Arena().matchingRules) {
    if (r.ID == static_cast<int>(state)) return r.aiLevels;
  }
  NotFound("no matching rule for state " + std::to_string(static_cast<int>(state)) + " in pvp匹配权重表.csv");
}

const PVPEnemyData& ExpeditionConfig::GetPVPEnemyData(RankDan rankDan, int grade) {
  for (const PVPEnemyData& e : Arena().pvpEnemies) {
    if (e.rank == rankDan && e.Grade == grade) return e;
  }
  NotFound("no opponent for dan " + RankDanName(rankDan) + " grade " + std::to_string(grade) +
           " in pvp段位对手表.csv");
}

std::string ExpeditionConfig::GetRandomName(bool isChina) {
  const auto& names = Arena().randomNames;
  // Ids 1..n-1: the last row is never drawn.
  int id = ConfigRandom().Range(1, static_cast<int32_t>(names.size()));
  auto it = names.find(id);
  if (it == names.end()) NotFound("no random name with id " + std::to_string(id) + " in 随机名称表.csv");
  return isChina ? it->second.nameChina : it->second.nameEnglish;
}

std::vector<economy::ArenaRewardItem> ExpeditionConfig::GetArenaRewardItem(const std::string& rankDanName,
                                                                           ArenaRanking ranking,
                                                                           bool isTimeOver) {
  const PVPRewardData* chosen = nullptr;
  uint64_t best = 0;
  for (const PVPRewardData& r : Arena().pvpRewards) {
    if (r.rankDanName != rankDanName || r.ranking != ranking) continue;
    // Each candidate draws a key; the smallest wins.
    uint64_t key = ConfigRandom().NextU64();
    // Keeping the smallest of one random key per match picks evenly among the matching rows
    // without collecting them first; on equal keys the earlier row stays. Keys 90, 20 and 55
    // choose the second match. The generator moves on by one draw per match.
    if (chosen == nullptr || key < best) {
      chosen = &r;
      best = key;
    }
  }
  if (chosen == nullptr) return {};
  return isTimeOver ? chosen->df_reward : chosen->reward;
}

const PassCardData& ExpeditionConfig::GetPassCardData(int score) {
  const auto& cards = Get().passCards;
  // Must come before cards.front(): LastCard throws on an empty table, where front() would be
  // undefined.
  const PassCardData& last = LastCard(Get());
  if (score < 3) return cards.front();
  for (const PassCardData& c : cards) {
    // The upper end is not part of the range, unlike in GetDanData: with cards 3 to 10 and 10 to
    // 20, a score of 10 gets the second.
    if (c.lowestScore <= score && score < c.highestScore) return c;
  }
  return last;
}

const PassCardData& ExpeditionConfig::GetNextCardData(int score) {
  const auto& cards = Get().passCards;
  const PassCardData& last = LastCard(Get());
  if (score < 3) return cards.front();
  for (const PassCardData& c : cards) {
    // The first hit is the nearest card above when cards are in rising order; past the last start,
    // the last card is returned.
    if (c.lowestScore > score) return c;
  }
  return last;
}

const PassCardData& ExpeditionConfig::GetMaxCardData() { return LastCard(Get()); }

std::vector<const PassCardData*> ExpeditionConfig::GetAllCanGetRewardPassCardData(int score) {
  std::vector<const PassCardData*> found;
  for (const PassCardData& c : Get().passCards) {
    if (c.lowestScore <= score) found.push_back(&c);
  }
  return found;
}

// --- AI tables ---

const std::vector<float>& ExpeditionConfig::OnGetAIArrary(int ailevel, EnemyAIBehavior aIBehavior) {
  for (const AIData& row : Get().CsvAIData) {
    if (row.AILevel != ailevel) continue;
    auto it = row.aiPercentDict.find(aIBehavior);
    // Just the first row with this level counts; if it lacks the behaviour, the lookup ends in the
    // error below.
    if (it == row.aiPercentDict.end()) break;
    return it->second;
  }
  NotFound("no AI weights for level " + std::to_string(ailevel) + " behaviour " + ToString(aIBehavior) +
           " in AI表.csv");
}

BuildBelong ExpeditionConfig::GetAIAttackWeightPercent(int aiType, BuildBelong bl) {
  for (const AIAttackWeightData& row : Get().csvAIAttackWeightDatas) {
    if (row.AItype != aiType) continue;
    if (row.attackPercent.empty()) break;
    float r = ConfigRandom().Range(0.0f, 1.0f);
    // The first weight is the player's share. With 0.6, a draw of 0.3 picks Player and 0.75 picks
    // the other computer side: YellowEnemy when bl is Enemy, otherwise Enemy.
    if (r >= row.attackPercent.front())
      return bl == BuildBelong::Enemy ? BuildBelong::YellowEnemy : BuildBelong::Enemy;
    return BuildBelong::Player;
  }
  NotFound("no attack weight for AI type " + std::to_string(aiType) + " in AI攻击权重表.csv");
}

namespace {

// The table is picked here but not loaded, so for PVP the caller must pass tables obtained through
// Arena().
const SkillAIDataNew::AIPercentData* FindSkillAI(const ExpeditionTables& t, int aiLevel, int skillID,
                                                 SectionType battleType) {
  const auto& table = battleType == SectionType::PVP ? t.csvSkillAIDatasPVP : t.csvSkillAIDatasMain;
  auto row = table.find(aiLevel);
  if (row == table.end()) return nullptr;
  auto skill = row->second.dict_AIPercentData.find(skillID);
  return skill == row->second.dict_AIPercentData.end() ? nullptr : &skill->second;
}

std::string Fill(std::string text, int aiLevel, int skillID) {
  // The text must hold both marks: find would otherwise give npos and replace would throw
  // std::out_of_range. 3 is the length of a mark.
  text.replace(text.find("{0}"), 3, std::to_string(aiLevel));
  text.replace(text.find("{1}"), 3, std::to_string(skillID));
  return text;
}

}  // namespace

const std::vector<float>* ExpeditionConfig::GetSkillAIPercentNew(int aiLevel, int skillID,
                                                                 SectionType battleType) {
  const auto* data = FindSkillAI(battleType == SectionType::PVP ? Arena() : Get(), aiLevel, skillID, battleType);
  // A missing entry is logged and given as nullptr, not thrown as in OnGetAIArrary, so the caller
  // has to test the result.
  if (data == nullptr) {
    engine::Log::Error(Fill("没有找到技能AI权重AILevel：{0}，SkillID：{1}", aiLevel, skillID));
    return nullptr;
  }
  return &data->percents;
}

const std::vector<int>* ExpeditionConfig::GetSkillAIModeNew(int aiLevel, int skillID,
                                                            SectionType battleType) {
  const auto* data = FindSkillAI(battleType == SectionType::PVP ? Arena() : Get(), aiLevel, skillID, battleType);
  // Modes and percents sit in the same record, so for the same arguments both are found or both
  // are nullptr.
  if (data == nullptr) {
    engine::Log::Error(Fill("没有找到技能AI模式AILevel：{0}，SkillID：{1}", aiLevel, skillID));
    return nullptr;
  }
  return &data->modes;
}

}  // namespace siege::battle
