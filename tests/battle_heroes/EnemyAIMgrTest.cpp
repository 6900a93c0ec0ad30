#include "battle_heroes/EnemyAIMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/BuildBattleFixture.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "battle/TableFixture.h"
#include "battle/units/TurretBuildMgr.h"
#include "core/EventName.h"
#include "engine/Log.h"

namespace siege::battle_heroes {
namespace {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::BuildKind;
using battle::EnemyAIData;
using battle::ExpeditionConfig;
using battle::OperationType;
using battle::SectionType;

// Every weight vector of AI levels 2 (Enemy) and 3 (YellowEnemy) starts with
// its own number, so the first weight tells which behaviour was applied:
// level 2: Idle 10, Rescue 20, Dispatch 30, Upgrade 40, Attack1 50, Attack2 60,
// UpgradeProbabilityUp 70; level 3: 11 to 17 in the same order.
constexpr const char* kAITable =
    "typeid,Idle,Rescue,Dispatch,Upgrade,Attack1,Attack2,UpgradeProbabilityUp\n"
    "AI等级,Idle,Rescue,Dispatch,Upgrade,Attack1,Attack2,UpgradeProbabilityUp\n"
    "int,int[],int[],int[],int[],int[],int[],int[]\n"
    "1,4|4|14|0,4|4|7|42,28|21|0|21,7|7|49|7,56|7|4|4,38|10|10|4,7|7|42|7\n"
    "2,10|0|0|0,20|0|0|0,30|0|0|0,40|0|0|0,50|0|0|0,60|0|0|0,70|0|0|0\n"
    "3,11|0|0|0,12|0|0|0,13|0|0|0,14|0|0|0,15|0|0|0,16|0|0|0,17|0|0|0\n"
    "4,5|5|20|0,5|5|10|60,40|30|0|30,10|10|70|10,80|10|5|5,55|15|15|5,10|10|60|10\n";
// Level 2 always attacks the player, level 3 always the other computer side.
constexpr const char* kAttackTable =
    "AItype,Weight\nAI等级,攻击玩家权重|攻击另一方\nint,int[]\n1,100|0\n2,100|0\n3,0|100\n4,65|35\n";

constexpr float kEnemyRate = 2;
constexpr float kYellowRate = 3;

class EnemyAITest : public battle::testing::BuildBattleFixture {
 protected:
  EnemyAITest() {
    SetWeights({0, 0, 0, 0}, {0, 0, 0, 0});
    registry->SetSection(&section);
    EnemyAIMgr::Install(*registry);
    // Costs 15 like the barracks, so 20 soldiers are not "rich" to the neighbour check.
    stats.AddRow(BuildKind::Turret, 2, 15, 2, 1, 30, 0.5f);
  }
  ~EnemyAITest() override { ExpeditionConfig::ResetForTests(); }

  void SetWeights(std::vector<float> enemy, std::vector<float> yellow) {
    section.enemyAIDatas = {
        EnemyAIData(BuildBelong::Enemy, enemy, kEnemyRate, 1, 1, 1, 1, 1, 1, 1, 2),
        EnemyAIData(BuildBelong::YellowEnemy, yellow, kYellowRate, 1, 1, 1, 1, 1, 1, 1, 3)};
  }

  static EnemyAIMgr* AI(BuildBaseMgr* b) { return b->GetComponent<EnemyAIMgr>(); }
  // The number a weight vector of the test tables starts with; -1 for none.
  static int Behaviour(BuildBaseMgr* b) {
    const auto& w = AI(b)->aiActionPro;
    return w.empty() ? -1 : static_cast<int>(std::lround(w[0] * 100));
  }
  // Runs frame by frame until the building's loop has run n cycles (or 30 s).
  void RunUntilCycles(BuildBaseMgr* b, int n) {
    for (int i = 0; i < 480 && AI(b)->cycleCount < n; ++i) engine.RunFrames(1, kStep);
    ASSERT_GE(AI(b)->cycleCount, n);
  }
  double Now() { return engine.Time().Time(); }

