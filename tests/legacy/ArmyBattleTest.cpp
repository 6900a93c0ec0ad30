/*
 * Plays whole battles from small tables held in the source and judges them by the JSON lines they
 * print. Play() is the common path: it parses the tables, runs the battle into a string and keeps
 * the exit code, the error, the full output and the last line parsed as the result. Tests then
 * compare that result, compare whole outputs, or walk the lines for send and death events.
 */
#include "legacy/sim/ArmyBattle.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/InMemoryServices.h"
#include "engine/Log.h"

namespace siege::legacy {
namespace {

// Two levels that differ only in the foe's soldier level, a boss level, and a
// level whose two foes bring heroes.
const char* kLevels =
    "关卡level,主将_A,副将1_A,副将2_A,主将_B,副将1_B,副将2_B,AI等级_A,AI皮肤序列_A,AI等级_B,AI皮肤序列_B,"
    "游戏模式,敌人数量,建议战力,胜利奖励,失败奖励,Boss属性\n"
    "1,,,,,,,1,0|1,1,0,0,1,-1,\"1,100\",\"1,20\",\"100,1000\"\n"
    "2,,,,,,,9,0|1,1,0,0,1,-1,\"1,100\",\"1,20\",\"100,1000\"\n"
    "4,,,,,,,1,0|1,1,0,1,1,-1,\"1,100\",\"1,20\",\"100,1000\"\n"
    "5,\"102,1,2\",,,\"204,2,1\",,,1,0|1,1,2|3,0,2,-1,\"1,100\",\"1,20\",\"100,1000\"\n";
// The rows at 1, 5 and 9 set the odds: a level 5 player has 20 attack and 200 blood for warriors,
// twice the foe's at level 1 and half the foe's at level 9.
const char* kSoldiers =
    "等级,战士攻击,战士血量,弓箭攻击,弓箭血量,骑兵攻击,骑兵血量,法师攻击,法师血量\n"
    "1,10,100,14,60,12,100,18,50\n"
    "5,20,200,28,120,24,200,36,100\n"
    "9,40,400,56,240,48,400,72,200\n";

// The code starts at -1, and result stays null when the battle printed nothing.
struct Played {
  int code = -1;
  std::string out, error;
  nlohmann::json result;
};

Played Play(int level, int playerLevel, uint64_t seed = 3) {
  engine::LogCapture quiet;
  // The services and the battle options get the same seed, so one argument fixes both.
  engine::InMemoryServices services(seed);
  const ArmyTables tables = ArmyTables::FromText(kLevels, kSoldiers);
  ArmyOptions options;
  options.level = level;
  options.playerLevel = playerLevel;
  options.seed = seed;
  std::ostringstream out;
  Played p;
  p.code = ArmyBattle::Play(tables, options, out, p.error);
  p.out = out.str();
  // Takes the last line. The search starts before the final newline: in "ab\ncd\n" it starts at
  // index 4, finds the newline at 2 and parses from 3. With a single line rfind gives npos, and
  // adding 1 wraps to 0, the start of the text.
  if (!p.out.empty()) p.result = nlohmann::json::parse(p.out.substr(p.out.rfind('\n', p.out.size() - 2) + 1));
  return p;
}

TEST(ArmyBattleTest, TheTableValuesDecideTheBattle) {
  const struct {
    const char* name;
    int level, playerLevel;
    const char* outcome;
  } cases[] = {
      {"a stronger player wins", 1, 5, "win"},
      {"a weaker player loses", 2, 5, "lose"},
      {"the same foe beats a level 1 player", 2, 1, "lose"},
  };
  for (const auto& c : cases) {
    Played p = Play(c.level, c.playerLevel);
    ASSERT_EQ(p.code, 0) << c.name << ": " << p.error;
    EXPECT_EQ(p.result["event"], "result") << c.name;
    EXPECT_EQ(p.result["outcome"], c.outcome) << c.name << ": " << p.result.dump();
    EXPECT_GT(p.result["sent"]["Human"].get<int>(), 0) << c.name;
    EXPECT_GT(p.result["t"].get<double>(), 20.0) << c.name << ": decided after sending";
  }
}

TEST(ArmyBattleTest, TheSameSeedPlaysTheSameBattle) {
  Played a = Play(1, 5, 11), b = Play(1, 5, 11);
  // Compares every printed line, not just the outcome, so any unseeded choice along the way would
  // show.
  EXPECT_EQ(a.out, b.out);
}

TEST(ArmyBattleTest, ABossLevelFieldsItsBossWhichFallsOnce) {
  Played p = Play(4, 5);
  ASSERT_EQ(p.code, 0) << p.error;
  std::istringstream lines(p.out);
  int bossId = 0, bossDeaths = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["event"] == "send" && j["kind"] == "boss") {
      EXPECT_EQ(j["side"], "Deity");
      // The boss cell "100,1000" gives 1000 blood, which is printed as 1K.
      EXPECT_EQ(j["blood"], "1K");
      bossId = j["id"];
    }
    // An id of 0 means no boss has been seen yet, so deaths before its send line are not counted.
    if (j["event"] == "death" && bossId && j["id"] == bossId) ++bossDeaths;
  }
  ASSERT_NE(bossId, 0) << "the boss is on the field";
  EXPECT_EQ(p.result["outcome"], "win") << p.result.dump();
  EXPECT_EQ(bossDeaths, 1);
}

