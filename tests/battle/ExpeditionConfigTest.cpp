/*
 * Checks the static table store behind ExpeditionConfig on three kinds of input: the shipped
 * tables, a folder in which one small table is replaced, and folders damaged on purpose. A test
 * prepares its files, loads them, then asks the static lookups, so files must be written before
 * the load. The lookups differ in how they treat a missing key, and the tests pin for each whether
 * it throws, returns null, returns an empty list or falls back to a row. The failure tests require
 * that an error names its place in the file and stays the same on later use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "battle/data/ExpeditionConfig.h"
#include "core/ValueControl.h"
#include "engine/EncryptedValues.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "tests/battle/TableFixture.h"

namespace siege::battle {
namespace {

using testing::ConfigTest;
using testing::TableFolder;

class ShippedTablesTest : public ConfigTest {};

// The counts are exact on purpose, so adding or removing rows in a shipped table means changing
// them here. Only the leaderboard has a lower bound instead.
TEST_F(ShippedTablesTest, LoadAndHoldTheCampaign) {
  ExpeditionConfig::LoadFrom(testing::ShippedTables());
  const ExpeditionTables& t = ExpeditionConfig::Tables();
  EXPECT_EQ(t.chapters.size(), 13u);
  EXPECT_EQ(t.mainSections.size(), 120u);
  EXPECT_EQ(t.branchSections.size(), 24u);
  EXPECT_EQ(t.pvpSections.size(), 7u);
  EXPECT_EQ(t.dans.size(), 36u);
  EXPECT_GE(t.rankDatas.size(), 149u);
  // Five opponents for each of the 36 ranks.
  EXPECT_EQ(t.pvpEnemies.size(), 36u * 5u);
  EXPECT_EQ(t.branchPlots.size(), 24u);
  EXPECT_EQ(t.mainPlots.size(), 13u);
  EXPECT_EQ(ExpeditionConfig::OnGetMaxSectionLevel(SectionType::Main), 120);
  EXPECT_EQ(ExpeditionConfig::GetMaxChapterId(SectionType::Main), 13);
  // Chapter 20 does not exist; the lookup falls back to the last chapter instead of failing.
  EXPECT_EQ(ExpeditionConfig::GetMainPlotChapterData(20)->ChapterId, 13);
  EXPECT_EQ(ExpeditionConfig::GetBranchStarRewardData(24).star, 24);
  EXPECT_EQ(ExpeditionConfig::GetBranchPlotData(1).plots.size(), 2u);
  // Colour markup in the story text has to survive the load unchanged.
  EXPECT_NE(ExpeditionConfig::GetMainPlotData(1).plots[0].find("<color=#FF3131>"), std::string::npos);
  EXPECT_EQ(ExpeditionConfig::GetRankMatchingRule(MatchingState::连胜).size(), 5u);
  EXPECT_EQ(ExpeditionConfig::GetPVPEnemyData(RankDan::最强王者, 5).Grade, 5);
  EXPECT_EQ(ExpeditionConfig::OnGetAIArrary(4, EnemyAIBehavior::Attack1).size(), 4u);
  ASSERT_NE(ExpeditionConfig::GetSkillAIModeNew(1, 1001, SectionType::Main), nullptr);
  ASSERT_NE(ExpeditionConfig::GetSkillAIPercentNew(5, 3001, SectionType::PVP), nullptr);
}

// The type chooses the table, and the same level 5 gives a different prefab per table. PVPVP has
// no table of its own here and uses the main levels. Levels just past the end, 121 of 120 and 8 of
// 7, give null and do not throw.
TEST_F(ShippedTablesTest, GetSectionRoutesByType) {
  ExpeditionConfig::LoadFrom(testing::ShippedTables());
  struct Case {
    int level;
    SectionType type;
    const char* prefab;  // nullptr: not found
  };
  for (const Case& c : {Case{5, SectionType::Main, "Main_005"}, Case{5, SectionType::PVPVP, "Main_005"},
                        Case{5, SectionType::Branch, "Branch_05"}, Case{5, SectionType::PVP, "1v1_level5"},
                        Case{121, SectionType::Main, nullptr}, Case{8, SectionType::PVP, nullptr}}) {
    const SectionData* s = ExpeditionConfig::GetSection(c.level, c.type);
    if (c.prefab == nullptr) {
      EXPECT_EQ(s, nullptr) << c.level;
    } else {
      ASSERT_NE(s, nullptr) << c.level;
      EXPECT_EQ(s->prefab, c.prefab);
    }
  }
  // True only past the last level: 120 is still a level to play, 121 is not.
  EXPECT_TRUE(ExpeditionConfig::IsMaxSectionLevel(121));
  EXPECT_FALSE(ExpeditionConfig::IsMaxSectionLevel(120));
  EXPECT_TRUE(ExpeditionConfig::GetChpaterSecitons(14, SectionType::Main).empty());
  std::vector<const SectionData*> first = ExpeditionConfig::GetChpaterSecitons(1, SectionType::Main);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front()->levelid, 1);
  // Relies on the chapter's sections being listed by rising level, so that the last one carries
  // the highest id.
  EXPECT_EQ(ExpeditionConfig::OnGetMaxSectionByChapter(1), first.back()->levelid);
}

// The maximum must be a row that exists with no row above it. An unknown kind has no sensible
// maximum, so that lookup throws, while an unknown level gives null.
TEST_F(ShippedTablesTest, BuildingLevelsEndAtTheLastRowOfAKind) {
  ExpeditionConfig::LoadFrom(testing::ShippedTables());
  for (int kind = 1; kind <= 4; ++kind) {
    int top = ExpeditionConfig::GetBuildMaxLevel(kind);
    EXPECT_NE(ExpeditionConfig::GetBuild(kind, top), nullptr) << kind;
    EXPECT_EQ(ExpeditionConfig::GetBuild(kind, top + 1), nullptr) << kind;
  }
  EXPECT_THROW(ExpeditionConfig::GetBuildMaxLevel(9), core::ConfigError);
}

TEST_F(ShippedTablesTest, FirstUseReadsThePackagedAssets) {
  // The tables live in <assets>/tables/.
  TableFolder folder;
  engine::AssetLocator assets(folder.Root());
  // Takes over the current services and swaps only the asset locator. The folder, the locator and
  // this copy are declared before the scope object, so they outlive it.
  engine::Services s = engine::Services::Current();
  s.assets = &assets;
  engine::ScopedServices scoped(s);
  EXPECT_FALSE(ExpeditionConfig::IsLoaded());
  // No load was called before; this lookup alone must find and read the tables.
  ASSERT_NE(ExpeditionConfig::GetSection(1, SectionType::Main), nullptr);
  EXPECT_TRUE(ExpeditionConfig::IsLoaded());
}

// --- Lookups over small tables ---

class LookupTest : public ConfigTest {
 protected:
  // Reads the folder as it stands, so a test has to write its table first.
  void Load() { ExpeditionConfig::LoadFrom(folder_.Tables()); }
  // Starts out as a complete set of tables, which is why a test can replace a single file and
  // still load.
  TableFolder folder_;
};

const char* kDanHeader =
    "rank,rankName,lowestScore,highestScore,lowestWarpower,highestWarpower,rankWard\nd\nt\n";

// The bands are 10 to 99, 100 to 199 and 300 to 399, with both ends included. Score 250 falls into
// the gap and 5000 lies above everything, and both get the last row. So does 5, which is below the
// first band, while 0 is treated apart and gets the first row.
TEST_F(LookupTest, DanBandsIncludeBothEndsAndFallBackToTheLastRow) {
  folder_.Write("pvp段位表.csv", std::string(kDanHeader) +
                                     "青铜1,青铜,10,99,1,2,\"1,5\"\n"
                                     "青铜2,青铜,100,199,1,2,\"1,5\"\n"
                                     "青铜3,青铜,300,399,1,2,\"1,5\"\n");
  Load();
  struct Case {
    int score;
    RankDan dan;
  };
  for (const Case& c : {Case{0, RankDan::青铜1}, Case{99, RankDan::青铜1}, Case{100, RankDan::青铜2},
                        Case{199, RankDan::青铜2}, Case{250, RankDan::青铜3}, Case{5000, RankDan::青铜3},
                        Case{5, RankDan::青铜3}}) {
    ASSERT_NE(ExpeditionConfig::GetDanData(c.score), nullptr);
    EXPECT_EQ(ExpeditionConfig::GetDanData(c.score)->RankDan, c.dan) << c.score;
  }
  EXPECT_TRUE(ExpeditionConfig::GetArrivedDanDatas(0).empty());
  EXPECT_TRUE(ExpeditionConfig::GetArrivedDanDatas(-5).empty());
  // Counts the bands already entered: 150 has passed the lower ends 10 and 100, but not 300.
  EXPECT_EQ(ExpeditionConfig::GetArrivedDanDatas(150).size(), 2u);
  EXPECT_EQ(ExpeditionConfig::GetDanMaxScore(RankDan::青铜2), 199);
  EXPECT_EQ(ExpeditionConfig::GetDanData(RankDan::白银1), nullptr);
  // The same missing rank gives null from the row lookup but throws here, since a bare number has
  // no way to say that nothing was found.
  EXPECT_THROW(ExpeditionConfig::GetDanMaxScore(RankDan::白银1), core::ConfigError);
}

// A score of 10 already belongs to tier 2, because tier 1 runs from 0 up to but not including 10.
// Past the end, 30 and 999 stay in the last tier. The next tier is still 1 for scores up to 2 and
// moves on from 3; at the last tier there is nothing further, so 25 gives 3 again.
TEST_F(LookupTest, PassCardTiersExcludeTheirUpperBound) {
  folder_.Write("通行证奖励表.csv",
                "level,lowestScore,highestScore,freeReward,ADReward\nd\nt\n"
                "1,0,10,\"1,100\",\"2,5\"\n2,10,20,\"1,200\",\"2,5\"\n3,20,30,\"1,300\",\"2,5\"\n");
  Load();
  struct Case {
    int score;
    int tier;
    int next;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 1, 1}, Case{3, 1, 2}, Case{10, 2, 3},
                        Case{25, 3, 3}, Case{30, 3, 3}, Case{999, 3, 3}}) {
    EXPECT_EQ(ExpeditionConfig::GetPassCardData(c.score).level, c.tier) << c.score;
    EXPECT_EQ(ExpeditionConfig::GetNextCardData(c.score).level, c.next) << c.score;
  }
  EXPECT_EQ(ExpeditionConfig::GetMaxCardData().level, 3);
  EXPECT_EQ(ExpeditionConfig::GetAllCanGetRewardPassCardData(10).size(), 2u);
  EXPECT_TRUE(ExpeditionConfig::GetAllCanGetRewardPassCardData(-1).empty());
}

// Ids 1 and 2 can be drawn, id 3 cannot. The flag alternates, so each language gets 150 draws,
// enough that both of its names practically must turn up.
TEST_F(LookupTest, RandomNameNeverDrawsTheLastId) {
  folder_.Write("随机名称表.csv", "id,name_chinese,name_english\nd\n1,甲,A\n2,乙,B\n3,丙,C\n");
  Load();
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) seen.insert(ExpeditionConfig::GetRandomName(i % 2 == 0));
  EXPECT_EQ(seen, (std::set<std::string>{"甲", "乙", "A", "B"}));
}

TEST_F(LookupTest, RepeatedRandomNameIdFailsTheLoad) {
  folder_.Write("随机名称表.csv", "id,name_chinese,name_english\nd\n1,甲,A\n1,乙,B\n");
  try {
    Load();
    FAIL();
  } catch (const core::ConfigError& e) {
    EXPECT_EQ(e.File(), "随机名称表.csv");
    EXPECT_EQ(e.DataRow(), 2);
    EXPECT_EQ(e.Line(), 4);
    EXPECT_EQ(e.Column(), "id");
  }
}

// A row matches by rank name and state, where state 1 is 第一 and 2 is 第二. Two rows match for first
// place, and 100 draws let both appear. The time-over flag switches from the reward column to
// df_reward, so 100 and 200 become 60 and 120.
TEST_F(LookupTest, ArenaRewardPicksAmongMatchingRowsAndEmptyWithoutOne) {
  folder_.Write("pvp奖励表.csv",
                "rank,state,reward,df_reward\nd\nt\n"
                "青铜,1,\"1,100\",\"1,60\"\n青铜,1,\"1,200\",\"1,120\"\n青铜,2,\"1,50\",\"1,30\"\n");
  Load();
  std::set<int> normal, timeOver;
  for (int i = 0; i < 100; ++i) {
    normal.insert(ExpeditionConfig::GetArenaRewardItem("青铜", ArenaRanking::第一, false).at(0).count());
    timeOver.insert(ExpeditionConfig::GetArenaRewardItem("青铜", ArenaRanking::第一, true).at(0).count());
  }
  EXPECT_EQ(normal, (std::set<int>{100, 200}));
  EXPECT_EQ(timeOver, (std::set<int>{60, 120}));
  EXPECT_EQ(ExpeditionConfig::GetArenaRewardItem("青铜", ArenaRanking::第二, false).at(0).count(), 50);
  EXPECT_TRUE(ExpeditionConfig::GetArenaRewardItem("青铜", ArenaRanking::第三, false).empty());
  EXPECT_TRUE(ExpeditionConfig::GetArenaRewardItem("白银", ArenaRanking::第一, false).empty());
}

// Three ways to answer a missing key: the first six lookups throw, the two skill lookups log the
// level and skill and return null, and the chapter lookup returns null. Callers depend on which
// one they get.
TEST_F(LookupTest, MissingKeysOfFailingLookupsThrow) {
  Load();
  EXPECT_THROW(ExpeditionConfig::GetBranchStarRewardData(99), core::ConfigError);
  EXPECT_THROW(ExpeditionConfig::GetBranchPlotData(99), core::ConfigError);
  EXPECT_THROW(ExpeditionConfig::GetMainPlotData(99), core::ConfigError);
  EXPECT_THROW(ExpeditionConfig::GetPVPEnemyData(RankDan::青铜1, 9), core::ConfigError);
  EXPECT_THROW(ExpeditionConfig::OnGetAIArrary(99, EnemyAIBehavior::Idle), core::ConfigError);
  EXPECT_THROW(ExpeditionConfig::GetAIAttackWeightPercent(99, BuildBelong::Enemy), core::ConfigError);
  engine::LogCapture log;
  EXPECT_EQ(ExpeditionConfig::GetSkillAIPercentNew(9, 1001, SectionType::Main), nullptr);
  EXPECT_TRUE(log.Contains("没有找到技能AI权重AILevel：9，SkillID：1001"));
  EXPECT_EQ(ExpeditionConfig::GetSkillAIModeNew(1, 4242, SectionType::PVP), nullptr);
  EXPECT_TRUE(log.Contains("没有找到技能AI模式AILevel：1，SkillID：4242"));
  EXPECT_EQ(ExpeditionConfig::GetChapterData(14), nullptr);
}

// The weight reads player|other side. Type 1 with 0|100 never picks the player, so an Enemy
// attacker always goes for yellow and a yellow one for Enemy.
TEST_F(LookupTest, AttackWeightSendsAttacksToThePlayerOrTheOtherSide) {
  folder_.Write("AI攻击权重表.csv", "AItype,Weight\nd\nt\n1,0|100\n2,100|0\n3,50|50\n");
  Load();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(ExpeditionConfig::GetAIAttackWeightPercent(1, BuildBelong::Enemy), BuildBelong::YellowEnemy);
    EXPECT_EQ(ExpeditionConfig::GetAIAttackWeightPercent(1, BuildBelong::YellowEnemy), BuildBelong::Enemy);
  }
  int player = 0;
  for (int i = 0; i < 1000; ++i)
    player += ExpeditionConfig::GetAIAttackWeightPercent(3, BuildBelong::Enemy) == BuildBelong::Player;
  // At 50|50 about 500 of 1000 draws hit the player, with a standard deviation near 16. The limits
  // lie more than six deviations away, so chance will hardly ever break the test.
  EXPECT_GT(player, 400);
  EXPECT_LT(player, 600);
}

// The progress depends on the player's current level, which lives in the saved values. An
// in-memory store takes their place, and the values are reset after the swap so that nothing read
// earlier carries over.
TEST_F(LookupTest, ChapterProgressFollowsTheCurrentLevel) {
  engine::MemorySettingsStore store;
  engine::EncryptedValues secure(store, engine::InstallKey{});
  engine::Services s = engine::Services::Current();
  s.store = &store;
  s.secure = &secure;
  engine::ScopedServices scoped(s);
  core::ValueControl::ResetForTests();
  Load();
  struct Case {
    int level;
    float progress;
  };
  // Level 1 is chapter 1, level 120 chapter 13; past the last level the
  // campaign counts as through.
  for (const Case& c : {Case{1, 1.0f / 13}, Case{9, 2.0f / 13}, Case{120, 1.0f}, Case{121, 1.0f}}) {
    core::ValueControl::GMGameLevel(c.level);
    EXPECT_FLOAT_EQ(ExpeditionConfig::GetChapterProgress(), c.progress) << c.level;
  }
  // The last level set here must not leak into later tests.
  core::ValueControl::ResetForTests();
}

// --- Load failures ---

struct FailureCase {
  // Becomes part of the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  const char* file;
  // Receives a complete folder and spoils one thing in it, so the rest cannot be the cause of the
  // failure.
  std::function<void(const TableFolder&)> breakIt;
  int line;  // 0: not a cell fault
  const char* column;
};

// Uses WithParamInterface and not TestWithParam, because ConfigTest already brings in the test
// base class and a second one would be ambiguous.
class LoadFailureTest : public ConfigTest, public ::testing::WithParamInterface<FailureCase> {};

// One broken table must refuse the whole set. The later lookup asks for a main level, which many
// of the cases do not touch at all, and still has to fail with the very text of the first error.
TEST_P(LoadFailureTest, NamesFileRowAndColumnAndKeepsFailing) {
  const FailureCase& c = GetParam();
  TableFolder folder;
  c.breakIt(folder);
  std::string first;
  try {
    ExpeditionConfig::LoadFrom(folder.Tables());
    FAIL() << "the broken table loaded";
  } catch (const core::ConfigError& e) {
    first = e.what();
    EXPECT_EQ(e.File(), c.file);
    EXPECT_EQ(e.Line(), c.line);
    EXPECT_EQ(e.Column(), c.column);
    EXPECT_NE(first.find(c.file), std::string::npos);
  }
  EXPECT_FALSE(ExpeditionConfig::IsLoaded());
  // Every later use reports the same failure.
  try {
    ExpeditionConfig::GetSection(1, SectionType::Main);
    FAIL();
  } catch (const core::ConfigError& e) {
    EXPECT_EQ(first, e.what());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LoadFailureTest,
    ::testing::Values(
        FailureCase{"missing_file", "pvp段位表.csv", [](const TableFolder& f) { f.Remove("pvp段位表.csv"); },
                    0, ""},
        FailureCase{
            "bad_int", "关卡表.csv",
            [](const TableFolder& f) { f.Replace("关卡表.csv", "\n3,Main_003,1,1,", "\n3,Main_003,x,1,"); },
            6, "prefab_type"},
        FailureCase{
            "repeated_key", "主线章节剧情.csv",
            [](const TableFolder& f) { f.Replace("主线章节剧情.csv", "\n2,讨伐董卓,", "\n1,讨伐董卓,"); }, 5,
            "ID"},
        FailureCase{"missing_column", "远征建筑表.csv",
                    [](const TableFolder& f) { f.Replace("远征建筑表.csv", "Upgrade time", "Upgrade_time"); },
                    4, "Upgrade time"},
        FailureCase{"bad_reward", "章节表.csv",
                    [](const TableFolder& f) { f.Replace("章节表.csv", "\"1,1500|", "\"7,1500|"); }, 4,
                    "reward"},
        FailureCase{"short_row", "AI攻击权重表.csv",
                    [](const TableFolder& f) { f.Replace("AI攻击权重表.csv", "\n2,85|15", "\n2"); }, 0, ""},
        FailureCase{
            "unknown_speaker", "支线剧情.csv",
            [](const TableFolder& f) { f.Replace("支线剧情.csv", "\n1,支线1,刘备|", "\n1,支线1,无名|"); }, 4,
            "plot1"},
        FailureCase{"ai_weights_not_four", "AI表.csv",
                    [](const TableFolder& f) { f.Replace("AI表.csv", "\n1,4|4|14|0,", "\n1,4|4|14,"); }, 4,
                    "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loaded for a tool, the tables a main battle never reads (the branch levels,
// the story, the arena's) wait for the first lookup that needs their group;
// a broken one fails only its group's lookups, each time with the same error.
// The tables that roll dice while read are never left for later.
struct WaitingGroupCase {
  const char* name;
  // Removing this file breaks the group; the others stay whole.
  const char* removed;
  // Each must fail while the file is missing. Every list ends with Tables(), which hands out
  // everything and therefore needs all groups.
  std::vector<std::function<void()>> lookups;
};

TEST_F(ConfigTest, GroupsOfTablesCanWaitForTheirFirstLookup) {
  // The files that must not be opened by a main battle. Moving a table into or out of a waiting
  // group means changing this set too.
  const std::set<std::string> waiting{
      "支线关卡表.csv", "章节表.csv",       "支线剧情.csv",      "主线章节剧情.csv", "AI技能表PVP（1v1）.csv",
      "pvp段位对手表.csv", "pvp段位表.csv", "pvp关卡表.csv",     "竞技场排行榜.csv", "pvp匹配权重表.csv",
      "随机名称表.csv",    "pvp奖励表.csv"};
  const WaitingGroupCase cases[] = {
      {"branch",
       "支线关卡表.csv",
       {[] { ExpeditionConfig::GetSection(1, SectionType::Branch); },
        [] { ExpeditionConfig::OnGetMaxSectionLevel(SectionType::Branch); },
        [] { ExpeditionConfig::GetChpaterSecitons(1, SectionType::Branch); }, [] { ExpeditionConfig::Tables(); }}},
      {"story",
       "主线章节剧情.csv",
       {[] { ExpeditionConfig::GetChapterData(1); }, [] { ExpeditionConfig::FindBranchPlotData(1); },
        [] { ExpeditionConfig::GetMainPlotData(1); }, [] { ExpeditionConfig::Tables(); }}},
      {"arena",
       "pvp段位表.csv",
       {[] { ExpeditionConfig::GetSection(1, SectionType::PVP); }, [] { ExpeditionConfig::GetAllDanDatas(); },
        [] { ExpeditionConfig::GetRandomName(true); }, [] { ExpeditionConfig::Tables(); }}},
  };
  for (const WaitingGroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableFolder folder;
    folder.Remove(c.removed);
    std::vector<std::string> read;
    const TableReader files = ExpeditionTables::FolderReader(folder.Tables());
    // Wraps the folder's reader to record each file asked for. The reader is used again after this
    // call, when a lookup needs a waiting group, so the list and the reader it refers to must live
    // on through the lookups below.
    ExpeditionConfig::LoadWith(
        [&](const std::string& file, int skip) {
          read.push_back(file);
          return files(file, skip);
        },
        ExpeditionConfig::Reading::OnFirstUse);
    ASSERT_NE(ExpeditionConfig::GetSection(1, SectionType::Main), nullptr);
    EXPECT_NE(ExpeditionConfig::GetBuild(1, 1), nullptr);
    EXPECT_FALSE(ExpeditionConfig::GetAllPassCardDatas().empty());
    EXPECT_FALSE(ExpeditionConfig::GetAllBranchRewards().empty());
    EXPECT_EQ(ExpeditionConfig::OnGetMaxSectionLevel(SectionType::Main),
              ExpeditionConfig::GetChpaterSecitons(ExpeditionConfig::GetMaxChapterId(SectionType::Main),
                                                   SectionType::Main)
                  .back()
                  ->levelid);
    // The count and the loop belong together: as many files were read as there are tables outside
    // the waiting set, and none of them is from that set.
    EXPECT_EQ(read.size(), ExpeditionTables::TableList().size() - waiting.size());
    for (const std::string& file : read) EXPECT_EQ(waiting.count(file), 0u) << file;

    std::string first;
    for (const auto& lookup : c.lookups) {
      try {
        lookup();
        // Records the failure without leaving the test, as FAIL would, so the remaining lookups
        // are still tried.
        ADD_FAILURE() << "a lookup went on without its table";
      } catch (const core::ConfigError& e) {
        EXPECT_EQ(e.File(), c.removed);
        if (first.empty()) first = e.what();
        EXPECT_EQ(first, e.what());
      }
    }
    // Tried once: the failure is kept, not read again.
    EXPECT_EQ(std::count(read.begin(), read.end(), c.removed), 1);
    // The main tables stay usable after a waiting group has failed.
    EXPECT_NE(ExpeditionConfig::GetSection(1, SectionType::Main), nullptr);

    // Whole again, the group's first lookup reads it.
    folder.Write(c.removed, TableFolder().Read(c.removed));
    // A fresh load is needed, since the failure kept from before would otherwise be reported again
    // even though the file is back.
    ExpeditionConfig::LoadFrom(folder.Tables(), ExpeditionConfig::Reading::OnFirstUse);
    for (const auto& lookup : c.lookups) EXPECT_NO_THROW(lookup());
  }
}

// Unlike the broken cells above, a bad hero entry does not stop the load. The cell holds two
// entries, 302,1,7 and a bare 202; the second lacks its other numbers, so it is logged with level
// 10 and dropped, while the first is kept.
TEST_F(ConfigTest, MalformedEnemyHeroCellIsLoggedAndTheLoadGoesOn) {
  TableFolder folder;
  folder.Replace("关卡表.csv", ",road_02,\"302,1,7\",", ",road_02,\"302,1,7|202\",");
  engine::LogCapture log;
  ExpeditionConfig::LoadFrom(folder.Tables());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "关卡表敌人英雄配置错误:10"));
  ASSERT_EQ(ExpeditionConfig::GetSection(10, SectionType::Main)->EnemyHeros.size(), 1u);
}

}  // namespace
}  // namespace siege::battle