  // Loads the tables with the test's AI tables and copies a main level above 2.
  static battle::SectionData LoadSection(const battle::testing::TableFolder& folder) {
    ExpeditionConfig::ResetForTests();
    folder.Write("AI表.csv", kAITable);
    folder.Write("AI攻击权重表.csv", kAttackTable);
    ExpeditionConfig::LoadFrom(folder.Tables());
    battle::SectionData section = *ExpeditionConfig::GetSection(5, SectionType::Main);
    // No enemy hero is stationed: a garrisoned hero would let a building send.
    section.EnemyHeros.clear();
    return section;
  }

  battle::testing::TableFolder tables;
  battle::SectionData section = LoadSection(tables);
};

// --- The draw against the cumulative weights ---

TEST(EnemyAIPick, DrawFallsInTheBandOfTheCumulativeWeights) {
  const struct {
    std::vector<float> weights;
    float r;
    AIAction expected;
  } cases[] = {
      {{0.3f, 0.2f, 0.3f, 0.2f}, 0.0f, AIAction::AttackSide},
      {{0.3f, 0.2f, 0.3f, 0.2f}, 0.3f, AIAction::AttackSide},
      {{0.3f, 0.2f, 0.3f, 0.2f}, 0.31f, AIAction::AttackNeutral},
      {{0.3f, 0.2f, 0.3f, 0.2f}, 0.5f, AIAction::AttackNeutral},
      {{0.3f, 0.2f, 0.3f, 0.2f}, 0.8f, AIAction::Upgrade},
      {{0.3f, 0.2f, 0.3f, 0.2f}, 0.81f, AIAction::Move},
      {{0.3f, 0.2f, 0.3f, 0.2f}, 1.0f, AIAction::Move},
      // Under 100 % a high draw idles.
      {{0.1f, 0.1f, 0.1f, 0.1f}, 0.4f, AIAction::Move},
      {{0.1f, 0.1f, 0.1f, 0.1f}, 0.5f, AIAction::None},
      {{0, 0, 1, 0}, 0.7f, AIAction::Upgrade},
      {{}, 0.0f, AIAction::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "r=" << c.r << " first weight " << (c.weights.empty() ? -1 : c.weights[0]));
    EXPECT_EQ(EnemyAIMgr::PickAction(battle::AIData::GetCumulative(c.weights), c.r), c.expected);
  }
}

// --- Weights and cycle timing ---

TEST_F(EnemyAITest, EachSideReadsItsOwnEntryAndNeutralReadsEnemy) {
  SetWeights({0.3f, 0.2f, 0.3f, 0.2f}, {0.1f, 0.1f, 0.4f, 0.4f});
  auto* enemy = AddBuild(BuildBelong::Enemy);
  auto* yellow = AddBuild(BuildBelong::YellowEnemy);
  auto* neutral = AddBuild(BuildBelong::Neutrality);
  StartBattle();
  const std::vector<float> enemyCum{0.3f, 0.5f, 0.8f, 1.0f}, yellowCum{0.1f, 0.2f, 0.6f, 1.0f};
  for (auto [b, expected] : {std::pair{enemy, enemyCum}, {yellow, yellowCum}, {neutral, enemyCum}}) {
    ASSERT_EQ(AI(b)->aiActionPro.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(AI(b)->aiActionPro[i], expected[i]) << b->Name();
  }
  EXPECT_EQ(AI(enemy)->AILevel(), 2);
  EXPECT_EQ(AI(yellow)->AILevel(), 3);
}

TEST_F(EnemyAITest, FirstCycleAfterOneToTwoSecondsThenEveryRateOfTheSide) {
  auto* enemy = AddBuild(BuildBelong::Enemy);
  auto* yellow = AddBuild(BuildBelong::YellowEnemy);
  StartBattle();
  const double start = Now();
  std::vector<double> enemyTimes, yellowTimes;
  for (int i = 0; i < 200; ++i) {
    int e = AI(enemy)->cycleCount, y = AI(yellow)->cycleCount;
    engine.RunFrames(1, kStep);
    if (AI(enemy)->cycleCount != e) enemyTimes.push_back(Now());
    if (AI(yellow)->cycleCount != y) yellowTimes.push_back(Now());
  }
  for (auto [times, rate] : {std::pair{&enemyTimes, kEnemyRate}, {&yellowTimes, kYellowRate}}) {
    ASSERT_GE(times->size(), 3u);
    EXPECT_GE(times->front() - start, 1.0);
    EXPECT_LE(times->front() - start, 2.0 + kStep);
    for (std::size_t i = 1; i < times->size(); ++i) EXPECT_DOUBLE_EQ((*times)[i] - (*times)[i - 1], rate);
  }
}

// --- What a cycle sends ---

struct BandCase {
  const char* name;
  BuildBelong runner;
  std::vector<float> weights;  // of the runner's side
  const char* target;          // name of the building sent to
  OperationType order;
};

class EnemyAIBandTest : public EnemyAITest, public ::testing::WithParamInterface<BandCase> {};

// One computer building next to a player, a neutral, an own and (for the
// yellow runner) an Enemy building; lanes to all of them.
TEST_P(EnemyAIBandTest, SendsHalfItsSoldiersToTheChosenBuilding) {
  const auto& c = GetParam();
  if (c.runner == BuildBelong::Enemy)
    SetWeights(c.weights, {0, 0, 0, 0});
  else
    SetWeights({0, 0, 0, 0}, c.weights);
  auto* runner = AddBuild(c.runner);
  auto* player = AddBuild(BuildBelong::Player);
  auto* neutral = AddBuild(BuildBelong::Neutrality);
  auto* own = AddBuild(c.runner);
  auto* enemy = c.runner == BuildBelong::YellowEnemy ? AddBuild(BuildBelong::Enemy) : nullptr;
  player->GetGameObject()->SetName("player");
  neutral->GetGameObject()->SetName("neutral");
  own->GetGameObject()->SetName("own");
  Link(runner, player, 10);
  Link(runner, neutral, 10);
  Link(runner, own, 10);
  if (enemy) {
    enemy->GetGameObject()->SetName("enemy");
    Link(runner, enemy, 10);
  }
  StartBattle();
  // The own building would attack through the runner, and that attack event
  // would give the runner its rescue weights.
  own->StopAI();
  RunUntilCycles(runner, 1);
  engine.RunFrames(20, kStep);  // the waves of 3 every 0.3 s, before the next cycle
  // The other computer buildings run their own loops; only the runner's sends count.
  int soldiers = 0;
  for (const auto& r : sink.releases) {
    if (r.info.start != runner) continue;
    ++soldiers;
    EXPECT_EQ(r.info.target->Name(), c.target);
    EXPECT_EQ(r.info.op, c.order);
    EXPECT_EQ(r.info.side, c.runner);
  }
  EXPECT_EQ(soldiers, 10);  // half of 20
}

INSTANTIATE_TEST_SUITE_P(
    Bands, EnemyAIBandTest,
    ::testing::Values(
        BandCase{"EnemyAttacksPlayer", BuildBelong::Enemy, {1, 0, 0, 0}, "player", OperationType::Attack},
        BandCase{"NeutralIsAttackedNotOccupied",
                 BuildBelong::Enemy,
                 {0, 1, 0, 0},
                 "neutral",
                 OperationType::Attack},
        BandCase{"MoveToOwnBuilding", BuildBelong::Enemy, {0, 0, 0, 1}, "own", OperationType::Move},
        BandCase{"YellowAttacksTheOtherComputerSide",
                 BuildBelong::YellowEnemy,
                 {1, 0, 0, 0},
                 "enemy",
                 OperationType::Attack}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyAITest, SideAttackWithTheAbsentSideSendsNothing) {
  // Level 3 always picks the other computer side; the map has no yellow building.
  SetWeights({1, 0, 0, 0}, {0, 0, 0, 0});
  section.enemyAIDatas[0].AILevelType = 3;
  auto* enemy = AddBuild(BuildBelong::Enemy);
  Link(enemy, AddBuild(BuildBelong::Player), 10);
  StartBattle();
  RunUntilCycles(enemy, 2);
  EXPECT_TRUE(sink.releases.empty());
  EXPECT_EQ(enemy->SoldierNum, 20);
}

TEST_F(EnemyAITest, BuildingWithOneSoldierDoesNothingNotEvenUpgrade) {
  SetWeights({0, 0, 1, 0}, {0, 0, 0, 0});
  stats.AddRow(BuildKind::LowBarracks, 1, 1, 2, 100, 20, 0.5f);  // upgrade costs 1; no growth to speak of
  auto* enemy = AddBuild(BuildBelong::Enemy);
  StartBattle();
  SetStrength(enemy, 1, 10);
  RunUntilCycles(enemy, 2);
  EXPECT_EQ(enemy->startLevel, 1);
  EXPECT_EQ(AI(enemy)->lastAction, AIAction::None);
}

TEST_F(EnemyAITest, UpgradeTakesTheNewStatsAtOnceWhenRichEnough) {
  SetWeights({0, 0, 1, 0}, {0, 0, 0, 0});
  stats.AddRow(BuildKind::LowBarracks, 1, 10, 2, 100, 20, 0.5f);  // no growth during the test
  auto* rich = AddBuild(BuildBelong::Enemy);
  auto* poor = AddBuild(BuildBelong::Enemy);
  auto* tower = AddBuild<battle::TurretBuildMgr>(BuildBelong::Enemy, BuildKind::Turret);
  StartBattle();
  SetStrength(poor, 5, 50);
  int setups = tower->turretSetups;
  RunUntilCycles(rich, 1);
  // Right after the cycle: the level and its capacity, not after the upgrade wait.
  EXPECT_EQ(rich->startLevel, 2);
  EXPECT_EQ(rich->maxSoldierNum, 30);
  EXPECT_EQ(rich->SoldierNum, 10);
  EXPECT_TRUE(rich->isUpGrade);
  RunUntilCycles(poor, 1);
  RunUntilCycles(tower, 1);
  EXPECT_EQ(poor->startLevel, 1);
  EXPECT_EQ(tower->startLevel, 2);
  EXPECT_EQ(tower->maxSoldierNum, 30);
  EXPECT_GT(tower->turretSetups, setups);
}

// Main levels 1 and 2 have no AI component, but their computer buildings still
// run the loop on the level's weights: upgrades, moves and attacks, no checks.
TEST_F(EnemyAITest, FirstMainLevelsRunThePlainLoopOnTheLevelWeights) {
  const struct {
    const char* name;
    std::vector<float> weights;
    OperationType order;  // of the one send; Move for none expected when !sends
    bool sends;
    int level;  // of the enemy building after the cycles
  } cases[] = {
      {"upgrade band", {0, 0, 1, 0}, OperationType::Move, false, 2},
      {"side band attacks the player", {1, 0, 0, 0}, OperationType::Attack, true, 1},
      {"neutral band attacks the neutral", {0, 1, 0, 0}, OperationType::Attack, true, 1},
      {"move band reinforces its own", {0, 0, 0, 1}, OperationType::Move, true, 1},
      {"high draws idle", {0, 0, 0, 0}, OperationType::Move, false, 1},
  };
  section.levelid = 2;
  section.SectionType = SectionType::Main;
  registry->SetSectionType(SectionType::Main);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case's buildings are freed: a new one may take an old one's address.
    sink.releases.clear();
    SetWeights(c.weights, {0, 0, 0, 0});
    auto* enemy = AddBuild(BuildBelong::Enemy);
    auto* target = AddBuild(c.weights[1] > 0   ? BuildBelong::Neutrality
                            : c.weights[3] > 0 ? BuildBelong::Enemy
                                               : BuildBelong::Player);
    Link(enemy, target, 20);
    const double start = Now();
    StartBattle();
    ASSERT_EQ(AI(enemy), nullptr);
    ASSERT_TRUE(enemy->enemyAI.IsRunning());
    // First cycle 1 to 2 s after the start; none of the sends comes earlier.
    RunSeconds(2.05);
    std::vector<battle::testing::BuildTestSink::Release> sent;
    for (const auto& r : sink.releases)
      if (r.info.start == enemy) sent.push_back(r);
    if (c.sends) {
      ASSERT_FALSE(sent.empty());
      EXPECT_GE(sent.front().time - start, 1.0);
      EXPECT_EQ(sent.front().info.target, target);
      EXPECT_EQ(sent.front().info.op, c.order);
    } else {
      EXPECT_TRUE(sent.empty());
    }
    EXPECT_EQ(enemy->startLevel, c.level);
    RunSeconds(1);  // the last waves leave before their buildings go
    engine::Destroy(enemy->GetGameObject());
    engine::Destroy(target->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

// --- Starting and stopping ---

TEST_F(EnemyAITest, PlayerCaptureStopsAtOnceAndRecaptureResumesWithACycle) {
  auto* enemy = AddBuild(BuildBelong::Enemy);
  StartBattle();
  RunUntilCycles(enemy, 1);
  enemy->OnApplyDamage(BuildBelong::Player, 1000);
  ASSERT_EQ(enemy->m_Type, BuildBelong::Player);
  const int cycles = AI(enemy)->cycleCount;
  RunSeconds(10);
  EXPECT_EQ(AI(enemy)->cycleCount, cycles);

  enemy->OnApplyDamage(BuildBelong::Enemy, 1e6f);
  ASSERT_EQ(enemy->m_Type, BuildBelong::Enemy);
  EXPECT_EQ(AI(enemy)->cycleCount, cycles + 1);  // within the capture itself
  const double resumed = Now();
  RunUntilCycles(enemy, cycles + 2);
  EXPECT_DOUBLE_EQ(Now() - resumed, kEnemyRate);
}

TEST_F(EnemyAITest, YellowCaptureKeepsTheRateOfTheSideTheLoopWasMadeFor) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  b->OnApplyDamage(BuildBelong::YellowEnemy, 1e6f);
  RunUntilCycles(b, 1);
  const double first = Now();
  b->OnApplyDamage(BuildBelong::Enemy, 1e7f);  // yellow to Enemy: stopped and started again
  ASSERT_EQ(b->m_Type, BuildBelong::Enemy);
  const double resumed = Now();
  RunUntilCycles(b, AI(b)->cycleCount + 1);
  EXPECT_DOUBLE_EQ(Now() - resumed, kYellowRate);
  EXPECT_GE(resumed, first);
}

TEST_F(EnemyAITest, NothingActsAfterTheBattleEnded) {
  SetWeights({1, 0, 0, 0}, {0, 0, 0, 0});
  auto* enemy = AddBuild(BuildBelong::Enemy);
  auto* player = AddBuild(BuildBelong::Player);
  Link(enemy, player, 10);
  StartBattle();
  RunSeconds(0.5);
  engine.Events().Raise(core::EventName::OnCompletedGame, false);
  // Units still on the road capture buildings after the end.
  enemy->OnApplyDamage(BuildBelong::Player, 1000);
  enemy->OnApplyDamage(BuildBelong::Enemy, 1e6f);
  player->OnApplyDamage(BuildBelong::Enemy, 1e6f);
  RunSeconds(10);
  EXPECT_EQ(AI(enemy)->cycleCount, 0);
  EXPECT_EQ(AI(player)->cycleCount, 0);
  EXPECT_TRUE(sink.releases.empty());
}

// --- Decisions ---

TEST_F(EnemyAITest, AttackEventGivesIdleToTheAttackedAndRescueToTheOthers) {
  auto* attacked = AddBuild(BuildBelong::Enemy);
  auto* other = AddBuild(BuildBelong::Enemy);
  auto* yellow = AddBuild(BuildBelong::YellowEnemy);
  auto* player = AddBuild(BuildBelong::Player);
  auto* neutral = AddBuild(BuildBelong::Neutrality);
  StartBattle();
  engine.Events().Raise<int>(core::EventName::AIGetAttackEvent, attacked->No());
  EXPECT_EQ(Behaviour(attacked), 10);
  EXPECT_EQ(Behaviour(other), 20);
  EXPECT_EQ(Behaviour(yellow), 12);  // its own level's Rescue
  EXPECT_EQ(Behaviour(player), 0);
  EXPECT_EQ(Behaviour(neutral), 0);
  EXPECT_FALSE(AI(player)->isGetAttackAI);
  EXPECT_FALSE(AI(neutral)->isGetAttackAI);
  ASSERT_TRUE(AI(attacked)->isGetAttackAI);

  // The next cycle clears the flag and skips the checks: over capacity it
  // keeps the event's weights instead of taking Upgrade.
  SetStrength(attacked, 30, 300);
  RunUntilCycles(attacked, 1);
  EXPECT_FALSE(AI(attacked)->isGetAttackAI);
  EXPECT_EQ(Behaviour(attacked), 10);
}

TEST_F(EnemyAITest, OverCapacityTakesUpgradeOrAtTheTopDispatch) {
  auto* low = AddBuild(BuildBelong::Enemy);
  auto* top = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 3);
  auto* yellow = AddBuild(BuildBelong::YellowEnemy);
  StartBattle();
  EXPECT_FALSE(AI(low)->OnCheckSoldierMax());
  EXPECT_EQ(Behaviour(low), 0);
  SetStrength(low, 21, 210);
  SetStrength(top, 41, 410);
  SetStrength(yellow, 21, 210);
  EXPECT_TRUE(AI(low)->OnCheckSoldierMax());
  EXPECT_TRUE(AI(top)->OnCheckSoldierMax());
  EXPECT_TRUE(AI(yellow)->OnCheckSoldierMax());
  EXPECT_EQ(Behaviour(low), 40);
  EXPECT_EQ(Behaviour(top), 30);
  EXPECT_EQ(Behaviour(yellow), 14);
}

TEST_F(EnemyAITest, HostileNeighbourOfHalfOrTwoThirdsThePowerIsAttacked) {
  const struct {
    float own;
    int expected;
  } cases[] = {{400, 50}, {350, 60}, {290, 0}};
  auto* enemy = AddBuild(BuildBelong::Enemy);
  auto* weak = AddBuild(BuildBelong::Player);
  auto* strong = AddBuild(BuildBelong::YellowEnemy);
  auto* neutral = AddBuild(BuildBelong::Neutrality);
  Link(enemy, weak, 10);
  Link(enemy, strong, 10);
  Link(enemy, neutral, 10);
  StartBattle();
  SetStrength(weak, 20, 200);
  SetStrength(strong, 30, 300);
  SetStrength(neutral, 1, 1);  // a neutral neighbour never counts
  for (const auto& c : cases) {
    SCOPED_TRACE(c.own);
    AI(enemy)->ResetEnemyAIInfo();
    SetStrength(enemy, static_cast<int>(c.own / 10), c.own);
    AI(enemy)->OnCheckNearPlayer();
    EXPECT_EQ(Behaviour(enemy), c.expected);
  }
}

TEST_F(EnemyAITest, WithoutHostileNeighboursRichBuildingsOfTheSameSideAreToldToUpgrade) {
  // Next level costs 15: 2x is 30 soldiers, 1.5x is 22.
  const struct {
    const char* name;
    int richSoldiers, fairSoldiers;
    int rich, fair, yellowRich;  // expected behaviours
    BuildBelong checker;
  } cases[] = {
      {"TwiceTheCostGetsUpgrade", 30, 22, 40, 0, 0, BuildBelong::Enemy},
      {"OneAndAHalfGetsUpgradeProbabilityUp", 29, 22, 70, 70, 0, BuildBelong::Enemy},
      {"PoorerChangesNothing", 21, 21, 0, 0, 0, BuildBelong::Enemy},
      // A yellow building pushes the yellow side's buildings, never Enemy's.
      {"YellowCheckerPushesItsOwnSide", 30, 22, 0, 0, 14, BuildBelong::YellowEnemy},
  };
  auto* checkerEnemy = AddBuild(BuildBelong::Enemy);
  auto* checkerYellow = AddBuild(BuildBelong::YellowEnemy);
  auto* rich = AddBuild(BuildBelong::Enemy);
  auto* fair = AddBuild(BuildBelong::Enemy);
  auto* yellowRich = AddBuild(BuildBelong::YellowEnemy);
  for (auto* checker : {checkerEnemy, checkerYellow}) Link(checker, AddBuild(BuildBelong::Neutrality), 10);
  StartBattle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* b : {checkerEnemy, checkerYellow, rich, fair, yellowRich}) {
      AI(b)->ResetEnemyAIInfo();
      SetStrength(b, 2, 20);
    }
    SetStrength(rich, c.richSoldiers, c.richSoldiers * 10.f);
    SetStrength(fair, c.fairSoldiers, c.fairSoldiers * 10.f);
    SetStrength(yellowRich, 40, 400);
    AI(c.checker == BuildBelong::Enemy ? checkerEnemy : checkerYellow)->OnCheckNearPlayer();
    EXPECT_EQ(Behaviour(rich), c.rich);
    EXPECT_EQ(Behaviour(fair), c.fair);
    EXPECT_EQ(Behaviour(yellowRich), c.yellowRich);
    EXPECT_EQ(Behaviour(checkerYellow), 0);
  }
}

TEST_F(EnemyAITest, AttackIsRepeatedOnlyInTheArenaByLevelChanceAndPower) {
  const float chance[] = {-1, 0.2f, 0.4f, 0.7f};
  const float ratio[] = {2, 0.25f, 0.2f, 0.15f};
  auto* enemy = AddBuild(BuildBelong::Enemy);
  StartBattle();
  float time = 7;
  EXPECT_FALSE(AI(enemy)->CheckContinueAttack(time, false));  // main level
  EXPECT_EQ(time, 7);
  registry->SetSectionType(SectionType::PVP);
  int repeats = 0, refusals = 0;
  for (int level = 1; level <= 4; ++level) {
    section.enemyAIDatas[0].AILevelType = level;
    for (int soldiers : {20, 4, 2}) {  // power ratios 1, 0.2, 0.1
      SetStrength(enemy, soldiers, soldiers * 10.f);
      for (uint64_t seed = 1; seed <= 12; ++seed) {
        for (bool neutral : {false, true}) {
          random.Seed(seed);
          engine::Random probe(seed);
          const float r = probe.Value();
          const bool expected = r <= chance[level - 1] && soldiers / 20.f >= ratio[level - 1];
          time = 7;
          SCOPED_TRACE(::testing::Message() << "level " << level << " soldiers " << soldiers << " r " << r);
          EXPECT_EQ(AI(enemy)->CheckContinueAttack(time, neutral), expected);
          EXPECT_EQ(time, expected ? 0.5f : 7.f);
          (expected ? repeats : refusals) += 1;
        }
      }
    }
  }
  EXPECT_GT(repeats, 0);
  EXPECT_GT(refusals, 0);
}

// The repeat rules know AI levels 1 to 4 only: another level never repeats,
// and the building says so once.
TEST_F(EnemyAITest, AILevelWithoutRepeatRulesNeverRepeatsAndIsLoggedOnce) {
  auto* enemy = AddBuild(BuildBelong::Enemy);
  StartBattle();
  registry->SetSectionType(SectionType::PVP);
  SetStrength(enemy, 20, 200);
  section.enemyAIDatas[0].AILevelType = 5;
  engine::LogCapture log;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    random.Seed(seed);
    float time = 7;
    EXPECT_FALSE(AI(enemy)->CheckContinueAttack(time, seed % 2 == 0));
    EXPECT_EQ(time, 7);
  }
  EXPECT_EQ(log.Count("no repeat rule for AI level 5"), 1);
}

TEST_F(EnemyAITest, ArenaRepeatSendsAgainEveryHalfSecond) {
  SetWeights({1, 0, 0, 0}, {0, 0, 0, 0});
  registry->SetSectionType(SectionType::PVP);
  section.enemyAIDatas[0].AILevelType = 4;  // 65 % to the player, 70 % repeat chance
  auto* enemy = AddBuild(BuildBelong::Enemy);
  Link(enemy, AddBuild(BuildBelong::Player), 10);
  StartBattle();
  SetStrength(enemy, 400, 4000);  // power stays far above the lowest ratio
  enemy->maxSoldierNum = 400;
  RunSeconds(40);
  // Sends at the cycles alone are at least 2 s apart; repeats come 0.5 s after a send.
  std::vector<double> starts;
  std::set<std::string> teams;
  for (const auto& r : sink.releases)
    if (teams.insert(r.info.teamId).second) starts.push_back(r.time);
  int halfSecondGaps = 0;
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 0.5 - 1e-9);
    if (std::abs(starts[i] - starts[i - 1] - 0.5) < 1e-9) ++halfSecondGaps;
  }
  EXPECT_GT(halfSecondGaps, 0);
}