TEST(ArmyBattleTest, TheRowsHeroesGoFirstAndEveryPoolFieldsItsSpecialKinds) {
  Played p = Play(5, 5);
  ASSERT_EQ(p.code, 0) << p.error;
  std::istringstream lines(p.out);
  std::map<std::string, nlohmann::json> firstSend;
  std::map<std::string, std::set<std::string>> specials;
  for (std::string line; std::getline(lines, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["event"] != "send") continue;
    const std::string side = j["side"];
    // Only the first send of each side is kept, since the heroes are expected ahead of the
    // soldiers.
    if (!firstSend.count(side)) firstSend[side] = j;
    if (j.contains("special")) specials[side].insert(j["kind"].get<std::string>());
  }
  // Hero 102 fights as an archer at 1,2: 8.8 archers of soldier level 1; 204 as a mage at 2,1.
  ASSERT_EQ(firstSend["Deity"]["kind"], "hero") << firstSend["Deity"].dump();
  EXPECT_EQ(firstSend["Deity"]["hero"], 102);
  // The archer's blood at soldier level 1 is 60, and 8.8 times 60 is 528. The mage hero's 800
  // below equals 16 mages of 50.
  EXPECT_EQ(firstSend["Deity"]["blood"], "528");
  ASSERT_EQ(firstSend["Demon"]["kind"], "hero") << firstSend["Demon"].dump();
  EXPECT_EQ(firstSend["Demon"]["hero"], 204);
  EXPECT_EQ(firstSend["Demon"]["blood"], "800");
  EXPECT_EQ(firstSend["Human"]["kind"], "warrior") << "no hero in the player's battle slots";
  EXPECT_EQ(specials["Human"], (std::set<std::string>{"warrior", "archer", "cavalry", "mage"}));
  // The special kinds follow the row's kind cells: 0|1 for Deity and 2|3 for Demon, while the
  // player's side fields all four.
  EXPECT_EQ(specials["Deity"], (std::set<std::string>{"warrior", "archer"}));
  EXPECT_EQ(specials["Demon"], (std::set<std::string>{"cavalry", "mage"}));
}

// Level 3 has no row in the level table, and player level 0 lies below the lowest soldier row.
// Both must fail with code 2 before anything is printed.
TEST(ArmyBattleTest, BadOptionsAreRefusedWithoutOutput) {
  const struct {
    int level, playerLevel;
    const char* error;
  } cases[] = {{3, 5, "unknown level 3"}, {1, 0, "no soldier values at or below level 0"}};
  for (const auto& c : cases) {
    Played p = Play(c.level, c.playerLevel);
    EXPECT_EQ(p.code, 2);
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    EXPECT_TRUE(p.out.empty());
  }
}

}  // namespace
}  // namespace siege::legacy
