/*
 * Exercises the computer side's skill casting in layers: first the weighted draw of a mode from a
 * table cell, then the search for a target by mode, then whole casters running on battle time. A
 * cell such as "3,50|17,50" flows through the table into a caster, which waits, draws a mode, asks
 * the shared method object for a building or a position, and hands the cast to a recording
 * executor. Order matters in the setup: loading the table rebuilds the level's section, heroes are
 * added to that section, and only then is the manager made from it. The casters begin when the
 * battle starts after that, or when OnGameStart is called by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SkillAIFixture.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/data/records/AIData.h"
#include "battle/data/records/SkillAIDataNew.h"
#include "battle_heroes/ai/SkillAIMethod.h"
#include "battle_heroes/skills/SkillCast.h"
#include "core/EventName.h"
#include "engine/Log.h"

namespace siege::battle_heroes {
namespace {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::BuildKind;
using battle::OperationType;
using battle::SectionType;
using core::EventName;
using testing::FakeBuildExecutor;
using testing::FakeTapExecutor;
using testing::SkillAITable;

// --- The mode draw ---

TEST(SkillAIPick, CellWeightsGiveTheModeOfTheirCumulativeBand) {
  // The percents add up to bands between 0 and 1, and a draw equal to a band's upper edge still
  // belongs to it. "14,24|1,18|3,18|5,10" gives the edges 0.24, 0.42, 0.60 and 0.70, so 0.69 falls
  // in the last band, mode 5, while 0.71 lies past every band and gives no mode.
  const struct {
    const char* cell;
    float r;
    std::optional<int> mode;
  } cases[] = {
      {"3,50|17,50", 0.0f, 3},
      {"3,50|17,50", 0.5f, 3},
      {"3,50|17,50", 0.7f, 17},
      {"3,50|17,50", 1.0f, 17},
      // A weight of 0 or below is dropped: its mode is never drawn.
      {"3,0|17,100", 0.0f, 17},
      {"3,-5|17,40", 0.3f, 17},
      // Under 100 % a high draw casts nothing.
      {"14,24|1,18|3,18|5,10", 0.69f, 5},
      {"14,24|1,18|3,18|5,10", 0.71f, std::nullopt},
      {"16,70", 0.7f, 16},
      {"16,70", 0.9f, std::nullopt},
      {"", 0.0f, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cell << " r=" << c.r);
    const auto data = battle::SkillAIDataNew::ParseCell(c.cell);
    EXPECT_EQ(BaseSkillAI::PickMode(battle::AIData::BecomeCumulative(data.percents), data.modes, c.r),
              c.mode);
  }
}

// A caster that only counts the modes it is given.
class CountingAI : public BaseSkillAI {
 public:
  using BaseSkillAI::BaseSkillAI;
  // Reports every mode it receives as a successful cast, so a false from ExecuteSkill in the test
  // below can only mean that no mode was drawn. Target search and executors stay out of the count.
  bool Execute(int mode, BuildBelong) override {
    ++drawn[mode];
    return true;
  }
  std::map<int, int> drawn;
};

using SkillAI = testing::SkillAIFixture;

TEST_F(SkillAI, DrawsFollowTheWeightsAndAShortSumOftenCastsNothing) {
  LoadSkillAI(SkillAITable({{1, "14,24|1,18|3,18|5,10"}}));
  AddHero(101);
  MakeManager();
  // The counting caster is built beside the manager's own one, from the same hero record. It
  // borrows the manager's method object, so the manager has to exist first and outlive it.
  CountingAI ai(section->EnemyHeros[0], *section, SectionType::Main, *manager->method, *manager);
  ASSERT_TRUE(ai.CanCast());
  random.Seed(7);
  constexpr int kDraws = 20000;
  int cast = 0;
  for (int i = 0; i < kDraws; ++i) cast += ai.ExecuteSkill() ? 1 : 0;
  const std::map<int, double> expected{{14, 0.24}, {1, 0.18}, {3, 0.18}, {5, 0.10}};
  // The fixed seed makes the shares repeatable. For 20000 draws at 0.24 the standard deviation is
  // about 0.003, so the tolerance of 0.015 is about five of them and still tells 0.18 from 0.24.
  for (const auto& [mode, share] : expected)
    EXPECT_NEAR(ai.drawn[mode] / double(kDraws), share, 0.015) << mode;
  // Reading drawn[mode] above inserts a zero for a mode that never came up, which the share check
  // already fails. What the size adds is that no mode outside the cell was drawn.
  EXPECT_EQ(ai.drawn.size(), expected.size());
  // The four weights sum to 70 %, so the remaining 0.30 of the draws must cast nothing rather than
  // be shared out among the modes.
  EXPECT_NEAR((kDraws - cast) / double(kDraws), 0.30, 0.015);
}

// --- The caster's routine ---

TEST_F(SkillAI, FirstTryAfterTheWaitPlusUpToTwoSecondsThenTheCooldownInTenthsThenTheWait) {
  LoadSkillAI(SkillAITable({{1, "16,100"}}));
  AddHero(303);  // skill_time 10 x rate 0.5: a wait of 5 s
  auto* executor = AddExecutor<FakeTapExecutor>(BuildBelong::Enemy, {3003});
  AddBuild(BuildBelong::Enemy);
  AddBuild(BuildBelong::Player);
  StartBattle();
  std::vector<double> offsets;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    // The seed decides the random part of the first wait, so it is set anew before each manager is
    // made and started.
    random.Seed(seed);
    executor->casts.clear();
    MakeManager();
    // Cd 8 counts 81 steps of 0.1 s (the float sum after 80 is just below 8).
    Caster().data.Cd = 8;
    // The battle was started before this manager existed, so its routine is started by hand, and
    // the time is taken at the same moment.
    manager->OnGameStart();
    const double start = engine.Time().Time();
    // Gives up after 480 frames of 1/16 s, which is 30 s. The second cast is due at about 22 s at
    // the latest: up to 7 s for the first, then 10.125 s of cooldown and 5 s of wait.
    for (int i = 0; i < 16 * 30 && executor->casts.size() < 2; ++i) engine.RunFrames(1, kStep);
    ASSERT_EQ(executor->casts.size(), 2u);
    const double first = executor->casts[0].time - start;
    EXPECT_GE(first, 5.0);
    // A cast can only land on a frame, so the upper limit of 5 + 2 s gets one frame of slack.
    EXPECT_LE(first, 7.0 + kStep);
    offsets.push_back(first);
    // Each 0.1 s step takes two frames of 1/16 s: 81 steps are 10.125 s.
    EXPECT_DOUBLE_EQ(executor->casts[1].time - executor->casts[0].time, 81 * 2 * kStep + 5.0);
    // All seeds share one executor. A manager left over from the previous seed would cast through
    // it too and spoil the times of the next.
    engine::Destroy(manager->GetGameObject());
    engine.RunFrames(1, kStep);
  }
  // A constant offset would pass the range checks above. Six seeds that spread over more than half
  // a second show that the extra wait really varies.
  EXPECT_GT(
      *std::max_element(offsets.begin(), offsets.end()) - *std::min_element(offsets.begin(), offsets.end()),
      0.5);
}

TEST_F(SkillAI, CastingStopsWhenTheSideIsBeatenAndAtTheEndOfTheBattle) {
  LoadSkillAI(SkillAITable({{1, "16,100"}}));
  AddHero(303);
  auto* executor = AddExecutor<FakeTapExecutor>(BuildBelong::Enemy, {3003});
  AddBuild(BuildBelong::Player);
  StartBattle();
  for (bool beaten : {true, false}) {
    SCOPED_TRACE(beaten ? "side beaten" : "battle over");
    // The first pass hands its enemy building over to the player, so each pass brings a new one;
    // otherwise the second would begin with the side already beaten.
    auto* enemy = AddBuild(BuildBelong::Enemy);
    engine.RunFrames(1, kStep);
    executor->casts.clear();
    MakeManager();
    // Without a cooldown the casts are only the wait apart. The first comes by 7 s and the next
    // about 5 s later, so the 18 s below hold at least two.
    Caster().data.Cd = 0;
    manager->OnGameStart();
    RunSeconds(18);
    const std::size_t before = executor->casts.size();
    EXPECT_GE(before, 2u);
    if (beaten) {
      // Damage well above the building's hit points takes it in one blow. It is the only building
      // Enemy has in this pass, so losing it beats the side.
      enemy->OnApplyDamage(BuildBelong::Player, enemy->buildHp + 1000, {});
      ASSERT_EQ(enemy->m_Type, BuildBelong::Player);
    } else {
      engine.Events().Raise<bool>(EventName::OnCompletedGame, true);
    }
    // Twenty seconds cover several waits of 5 s, so an unchanged count means the casting stopped
    // and not that the test looked between two casts.
    RunSeconds(20);
    EXPECT_EQ(executor->casts.size(), before);
    engine::Destroy(manager->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

// --- Target choice of every mode ---

class SkillAIModes : public testing::SkillAIFixture {
 protected:
  // The field on which targets are chosen. On each of the three sides the weakest building is not
  // the first one added (P2 with 30, E3 with 25, Y2 with 20), so a search that merely took the
  // first would be caught. The table is left at its defaults because many tests ask the method
  // object directly; those that need a caster load their own table afterwards.
  SkillAIModes() {
    LoadSkillAI(SkillAITable({}));
    Build("P1", BuildBelong::Player, 1, {0, 0, 0}, 50);
    Build("P2", BuildBelong::Player, 1, {10, 0, 0}, 30);
    Build("E1", BuildBelong::Enemy, 1, {0, 0, 50}, 60);
    Build("E2", BuildBelong::Enemy, 3, {10, 0, 50}, 100);  // at its highest level
    Build("E3", BuildBelong::Enemy, 2, {20, 0, 50}, 25);
    Build("Y1", BuildBelong::YellowEnemy, 1, {0, 0, 100}, 40);
    Build("Y2", BuildBelong::YellowEnemy, 1, {10, 0, 100}, 20);
    AddBuild(BuildBelong::Neutrality, BuildKind::LowBarracks, 1, {0, 0, -50});  // never a target here
    StartBattle();
    // The soldier count is a tenth of the power, cut to a whole number: P1 with 50 gets 5
    // soldiers, E3 with 25 gets 2.
    for (auto& [name, b] : builds_) SetStrength(b, static_cast<int>(power_[name] / 10), power_[name]);
  }

  void Build(const std::string& name, BuildBelong side, int level, engine::Vec3 at, float power) {
    builds_[name] = AddBuild(side, BuildKind::LowBarracks, level, at);
    power_[name] = power;
    // Some modes answer with a position only, and this is how Find turns it back into a name. No
    // two named buildings or units may therefore stand at the same place.
    names_[Key(at)] = name;
  }
  // Units sent on the lanes: team name, side, target, order.
  void Send(const std::string& name, BuildBelong side, const std::string& team, const std::string& target,
            OperationType op = OperationType::Attack) {
    // The number of names so far serves as x, so each unit gets a place of its own: with seven
    // named buildings the first unit stands at x 7, the next at x 8. At z 200 they are clear of
    // every building.
    const engine::Vec3 at{static_cast<float>(names_.size()), 0, 200};
    Unit(side, builds_.at(target), team, at, op);
    names_[Key(at)] = name;
  }
  // Each team is there to be told apart from another. pa and pc both attack Enemy, but pc goes for
  // the weaker building; pb attacks the yellow side, so only a yellow caster may count it as an
  // attacker; pm marches under a move order and attacks nobody. yb and eb do the same for the
  // modes that look at the third side. No team heads for E2.
  void SendEveryTeam() {
    Send("pa1", BuildBelong::Player, "pa", "E1");
    Send("pa2", BuildBelong::Player, "pa", "E1");
    Send("pc", BuildBelong::Player, "pc", "E3");
    Send("pb", BuildBelong::Player, "pb", "Y1");
    Send("pm", BuildBelong::Player, "pm", "P2", OperationType::Move);
    Send("ya", BuildBelong::YellowEnemy, "ya", "E3");
    Send("yc", BuildBelong::YellowEnemy, "yc", "E1");
    Send("yb", BuildBelong::YellowEnemy, "yb", "P1");
    Send("ea", BuildBelong::Enemy, "ea", "Y2");
    Send("eb", BuildBelong::Enemy, "eb", "P1");
  }
  static std::string Key(engine::Vec3 p) {
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
  }
  // What the mode names for a caster of side: a building's or a unit's name,
  // "" for nothing.
  std::string Find(int mode, BuildBelong side) {
    // The method object keeps building modes in a table of their own, and asking the wrong getter
    // logs an error, so the mode picks the call. A target the fixture has no name for, such as the
    // neutral building, comes back as "?" and fails the comparison instead of passing as nothing
    // found.
    if (method.dict_BuildMethod.contains(mode)) {
      BuildBaseMgr* b = method.GetBuildBaseMgr(mode, side);
      for (auto& [name, build] : builds_)
        if (build == b) return name;
      return b ? "?" : "";
    }
    const auto at = method.GetTransform(mode, side);
    if (!at) return "";
    auto it = names_.find(Key(*at));
    return it == names_.end() ? "?" : it->second;
  }

  SkillAIMethod method;
  std::map<std::string, BuildBaseMgr*> builds_;
  std::map<std::string, float> power_;
  std::map<std::string, std::string> names_;  // by position
};

TEST_F(SkillAIModes, EachModeFindsItsTargetsAndOnlyThose) {
  SendEveryTeam();
  using Names = std::set<std::string>;
  const struct {
    BuildBelong caster;
    int mode;
    Names targets;
  } cases[] = {
      {BuildBelong::Enemy, 1, {"pa1", "pa2", "pc"}},  // player teams attacking us
      {BuildBelong::Enemy, 2, {"ya", "yc"}},
      {BuildBelong::Enemy, 3, {"P2"}},
      {BuildBelong::Enemy, 4, {"Y2"}},
      {BuildBelong::Enemy, 5, {"P1", "P2"}},
      {BuildBelong::Enemy, 6, {"Y1", "Y2"}},
      {BuildBelong::Enemy, 7, {"pa1", "pa2", "pc", "pb", "pm"}},  // any player unit, moving ones too
      {BuildBelong::Enemy, 8, {"ya", "yc", "yb"}},
      {BuildBelong::Enemy, 10, {"E1", "E3"}},
      {BuildBelong::Enemy, 11, {"E1", "E3"}},
      {BuildBelong::Enemy, 12, {"E1"}},
      {BuildBelong::Enemy, 13, {"E1", "E3"}},
      {BuildBelong::Enemy, 14, {"pc"}},  // the team whose target is weakest
      {BuildBelong::Enemy, 15, {"ya"}},
      {BuildBelong::Enemy, 17, {"P2"}},
      {BuildBelong::Enemy, 18, {"Y2"}},
      {BuildBelong::Enemy, 19, {"P1", "P2"}},
      {BuildBelong::Enemy, 20, {"Y1", "Y2"}},
      {BuildBelong::YellowEnemy, 1, {"pb"}},
      {BuildBelong::YellowEnemy, 2, {"ea"}},
      {BuildBelong::YellowEnemy, 4, {"E3"}},
      {BuildBelong::YellowEnemy, 8, {"ea", "eb"}},
      {BuildBelong::YellowEnemy, 11, {"Y2"}},
      {BuildBelong::YellowEnemy, 12, {"Y1"}},  // equal levels: the first in registry order
      {BuildBelong::YellowEnemy, 17, {"P2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << battle::ToString(c.caster) << " mode " << c.mode);
    Names seen;
    // Several modes choose at random among their candidates, so one call proves little. If the
    // five targets of mode 7 are equally likely, the chance of missing one in 80 calls is below
    // one in ten million. Comparing whole sets also catches a target that should never appear.
    for (int i = 0; i < 80; ++i) seen.insert(Find(c.mode, c.caster));
    EXPECT_EQ(seen, c.targets);
  }
}

TEST_F(SkillAIModes, WithoutTheOtherSideItsModesFindNothing) {
  // Only the player and Enemy march; the yellow side has buildings but is
  // left out of the level's units, and then loses them.
  Send("pa1", BuildBelong::Player, "pa", "E1");
  Send("eb", BuildBelong::Enemy, "eb", "P1");
  // The yellow side has sent no units, and giving its buildings to the player leaves it nothing on
  // the field, neither attackers nor targets.
  for (const char* y : {"Y1", "Y2"}) builds_[y]->SetBuildBelong(BuildBelong::Player);
  for (int mode : {2, 4, 6, 8, 11, 15, 18, 20}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Find(mode, BuildBelong::Enemy), "");
  }
  // Shows that the empty answers above come from the absent side and not from a search that finds
  // nothing at all. With a single player unit marching, one call is enough.
  EXPECT_EQ(Find(1, BuildBelong::Enemy), "pa1");
}

TEST_F(SkillAIModes, ModesOfAnotherKindAreLoggedAndFindNothing) {
  engine::LogCapture log;
  // Mode 9 has no position to give, and 17 is a building mode asked for a position. The next two
  // calls ask for a building with the area mode 3 and with 16, which needs no target. Each wrong
  // request must give an empty answer and one log line naming its mode.
  EXPECT_FALSE(method.GetTransform(9, BuildBelong::Enemy));
  EXPECT_FALSE(method.GetTransform(17, BuildBelong::Enemy));
  EXPECT_EQ(method.GetBuildBaseMgr(3, BuildBelong::Enemy), nullptr);
  EXPECT_EQ(method.GetBuildBaseMgr(16, BuildBelong::Enemy), nullptr);
  EXPECT_EQ(log.Count("AI拿transform随机到错误行为9"), 1);
  EXPECT_EQ(log.Count("AI拿transform随机到错误行为17"), 1);
  EXPECT_EQ(log.Count("AI拿建筑随机到错误行为3"), 1);
  EXPECT_EQ(log.Count("AI拿建筑随机到错误行为16"), 1);
}

// --- Casting through the executors ---

TEST_F(SkillAIModes, AreaCastMovesTheDetectorCastsAFifthOfASecondLaterThenParksIt) {
  // Loading a table replaces the section the constructor made and clears its heroes, so this comes
  // before AddHero. The buildings belong to the registry and stay.
  LoadSkillAI(SkillAITable({{1, "3,100"}}));  // the player's weakest building
  AddHero(101);                               // skill 1001, aimed at an area
  auto* detector = AddDetector(BuildBelong::Enemy, 1001);
  auto* executor = AddExecutor<FakeTapExecutor>(BuildBelong::Enemy, {1001});
  // Lets the executor note where the detector stands at the moment of the cast, before it is
  // parked again.
  executor->detector = detector;
  MakeManager();
  manager->OnGameStart();
  for (int i = 0; i < 16 * 10 && executor->casts.empty(); ++i) engine.RunFrames(1, kStep);
  ASSERT_EQ(executor->casts.size(), 1u);
  const engine::Vec3 p2 = builds_["P2"]->Position();
  // The aim takes x and z from the building but its height from a constant, whatever the
  // building's own height.
  const engine::Vec3 aimed{p2.x, SkillCast::kAimHeight, p2.z};
  EXPECT_EQ(executor->casts[0].detectorAt, aimed);
  ASSERT_FALSE(detector->moves.empty());
  EXPECT_EQ(detector->moves.front().second, aimed);
  // The wait ends on the first frame at or after its length. With frames of 1/16 s, three reach
  // only 0.1875 s, so a fifth of a second is over on the fourth, at 0.25 s, which is within one
  // frame of the wait.
  const double aim = executor->casts[0].time - detector->moves.front().first;
  EXPECT_GE(aim, SkillAIManager::kAimSeconds);
  EXPECT_LT(aim, SkillAIManager::kAimSeconds + kStep);
  EXPECT_EQ(detector->moves.back().second, SkillAIManager::kParkedDetector);
  // Casting and parking share one frame, so the cast has to come first; the other way round, the
  // skill would strike at the parking place.
  EXPECT_EQ(detector->moves.back().first, executor->casts[0].time);
}

struct BuildCase {
  const char* name;
  int hero;
  const char* cell;
  const char* attackOn;  // a player unit attacks this building, if set
  const char* expected;  // building given to the executor; "" for no cast
  // Text to look for in the log; when empty, the log is not checked.
  const char* log = "";
  bool tapExecutor = false;
};

// The cases are best read in pairs. Hero 102 does get E2 from mode 10, so when hero 201 gets
// nothing from the same mode and building, the refusal comes from its level-up skill and not from
// the target search. E3, below its highest level, is accepted for that same skill.
const BuildCase kBuildCases[] = {
    {"OwnLowestLevelBuilding", 102, "12,100", nullptr, "E1"},
    {"PlayersWeakestForAHostileSkill", 302, "17,100", nullptr, "P2"},
    {"TargetOfTheUnitsAttackingUs", 102, "10,100", "E2", "E2"},
    {"LevelUpSkillOnABuildingBelowItsTop", 201, "10,100", "E3", "E3"},
    {"LevelUpSkillNeverOnABuildingAtItsTop", 201, "10,100", "E2", ""},
    {"AreaModeIsLoggedAndCastsNothing", 102, "3,100", nullptr, "", "AI拿建筑随机到错误行为3"},
    {"NoTargetModeCastsNothing", 102, "9,100", nullptr, ""},
    {"ExecutorThatTakesNoBuildingIsLoggedOnce", 102, "12,100", nullptr, "", "takes no building", true},
};

class SkillAIBuildCaster : public SkillAIModes, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(SkillAIBuildCaster, GivesTheExecutorItsTarget) {
  const BuildCase& c = GetParam();
  LoadSkillAI(SkillAITable({{1, c.cell}}));
  AddHero(c.hero);
  if (c.attackOn) Send("unit", BuildBelong::Player, "team", c.attackOn);
  // The executor is found by skill id, so it has to carry the id the hero table gives this hero.
  const int skill = progression::HeroConfig::GetHero(c.hero)->SkillId;
  FakeBuildExecutor* executor = nullptr;
  FakeTapExecutor* tap = nullptr;
  if (c.tapExecutor)
    tap = AddExecutor<FakeTapExecutor>(BuildBelong::Enemy, {skill});
  else
    executor = AddExecutor<FakeBuildExecutor>(BuildBelong::Enemy, {skill});
  engine::LogCapture log;
  MakeManager();
  manager->OnGameStart();
  RunSeconds(30);
  const auto& casts = executor ? executor->casts : tap->casts;
  if (*c.expected) {
    ASSERT_FALSE(casts.empty());
    EXPECT_EQ(casts[0].build, builds_.at(c.expected));
    EXPECT_EQ(casts[0].skill, skill);
  } else {
    EXPECT_TRUE(casts.empty());
    // An idle caster would also leave the list empty. Two or more attempts show that it ran and
    // was turned down each time.
    EXPECT_GE(Caster().attempts, 2);  // it kept trying
  }
  if (*c.log) {
    // An area mode drawn for a building skill is logged at every attempt, while an executor that
    // takes no building is logged once, however often the caster tries.
    EXPECT_EQ(log.Count(c.log), c.tapExecutor ? 1 : Caster().attempts);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillAIBuildCaster, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A dead hero casts nothing until it is back ---

TEST_F(SkillAI, DeadHeroCastsNothingUntilItIsBackOnABuilding) {
  LoadSkillAI(SkillAITable({{1, "16,100"}}));
  AddHero(303);
  auto* executor = AddExecutor<FakeTapExecutor>(BuildBelong::Enemy, {3003});
  auto* home = AddBuild(BuildBelong::Enemy);
  AddBuild(BuildBelong::Enemy);  // the side keeps a building
  AddBuild(BuildBelong::Player);
  MakeManager();
  // With no cooldown a living hero would cast about every 5 s, so the long silence below can only
  // come from its death.
  Caster().data.Cd = 0;
  StartBattle();
  home->m_BuildHero = home->GetGameObject()->AddComponent<battle::BuildHeroMgr>();
  progression::Hero::HeroPropertyData hero(1, 303, 10, 10, 10, 8);
  hero.maxHp = hero.currentHp = 5;
  home->m_BuildHero->AddHero(hero);

  // The hero dies with its building, before its first try.
  RunSeconds(1);
  // One second is well before the earliest possible try at 5 s, so the hero dies without having
  // cast. The side's second building keeps it in the battle; otherwise casting would stop for that
  // reason instead.
  home->OnApplyDamage(BuildBelong::Player, home->buildHp + 1000, {});
  ASSERT_FALSE(home->m_BuildHero && home->m_BuildHero->HasHero());
  EXPECT_TRUE(Caster().isDeaded);
  RunSeconds(30);
  EXPECT_TRUE(executor->casts.empty());
  // While the hero is dead its turns are skipped altogether: they do not even count as failed
  // attempts, unlike a draw that finds no target.
  EXPECT_EQ(Caster().attempts, 0);

  // Back on a building: it casts again within one wait (its tries come 5 s apart).
  auto& bus = engine.Events();
  // Raised by hand in place of a real return to a building. The caster goes by the hero id and
  // side in the event.
  bus.Raise<int, BuildBelong>(EventName::OnHeroBattle, 303, BuildBelong::Enemy);
  RunSeconds(5);
  EXPECT_EQ(executor->casts.size(), 1u);

  // The revival starting marks it again; the same id of another side does not.
  bus.Raise<int, float, BuildBelong>(EventName::OnHeroRevive, 303, 8.f, BuildBelong::YellowEnemy);
  EXPECT_FALSE(Caster().isDeaded);
  bus.Raise<int, float, BuildBelong>(EventName::OnHeroRevive, 303, 8.f, BuildBelong::Enemy);
  EXPECT_TRUE(Caster().isDeaded);
  const std::size_t casts = executor->casts.size();
  RunSeconds(20);
  EXPECT_EQ(executor->casts.size(), casts);
}

// --- Missing table rows and executors: that hero casts nothing, logged once ---

struct MissingCase {
  const char* name;
  int level;            // the side's skill-AI level
  const char* columns;  // of the main table
  SectionType type;
  bool executor;
  std::vector<const char*> logs;          // each logged exactly once
  BuildBelong side = BuildBelong::Enemy;  // of the hero and the executor
};

// The tables have rows for levels 1 to 4, so 5 and 0 lie just outside at either end. The other
// cases keep a valid level and take away one thing each: the skill's column, its column in the
// arena table, the executor, or a side that can have casters.
const MissingCase kMissingCases[] = {
    {"LevelAboveTheTable",
     5,
     "1001,3003",
     SectionType::Main,
     true,
     {"没有找到技能AI权重AILevel：5，SkillID：3003", "没有找到技能AI模式AILevel：5，SkillID：3003",
      "has no skill-AI weights at skill-AI level 5"}},
    {"LevelZero", 0, "1001,3003", SectionType::Main, true, {"没有找到技能AI权重AILevel：0，SkillID：3003"}},
    {"SkillColumnMissing",
     1,
     "1001,3001",
     SectionType::Main,
     true,
     {"没有找到技能AI权重AILevel：1，SkillID：3003", "has no skill-AI weights at skill-AI level 1"}},
    {"ArenaTableLacksTheSkill",
     1,
     "1001,3003",
     SectionType::PVP,
     true,
     {"没有找到技能AI模式AILevel：1，SkillID：3003"}},
    {"NoExecutorOfTheSkill", 1, "1001,3003", SectionType::Main, false, {"finds no executor of skill 3003"}},
    {"HeroOfThePlayersSideInTheRecord",
     1,
     "1001,3003",
     SectionType::Main,
     true,
     {"错误的BuildBelong"},
     BuildBelong::Player},
};

class SkillAIMissing : public testing::SkillAIFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SkillAIMissing, HeroCastsNothingAndItIsLoggedOnce) {
  const MissingCase& c = GetParam();
  // The first table gets the columns of the case, while the arena table never has 3003, which
  // matters only when the section type is PVP. Both end rows, 1 and 4, hold a mode that would
  // cast, so falling back to the nearest row for level 0 or 5 would show up as a cast.
  LoadSkillAI(SkillAITable({{1, "16,100"}, {4, "16,100"}}, c.columns),
              SkillAITable({{1, "16,100"}}, "1001,3001"));
  // Replaces the entry LoadSkillAI made for this side, or adds one for the player's side, so it
  // has to come after the load.
  SetSkillAI(c.side, c.level, 0.5f);
  AddHero(303, c.side);
  FakeTapExecutor* executor = c.executor ? AddExecutor<FakeTapExecutor>(c.side, {3003}) : nullptr;
  AddBuild(BuildBelong::Enemy);
  AddBuild(BuildBelong::Player);
  // Opened before the manager is made, so that lines logged while the casters are set up are
  // counted as well.
  engine::LogCapture log;
  MakeManager(c.type);
  StartBattle();
  RunSeconds(40);
  if (executor) {
    EXPECT_TRUE(executor->casts.empty());
  }
  // In these two cases the table row is found and the failure comes only at the cast, so the
  // caster goes on trying. The single log lines checked below must hold over all those attempts.
  if (!c.executor || c.side == BuildBelong::Player) {
    EXPECT_GE(Caster().attempts, 3);  // it kept trying
  }
  for (const char* text : c.logs) EXPECT_EQ(log.Count(text), 1) << text;
  // Whatever the cause and however many detail lines it brings, the hero itself is reported in
  // exactly one line.
  EXPECT_EQ(log.Count("Skill AI: hero 303 of"), 1);
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique,
// which the name of each case must respect.
INSTANTIATE_TEST_SUITE_P(Cases, SkillAIMissing, ::testing::ValuesIn(kMissingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkillAI, HeroWithoutACasterKindIsLoggedAndTheOthersStillCast) {
  LoadSkillAI(SkillAITable({{1, "16,100"}}));
  // The hero without a caster kind comes first, so skipping it must not end the setup of those
  // after it.
  AddHero(104);
  AddHero(303);
  auto* executor = AddExecutor<FakeTapExecutor>(BuildBelong::Enemy, {3003});
  AddBuild(BuildBelong::Enemy);
  AddBuild(BuildBelong::Player);
  engine::LogCapture log;
  MakeManager();
  StartBattle();
  // Eight seconds hold the first try, due between 5 and 7 s, but not a second, which needs at
  // least another 5 s. The count of casts below is therefore exactly one.
  RunSeconds(8);
  EXPECT_EQ(log.Count("没有为该技能配置释放方式"), 1);
  ASSERT_EQ(manager->skillAIs.size(), 1u);
  EXPECT_EQ(Caster().heroID, 303);
  EXPECT_EQ(executor->casts.size(), 1u);
}

TEST_F(SkillAI, NoEnemyHeroMakesNoManager) {
  LoadSkillAI(SkillAITable({}));
  // With no heroes in the section there is nothing to run, so neither a manager nor its scene
  // object may be left behind.
  EXPECT_EQ(MakeManager(), nullptr);
  EXPECT_EQ(root->Find(SkillAIManager::kObjectName), nullptr);
}

}  // namespace
}  // namespace siege::battle_heroes