// A repeat asks for no dispatch check: a building down to its last soldier
// still sends it, as long as its power ratio allows the repeat.
TEST_F(EnemyAITest, ArenaRepeatSendsEvenTheLastSoldier) {
  SetWeights({1, 0, 0, 0}, {0, 0, 0, 0});
  stats.AddRow(BuildKind::LowBarracks, 1, 10, 2, 100, 20, 0.5f);  // no growth during the test
  registry->SetSectionType(SectionType::PVP);
  section.enemyAIDatas[0].AILevelType = 4;  // 70 % repeat chance, lowest ratio 0.15
  int emptied = 0;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    random.Seed(seed);
    auto* enemy = AddBuild(BuildBelong::Enemy);
    auto* player = AddBuild(BuildBelong::Player);
    Link(enemy, player, 10);
    StartBattle();
    SetStrength(enemy, 2, 20);
    enemy->maxSoldierNum = 2;
    RunSeconds(3);
    // The cycle sends 1 of 2 (when its draw picks the player, 65 %); a repeat
    // (ratio 1 / 2 left, 70 %) sends the last one.
    if (enemy->SoldierNum == 0) ++emptied;
    engine::Destroy(enemy->GetGameObject());
    engine::Destroy(player->GetGameObject());
    engine.RunFrames(1, kStep);
  }
  EXPECT_GT(emptied, 0);
}

// --- Broken level records and tables ---

TEST_F(EnemyAITest, MissingEntryOrTableLevelIsLoggedAndTheBattleGoesOn) {
  section.enemyAIDatas = {EnemyAIData(BuildBelong::Enemy, {1, 0, 0, 0}, kEnemyRate, 1, 1, 1, 1, 1, 1, 1, 9)};
  auto* unknownLevel = AddBuild(BuildBelong::Enemy);
  auto* noEntry = AddBuild(BuildBelong::YellowEnemy);
  Link(unknownLevel, AddBuild(BuildBelong::Player), 10);
  StartBattle();
  SetStrength(unknownLevel, 30, 300);  // over capacity: asks the table for level 9
  RunUntilCycles(unknownLevel, 2);
  EXPECT_EQ(AI(noEntry)->cycleCount, 0);  // no rate: idle, not a cycle every frame
  EXPECT_TRUE(sink.releases.empty());     // no attack weight row: no side to attack
  EXPECT_EQ(unknownLevel->m_Type, BuildBelong::Enemy);
}

TEST_F(EnemyAITest, RemovedAIComponentTakesItsLoopAlong) {
  auto* enemy = AddBuild(BuildBelong::Enemy);
  StartBattle();
  RunUntilCycles(enemy, 1);
  engine::Destroy(AI(enemy));
  RunSeconds(6);  // a loop left behind would read the freed component
  EXPECT_FALSE(enemy->enemyAI.IsValid());
  enemy->OnApplyDamage(BuildBelong::Player, 1000);
  enemy->OnApplyDamage(BuildBelong::Enemy, 1e6f);
  RunSeconds(6);
  // Taken back, it runs the plain loop of a building without the component.
  EXPECT_TRUE(enemy->enemyAI.IsRunning());
  EXPECT_EQ(AI(enemy), nullptr);
}

}  // namespace
}  // namespace siege::battle_heroes
