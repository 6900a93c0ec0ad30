// Whole battles through the simulator runner on small hand-made maps: the
// numbers a player sees (soldiers after growth, decay, dispatch halves,
// capture leftovers, countdown and decisive moment) at exact times.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/input/DispatchCommand.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/rules/GameTimeScaleMgr.h"
#include "battle/sim/BattleSim.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/FrameTime.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;

// ---- fixture assets: the shipped tables and a map written by the test ----

struct MapBuild {
  int kind = 1;  // 1 low barracks, 2 high barracks, 3 tower, 4 occupy point, 5 empty point
  std::string side = "Player";
  float x = 0, z = 0;
  int level = 1;
  bool marked = false;
};

struct MapLane {
  int from = 0, to = 1;
};

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

std::string JoinCsv(const std::vector<std::string>& cells) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    const std::string& c = cells[i];
    if (c.find_first_of(",\"") == std::string::npos) {
      out += c;
      continue;
    }
    out += '"';
    for (char ch : c) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    out += '"';
  }
  return out;
}

class RuleAssets {
 public:
  RuleAssets() {
    static int serial = 0;
    dir = fs::temp_directory_path() /
          ("siege_scenario_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(dir);
    fs::create_directories(dir / "maps");
    fs::copy(fs::path(SIEGE_SOURCE_DIR) / "assets" / "tables", dir / "tables");
  }
  ~RuleAssets() { fs::remove_all(dir); }

  // Main level 1 plays prefab "Main_001".
  void WriteMap(const std::vector<MapBuild>& builds, const std::vector<MapLane>& lanes,
                const std::string& prefab = "Main_001") {
    json buildNodes = json::array();
    for (size_t i = 0; i < builds.size(); ++i) {
      const MapBuild& b = builds[i];
      const char* type = b.kind == 3   ? "TurretBuildMgr"
                         : b.kind == 4 ? "StaticOccupyBuildMgr"
                         : b.kind == 5 ? "EmptyBuildMgr"
                                       : "BuildBaseMgr";
      buildNodes.push_back({{"name", "Build_" + std::to_string(i)},
                            {"components",
                             {{{"type", "Transform"}, {"position", {b.x, 0.0, b.z}}},
                              {{"type", type},
                               {"m_Kind", b.kind},
                               {"m_Type", b.side},
                               {"startLevel", b.level},
                               {"isFinalityBuild", b.marked},
                               {"m_box_hight", 5.0}}}}});
    }
    json laneNodes = json::array();
    for (const MapLane& l : lanes) {
      const MapBuild& a = builds[static_cast<size_t>(l.from)];
      const MapBuild& b = builds[static_cast<size_t>(l.to)];
      json points = json::array();
      for (int k = 0; k <= 3; ++k) {
        float f = static_cast<float>(k) / 3.f;
        points.push_back({a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f});
      }
      laneNodes.push_back(
          {{"name", "Lane_" + std::to_string(l.from) + "_" + std::to_string(l.to)},
           {"components", {{{"type", "Lane"}, {"from", l.from}, {"to", l.to}, {"points", points}}}}});
    }
    json doc = {
        {"name", prefab},
        {"components",
         {{{"type", "BattleMap"},
           {"prefab", prefab},
           {"sides", {"Player", "Enemy"}},
           {"camera", {{"center", {0.0, 0.0}}, {"halfHeight", 60.0}}}}}},
        {"children",
         {{{"name", "对象023"},
           {"components",
            {{{"type", "BoxCollider"}, {"center", {0.0, -0.5, 0.0}}, {"size", {200.0, 1.0, 200.0}}}}}},
          {{"name", "Builds"}, {"children", buildNodes}},
          {{"name", "Lanes"}, {"children", laneNodes}}}}};
    std::ofstream(dir / "maps" / (prefab + ".json"), std::ios::binary | std::ios::trunc) << doc.dump(1);
  }

  // Rewrites cells, by column name, of the rows of a table whose leading
  // cells are key (the level id; the building kind and level).
  void SetCells(const std::string& table, const std::vector<std::string>& key,
                const std::map<std::string, std::string>& cells) {
    fs::path file = dir / "tables" / table;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    ASSERT_FALSE(lines.empty()) << table;
    std::vector<std::string> header = SplitCsv(lines[0]);
    bool found = false;
    for (size_t r = 3; r < lines.size(); ++r) {
      std::vector<std::string> row = SplitCsv(lines[r]);
      if (row.size() < key.size() || !std::equal(key.begin(), key.end(), row.begin())) continue;
      for (const auto& [name, value] : cells) {
        auto col = std::find(header.begin(), header.end(), name);
        ASSERT_NE(col, header.end()) << name;
        row[static_cast<size_t>(col - header.begin())] = value;
      }
      lines[r] = JoinCsv(row);
      found = true;
    }
    ASSERT_TRUE(found) << "no row " << ::testing::PrintToString(key) << " in " << table;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
  }
  void SetLevelCells(int id, const std::map<std::string, std::string>& cells) {
    SetCells("关卡表.csv", {std::to_string(id)}, cells);
  }
  // Barracks that never grow within a test: growth would blur the counts a
  // fight leaves behind.
  void StopGrowth() {
    for (const char* level : {"1", "2"})
      SetCells("远征建筑表.csv", {"1", level}, {{"recoveryspeed", "1000"}});
  }

  fs::path dir;
};

// ---- a probe riding along in the battle scene ----

struct BuildSample {
  double at = 0;  // game seconds after "OnGameStart"
  int building = 0;
  // Filled in when the time came.
  bool taken = false;
  BuildBelong side = BuildBelong::None;
  int soldiers = 0;
  float hp = 0;
  int level = 0;
  float power = 0;  // one soldier's hit points there
  std::vector<float> heroMaxHp;
  std::vector<int> heroIds;
};

// A computer side's send at a game time, the way its AI sends: the script
// only plays the player's drags.
struct ComputerSend {
  double at = 0;
  int from = 0, to = 0;
  BuildBelong side = BuildBelong::Enemy;
  OperationType order = OperationType::Attack;
  bool done = false;
};

struct ProbeRecord {
  std::vector<BuildSample> samples;
  std::vector<ComputerSend> sends;
  // The frame the global time scale first went above 1: game and real
  // seconds after the start, and the scale.
  double decisiveGame = -1, decisiveReal = -1;
  float decisiveScale = 0;
  double endReal = -1;  // real seconds after the start when the battle ended
  int usedTimeAtEnd = -1;
};

class ScenarioProbe : public engine::Component {
 public:
  ProbeRecord* record = nullptr;

  void Awake() override {
    auto& bus = engine::EventBus::Current();
    subs_.push_back(bus.AddListener(core::EventName::OnGameStart, [this] {
      if (startGame_ >= 0) return;
      startGame_ = GetEngine().Time().Time();
      startReal_ = GetEngine().Time().UnscaledTime();
    }));
    subs_.push_back(bus.AddListener<bool>(core::EventName::OnCompletedGame, [this](bool) {
      if (record->endReal >= 0) return;
      record->endReal = GetEngine().Time().UnscaledTime() - startReal_;
      if (auto* scene = ExpeditionSceneMgr::Instance; scene && scene->timeScaleMgr)
        record->usedTimeAtEnd = scene->timeScaleMgr->UsedTime();
    }));
  }
  void OnDestroy() override {
    if (auto* bus = engine::Services::Current().events)
      for (auto& s : subs_) bus->RemoveListener(s);
  }
  void Update() override {
    if (startGame_ < 0) return;
    const auto& time = GetEngine().Time();
    double t = time.Time() - startGame_;
    if (record->decisiveGame < 0 && time.TimeScale() > 1.01f) {
      record->decisiveGame = t;
      record->decisiveReal = time.UnscaledTime() - startReal_;
      record->decisiveScale = time.TimeScale();
    }
    auto* registry = ExpeditionBuildMgr::Instance;
    if (!registry) return;
    for (auto& send : record->sends) {
      if (send.done || send.at > t) continue;
      send.done = true;
      BuildBaseMgr* from = registry->GetBuildByNo(send.from);
      BuildBaseMgr* to = registry->GetBuildByNo(send.to);
      if (from && to) DispatchCommand::Send(*from, *to, send.side, send.order);
    }
    for (auto& s : record->samples) {
      if (s.taken || s.at > t) continue;
      s.taken = true;
      BuildBaseMgr* b = registry->GetBuildByNo(s.building);
      if (!b) continue;
      s.side = b->OnGetType();
      s.soldiers = b->SoldierNum;
      s.hp = b->buildHp;
      s.level = b->OnGetBuildLevel();
      s.power = b->soldierPower();
      if (auto* heroes = b->OnGetBuildHero())
        for (const auto& h : heroes->heros) {
          s.heroMaxHp.push_back(h.maxHp);
          s.heroIds.push_back(h.HeroId);
        }
    }
  }

 private:
  double startGame_ = -1, startReal_ = -1;
  std::vector<engine::Subscription> subs_;
};

struct ScenarioRun {
  int code = -1;
  std::string error, out;
  std::vector<json> lines;
  ProbeRecord probe;

  std::vector<json> Events(const std::string& name) const {
    std::vector<json> found;
    for (const auto& j : lines)
      if (j.at("event") == name) found.push_back(j);
    return found;
  }
  const BuildSample& Sample(int building, double at) const {
    for (const auto& s : probe.samples)
      if (s.building == building && s.at == at) return s;
    throw std::logic_error("no such sample");
  }
};

struct ScenarioSetup {
  SectionType type = SectionType::Main;
  std::string script;
  double maxSeconds = 120;
  std::vector<BuildSample> samples;
  std::vector<ComputerSend> sends;
  std::function<void(ExpeditionSceneMgr&)> onBuilt;
};

ScenarioRun RunScenario(const RuleAssets& assets, const ScenarioSetup& setup) {
  ScenarioRun run;
  run.probe.samples = setup.samples;
  run.probe.sends = setup.sends;
  SimOptions options;
  options.level = 1;
  options.type = setup.type;
  options.assets = assets.dir;
  options.maxSeconds = setup.maxSeconds;
  std::istringstream script(setup.script);
  EXPECT_TRUE(BattleSim::ParseScript(script, "scenario", options.script, run.error)) << run.error;

  auto previous = ExpeditionSceneMgr::onBattleBuilt;
  ExpeditionSceneMgr::onBattleBuilt = [&](ExpeditionSceneMgr& scene) {
    auto* probe =
        scene.GetEngine().CreateObject("ScenarioProbe", scene.GetGameObject())->AddComponent<ScenarioProbe>();
    probe->record = &run.probe;
    if (setup.onBuilt) setup.onBuilt(scene);
  };
  std::ostringstream out;
  const bool tablesWereLoaded = ExpeditionConfig::IsLoaded();
  run.code = BattleSim::Run(options, out, run.error);
  ExpeditionSceneMgr::onBattleBuilt = previous;
  // The run loaded this fixture's tables; later tests expect the shipped ones.
  if (tablesWereLoaded)
    ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
  else
    ExpeditionConfig::ResetForTests();
  run.out = out.str();
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(json::parse(line));
  return run;
}

std::vector<int> DispatchCounts(const ScenarioRun& run) {
  std::vector<int> counts;
  for (const auto& j : run.Events("dispatch")) counts.push_back(j.at("count").get<int>());
  return counts;
}

// Two player barracks joined by a lane, and an enemy barracks far away with
// no lane at all, so nothing ends the battle before the clock.
std::vector<MapBuild> TwoOwnAndALonelyEnemy() {
  return {{1, "Player", -10, -20}, {1, "Player", 10, -20}, {1, "Enemy", 0, 40}};
}

// ---- dispatch amount ----

// A send takes the lower half; below 2 soldiers it takes them all, and a
// building with 1 soldier and no hero does not send at all. All sends fall
// before the first growth step.
TEST(ScenarioTest, DispatchTakesTheLowerHalfAndOneSoldierStays) {
  RuleAssets assets;
  assets.WriteMap(TwoOwnAndALonelyEnemy(), {{0, 1}});
  ScenarioSetup setup;
  setup.script = "0.30 drag 0 1\n0.35 drag 0 1\n0.40 drag 0 1\n0.45 drag 0 1\n0.50 drag 0 1\n0.55 drag 0 1\n";
  setup.maxSeconds = 0.6;
  setup.samples = {{0.58, 0}};
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  // 20 → 10 kept, 10 → 5, 5 → 2 sent (3 kept), 3 → 1, 2 → 1, then 1 soldier: no send.
  EXPECT_EQ(DispatchCounts(run), (std::vector<int>{10, 5, 2, 1, 1})) << run.out;
  EXPECT_EQ(run.Sample(0, 0.58).soldiers, 1);
}

// A garrisoned hero lets a building send its last soldier, and with no
// soldier left the send takes none; each send takes the first hero along.
// Seven heroes, seven sends before any growth: 10, 5, 2, 1, 1, then the last
// soldier, then none.
TEST(ScenarioTest, DispatchWithAHeroSendsTheLastSoldierThenNone) {
  RuleAssets assets;
  // One player building, so every hero goes there.
  assets.WriteMap({{1, "Player", 0, -20}, {1, "Neutrality", 0, 20}, {1, "Enemy", 0, 60}}, {{0, 1}});
  ScenarioSetup setup;
  for (int k = 0; k < 7; ++k) setup.script += std::to_string(0.30 + 0.05 * k) + " drag 0 1\n";
  setup.maxSeconds = 0.7;
  setup.onBuilt = [](ExpeditionSceneMgr& scene) {
    ExpeditionBuildMgr::HeroList heroes;
    for (int id = 1; id <= 7; ++id) heroes.emplace_back(1, id, 300, 0, 0, 10);
    scene.buildMgr->SetStartHeroes(BuildBelong::Player, heroes);
  };
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(DispatchCounts(run), (std::vector<int>{10, 5, 2, 1, 1, 1, 0})) << run.out;
}

// ---- growth, capacity and decay ----

// A building grows one soldier per its row's recoveryspeed up to its limit
// (low barracks 1.0 s / 20, high barracks 1.5 s / 15, occupy point 1.2 s /
// 30); a tower never grows. The growth clock starts within 0.1 s of the
// battle's start, and each wait may end a frame late.
TEST(ScenarioTest, GrowthAddsOneSoldierPerRecoveryIntervalUpToTheLimit) {
  struct Sample {
    double at;
    int soldiers;
  };
  struct Case {
    const char* name;
    int kind;
    int sent;
    std::vector<Sample> samples;
  };
  const std::vector<Case> cases = {
      {"low barracks", 1, 10, {{0.9, 10}, {1.3, 11}, {5.5, 15}, {9.5, 19}, {10.5, 20}, {15.5, 20}}},
      {"high barracks", 2, 7, {{1.4, 8}, {1.8, 9}, {4.8, 11}, {11.5, 15}, {15.5, 15}}},
      {"occupy point", 4, 15, {{1.1, 15}, {1.4, 16}, {5.5, 19}}},
      {"tower", 3, 5, {{5.5, 5}, {15.5, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RuleAssets assets;
    assets.WriteMap({{c.kind, "Player", -10, -20}, {1, "Player", 10, -20}, {1, "Enemy", 0, 40}}, {{0, 1}});
    ScenarioSetup setup;
    setup.script = "0.05 drag 0 1\n";
    setup.maxSeconds = 16;
    for (const auto& s : c.samples) setup.samples.push_back({s.at, 0});
    ScenarioRun run = RunScenario(assets, setup);
    ASSERT_EQ(run.code, 0) << run.error;
    ASSERT_EQ(DispatchCounts(run), std::vector<int>{c.sent});
    for (const auto& want : c.samples) {
      const auto& s = run.Sample(0, want.at);
      EXPECT_EQ(s.soldiers, want.soldiers) << "at " << want.at;
      // Every growth step resets the strength to whole soldiers.
      EXPECT_FLOAT_EQ(s.hp, s.power * static_cast<float>(want.soldiers)) << "at " << want.at;
    }
  }
}

// Soldiers moved into a full building lift it above its limit; it then loses
// one soldier's strength every 1.0 s (its debuff) down to the limit and no
// further.
TEST(ScenarioTest, OverCapacityDecaysOneSoldierPerDebuffIntervalDownToTheLimit) {
  RuleAssets assets;
  assets.WriteMap(TwoOwnAndALonelyEnemy(), {{0, 1}});
  ScenarioSetup setup;
  setup.script = "0.05 drag 0 1\n";  // 10 soldiers march to the full building 1
  setup.maxSeconds = 40;
  for (double at : {5.0, 10.0, 39.0}) setup.samples.push_back({at, 1});
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  auto arrivals = run.Events("arrive");
  ASSERT_EQ(arrivals.size(), 10u) << run.out;
  double last = arrivals.back().at("t").get<double>();
  ASSERT_LT(last, 5.0) << "the march should be over before the samples";
  // Decay runs every second from the start; once all arrived, at most 30.
  const auto& a = run.Sample(1, 5.0);
  const auto& b = run.Sample(1, 10.0);
  ASSERT_GT(b.soldiers, 20) << "pick samples while still above the limit";
  // Each 1 s wait ends in the first frame past it, so 5 s hold 4 or 5 steps;
  // a 0.5 s decay would take 9 or 10.
  EXPECT_GE(a.soldiers - b.soldiers, 4);
  EXPECT_LE(a.soldiers - b.soldiers, 5);
  EXPECT_FLOAT_EQ(b.hp, b.power * static_cast<float>(b.soldiers));
  // 30 − 20 = 10 steps after the last arrival at the latest: long done at 39 s.
  EXPECT_EQ(run.Sample(1, 39.0).soldiers, 20);
}

// ---- upgrade ----

// A double tap pays the current level's cost (10 at level 1) and shows the
// new level at once; the new level's limit (30) and growth (0.9 s) apply only
// after the upgrade time (3 s of level 1).
TEST(ScenarioTest, UpgradePaysAtOnceAndTheNewLimitAppliesAfterTheUpgradeTime) {
  RuleAssets assets;
  assets.WriteMap(TwoOwnAndALonelyEnemy(), {{0, 1}});
  ScenarioSetup setup;
  setup.script = "0.05 upgrade 0\n";
  setup.maxSeconds = 40;
  for (double at : {0.5, 39.0}) setup.samples.push_back({at, 0});
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  auto ups = run.Events("upgrade");
  ASSERT_EQ(ups.size(), 1u) << run.out;
  EXPECT_EQ(ups[0].at("level"), 2);
  EXPECT_NEAR(ups[0].at("t").get<double>(), 0.05, 2 * kFrame);
  EXPECT_EQ(run.Sample(0, 0.5).soldiers, 10);
  EXPECT_EQ(run.Sample(0, 0.5).level, 2);
  EXPECT_EQ(run.Sample(0, 39.0).soldiers, 30);
}

// ---- capture ----

// Player soldiers of 10 hit points each against a full level-2 neutral
// barracks of 30 soldiers (300): nobody grows here. Exactly 300 empties it
// without a capture; 50 more capture it with the 10 left over at the
// capturing hit, and the last 4 arrivals then reinforce the new owner.
TEST(ScenarioTest, CaptureNeedsMoreThanTheWholeStrengthAndKeepsTheOverflowAtLevelOne) {
  struct Case {
    const char* name;
    std::string script;
    BuildBelong side;
    int soldiers;
    float hp;
    int level;
    size_t captures;
  };
  const std::vector<Case> cases = {
      {"exactly the whole strength", "0.05 drag 0,2,3 1\n", BuildBelong::Neutrality, 0, 0, 2, 0},
      {"five more soldiers", "0.05 drag 0,2,3 1\n0.10 drag 0 1\n", BuildBelong::Player, 5, 50, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RuleAssets assets;
    assets.StopGrowth();
    assets.WriteMap({{1, "Player", 0, -20},
                     {1, "Neutrality", 0, 0, 2},
                     {1, "Player", -20, 0},
                     {1, "Player", 20, 0},
                     {1, "Enemy", 0, 60}},
                    {{0, 1}, {1, 2}, {1, 3}});
    ScenarioSetup setup;
    setup.script = c.script;
    setup.maxSeconds = 20;
    setup.samples = {{0.0, 1}, {19.0, 1}};
    ScenarioRun run = RunScenario(assets, setup);
    ASSERT_EQ(run.code, 0) << run.error;
    const auto& before = run.Sample(1, 0.0);
    ASSERT_EQ(before.soldiers, 30);
    ASSERT_FLOAT_EQ(before.hp, 300);
    for (const auto& a : run.Events("arrive")) ASSERT_EQ(a.at("power").get<float>(), 10.f) << a.dump();
    const auto& after = run.Sample(1, 19.0);
    EXPECT_EQ(after.side, c.side);
    EXPECT_EQ(after.soldiers, c.soldiers);
    EXPECT_FLOAT_EQ(after.hp, c.hp);
    EXPECT_EQ(after.level, c.level);
    EXPECT_EQ(run.Events("capture").size(), c.captures) << run.out;
  }
}

// ---- the referee and the missions ----

// Taking the last enemy building, with no enemy unit left on the lanes, wins
// OccupyAll and OccupySpecific levels in that very frame; for the other
// missions beating the enemy raises nothing and the clock decides.
TEST(ScenarioTest, BeatingTheEnemyWinsAtTheCaptureOnlyForTheOccupyMissions) {
  struct Case {
    const char* mission;
    bool endsAtCapture;
  };
  for (const Case& c : {Case{"1", true}, Case{"2", true}, Case{"3", false}, Case{"4", false}}) {
    SCOPED_TRACE(std::string("mission ") + c.mission);
    RuleAssets assets;
    assets.StopGrowth();
    assets.SetLevelCells(1, {{"mission_type", c.mission},
                             {"para", std::string(c.mission) == "4" ? "9|9" : "30"},
                             {"mission_des", "{0}"},
                             {"time", "20"}});
    // The marked neutral building 4 is never taken: only beating the enemy can end it early.
    assets.WriteMap({{1, "Player", 0, -20},
                     {1, "Enemy", 0, 0},
                     {1, "Player", -20, 0},
                     {1, "Player", 20, 0},
                     {1, "Neutrality", 0, 60, 1, true}},
                    {{0, 1}, {1, 2}, {1, 3}});
    ScenarioSetup setup;
    setup.script = "0.05 drag 0,2,3 1\n";
    setup.maxSeconds = 30;
    ScenarioRun run = RunScenario(assets, setup);
    ASSERT_EQ(run.code, 0) << run.error;
    auto captures = run.Events("capture");
    ASSERT_EQ(captures.size(), 1u) << run.out;
    EXPECT_EQ(captures[0].at("to"), "Player");
    const json& result = run.lines.back();
    ASSERT_EQ(result.at("event"), "result");
    EXPECT_FALSE(result.contains("reason")) << run.out;
    const double end = result.at("t").get<double>();
    if (c.endsAtCapture) {
      EXPECT_EQ(result.at("win"), true);
      EXPECT_NEAR(end, captures[0].at("t").get<double>(), kFrame + 1e-9);
    } else {
      EXPECT_NEAR(end, 20, 20 * kFrame);
    }
  }
}

// The enemy's last building falls while its soldiers still march: the
// battle goes on until the last of them has arrived.
TEST(ScenarioTest, TheLastEnemyBuildingFallingWhileItsSoldiersMarchEndsAtTheirLastArrival) {
  RuleAssets assets;
  assets.StopGrowth();
  assets.WriteMap({{1, "Player", 0, -20},
                   {1, "Enemy", 0, 0},
                   {1, "Player", -20, 0},
                   {1, "Player", 20, 0},
                   {1, "Neutrality", 0, 90}},
                  {{0, 1}, {1, 2}, {1, 3}, {1, 4}});
  ScenarioSetup setup;
  // The enemy sends 10 down the long lane, then the player takes its building.
  setup.sends = {{0.05, 1, 4, BuildBelong::Enemy, OperationType::Attack}};
  setup.script = "0.10 drag 0,2,3 1\n";
  setup.maxSeconds = 60;
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  auto captures = run.Events("capture");
  ASSERT_EQ(captures.size(), 1u) << run.out;
  double lastEnemyArrival = -1;
  for (const auto& a : run.Events("arrive"))
    if (a.at("side") == "Enemy") lastEnemyArrival = a.at("t").get<double>();
  ASSERT_GT(lastEnemyArrival, captures[0].at("t").get<double>() + 1) << run.out;
  const json& result = run.lines.back();
  EXPECT_EQ(result.at("win"), true);
  EXPECT_NEAR(result.at("t").get<double>(), lastEnemyArrival, kFrame + 1e-9);
}

// The player's last building falls with no player soldier on the lanes: lost
// at once.
TEST(ScenarioTest, LosingTheLastOwnBuildingLosesAtTheCapture) {
  RuleAssets assets;
  assets.StopGrowth();
  assets.WriteMap({{1, "Enemy", 0, -20}, {1, "Player", 0, 0}, {1, "Enemy", -20, 0}, {1, "Enemy", 20, 0}},
                  {{0, 1}, {1, 2}, {1, 3}});
  ScenarioSetup setup;
  for (int from : {0, 2, 3})
    setup.sends.push_back({0.05, from, 1, BuildBelong::Enemy, OperationType::Attack});
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  auto captures = run.Events("capture");
  ASSERT_EQ(captures.size(), 1u) << run.out;
  EXPECT_EQ(captures[0].at("to"), "Enemy");
  const json& result = run.lines.back();
  EXPECT_EQ(result.at("win"), false);
  EXPECT_FALSE(result.contains("reason"));
  EXPECT_NEAR(result.at("t").get<double>(), captures[0].at("t").get<double>(), kFrame + 1e-9);
}

// A marked building of an OccupySpecific level must be held for the number
// before "|" of the level's parameter; its clock counts in half-second steps
// of game time from the capture, so 7.3 s take 7.5 s, and 0 wins at the
// capture itself.
TEST(ScenarioTest, HoldingTheMarkedBuildingForTheParameterWinsOccupySpecific) {
  struct Case {
    const char* para;
    double hold;
  };
  for (const Case& c : {Case{"7.5|9", 7.5}, Case{"3", 3.0}, Case{"7.3", 7.5}, Case{"0", 0.0}}) {
    SCOPED_TRACE(c.para);
    RuleAssets assets;
    assets.StopGrowth();
    assets.SetLevelCells(1, {{"mission_type", "2"}, {"para", c.para}, {"mission_des", "占领{0}秒"}});
    assets.WriteMap({{1, "Player", 0, -20},
                     {1, "Neutrality", 0, 0, 1, true},
                     {1, "Player", -20, 0},
                     {1, "Player", 20, 0},
                     {1, "Enemy", 0, 60}},
                    {{0, 1}, {1, 2}, {1, 3}});
    ScenarioSetup setup;
    setup.script = "0.05 drag 0,2,3 1\n";
    setup.maxSeconds = 30;
    ScenarioRun run = RunScenario(assets, setup);
    ASSERT_EQ(run.code, 0) << run.error;
    auto captures = run.Events("capture");
    ASSERT_EQ(captures.size(), 1u) << run.out;
    const json& result = run.lines.back();
    EXPECT_EQ(result.at("win"), true) << run.out;
    const double held = result.at("t").get<double>() - captures[0].at("t").get<double>();
    EXPECT_GE(held, c.hold - 1e-6);
    // Each half-second wait ends in the first frame past it.
    EXPECT_LE(held, c.hold + c.hold / 0.5 * kFrame + 1e-6);
  }
}

// ---- countdown and decisive moment ----

// The countdown runs the level's `time` in game seconds; a main level whose
// time runs out is lost. From `fight_time` counted seconds on (the first tick
// when it is 0) the battle runs at `fight_mul`, so in real time it ends at
// fight_time + (time − fight_time) / fight_mul.
TEST(ScenarioTest, CountdownLosesAtTimeOverAndTheDecisiveMomentSpeedsUpAfterFightTime) {
  struct Case {
    int time, fightTime;
    const char* mul;
    double decisiveAt;  // counted seconds; < 0: never
    double endReal;
  };
  const std::vector<Case> cases = {
      {20, 5, "2", 5, 5 + 15 / 2.0},
      {12, 0, "1.5", 1, 1 + 11 / 1.5},
      {8, 30, "2", -1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + "/" + std::to_string(c.fightTime) + "/" + c.mul);
    RuleAssets assets;
    assets.SetLevelCells(1, {{"time", std::to_string(c.time)},
                             {"fight_time", std::to_string(c.fightTime)},
                             {"fight_mul", c.mul}});
    assets.WriteMap(TwoOwnAndALonelyEnemy(), {{0, 1}});
    ScenarioSetup setup;
    setup.maxSeconds = 60;
    ScenarioRun run = RunScenario(assets, setup);
    ASSERT_EQ(run.code, 0) << run.error;
    const json& result = run.lines.back();
    EXPECT_EQ(result.at("event"), "result");
    EXPECT_EQ(result.at("win"), false);
    EXPECT_FALSE(result.contains("reason")) << run.out;
    EXPECT_NEAR(result.at("t").get<double>(), c.time, c.time * kFrame);
    EXPECT_EQ(run.probe.usedTimeAtEnd, c.time);
    if (c.decisiveAt < 0) {
      EXPECT_LT(run.probe.decisiveGame, 0);
    } else {
      // The scale changes at the tick and is written in the next frame.
      EXPECT_NEAR(run.probe.decisiveGame, c.decisiveAt, (c.decisiveAt + 2) * kFrame);
      EXPECT_FLOAT_EQ(run.probe.decisiveScale, std::stof(c.mul));
    }
    EXPECT_NEAR(run.probe.endReal, c.endReal, (c.time + 2) * kFrame);
  }
}

// ---- hero placement ----

// Half a second after the scene starts every side's heroes go into its
// buildings with full health for that building: (para1 / 150, whole) × 7 ×
// the building's soldier power, whatever health the record carried. Two
// heroes and one building: both go there.
TEST(ScenarioTest, StartHeroesEnterWithFullHealthOfTheirBuilding) {
  RuleAssets assets;
  assets.WriteMap({{2, "Player", 0, -20}, {1, "Enemy", 0, 40}}, {});
  auto hero = [](int id, int para1, float hp) {
    progression::Hero::HeroPropertyData h(1, id, para1, 0, 0, 10);
    h.maxHp = h.currentHp = hp;
    return h;
  };
  ScenarioSetup setup;
  setup.maxSeconds = 1;
  setup.samples = {{0.0, 0}};
  setup.onBuilt = [&](ExpeditionSceneMgr& scene) {
    scene.buildMgr->SetStartHeroes(BuildBelong::Player, {hero(101, 300, 55), hero(102, 149, 0)});
  };
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  const auto& s = run.Sample(0, 0.0);
  ASSERT_GT(s.power, 0);
  EXPECT_EQ(s.heroMaxHp, (std::vector<float>{14 * s.power, 0.f}));
  auto placed = run.Events("hero");
  ASSERT_EQ(placed.size(), 2u) << run.out;
  for (const auto& h : placed) {
    EXPECT_EQ(h.at("state"), "placed");
    EXPECT_EQ(h.at("building"), 0);
  }
}

// The computer side's heroes come from the level record ("id,grade,level|…")
// and enter its front-line buildings the same way, with full health for the
// building: a whole multiple of 7 × its soldier power.
TEST(ScenarioTest, EnemyHeroesOfTheLevelRecordArePlacedFrontLineFirst) {
  RuleAssets assets;
  assets.SetLevelCells(1, {{"boss", "101,1,5|102,1,5"}});
  // Building 2 faces the player over a lane; building 1 is behind it.
  assets.WriteMap({{1, "Player", 0, -40}, {1, "Enemy", 0, 40}, {1, "Enemy", 0, 0}}, {{0, 2}, {1, 2}});
  ScenarioSetup setup;
  setup.maxSeconds = 1;
  setup.samples = {{0.0, 1}, {0.0, 2}};
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  const auto& front = run.Sample(2, 0.0);
  const auto& inner = run.Sample(1, 0.0);
  EXPECT_EQ(front.heroIds, std::vector<int>{101});
  EXPECT_EQ(inner.heroIds, std::vector<int>{102});
  for (const auto* s : {&front, &inner}) {
    ASSERT_EQ(s->heroMaxHp.size(), 1u);
    const float units = s->heroMaxHp[0] / (7 * s->power);
    EXPECT_GT(units, 0);
    EXPECT_FLOAT_EQ(units, std::round(units));
  }
  auto placed = run.Events("hero");
  ASSERT_EQ(placed.size(), 2u) << run.out;
  EXPECT_EQ(placed[0].at("hero"), 101);
  EXPECT_EQ(placed[0].at("building"), 2);
}

// An enemy hero the hero tables do not know is left out; the battle runs on.
TEST(ScenarioTest, UnknownEnemyHeroOfTheLevelRecordIsLeftOut) {
  RuleAssets assets;
  assets.SetLevelCells(1, {{"boss", "99999,1,5|102,1,5"}});
  assets.WriteMap({{1, "Player", 0, -40}, {1, "Enemy", 0, 40}, {1, "Enemy", 0, 0}}, {{0, 2}, {1, 2}});
  ScenarioSetup setup;
  setup.maxSeconds = 1;
  setup.samples = {{0.0, 2}};
  ScenarioRun run = RunScenario(assets, setup);
  ASSERT_EQ(run.code, 0) << run.error;
  EXPECT_EQ(run.Sample(2, 0.0).heroIds, std::vector<int>{102});
  EXPECT_EQ(run.lines.back().at("event"), "result");
}

// The tables of the branch levels and the arena's are read when such a level
// is asked for: a broken one stops that kind of run before it starts and
// leaves a main run alone.
TEST(ScenarioTest, BrokenTableOfAKindOfLevelStopsOnlyThatKindOfRun) {
  const struct {
    const char8_t* file;
    SectionType stopped;
  } cases[] = {{u8"pvp段位对手表.csv", SectionType::PVP}, {u8"支线关卡表.csv", SectionType::Branch}};
  for (const auto& c : cases) {
    const std::string file(reinterpret_cast<const char*>(c.file));
    SCOPED_TRACE(file);
    RuleAssets assets;
    assets.WriteMap(TwoOwnAndALonelyEnemy(), {});
    fs::remove(assets.dir / "tables" / fs::path(c.file));
    ScenarioSetup setup;
    setup.maxSeconds = 1;
    ScenarioRun main = RunScenario(assets, setup);
    EXPECT_EQ(main.code, 0) << main.error;
    setup.type = c.stopped;
    ScenarioRun stopped = RunScenario(assets, setup);
    EXPECT_EQ(stopped.code, 2);
    EXPECT_NE(stopped.error.find("cannot load the tables"), std::string::npos) << stopped.error;
    EXPECT_NE(stopped.error.find(file), std::string::npos) << stopped.error;
    EXPECT_TRUE(stopped.out.empty()) << stopped.out;
  }
}

// ---- arena time-over ----

// When an arena battle's clock runs out the side with the greater strength
// (soldiers in buildings and on the lanes, heroes in buildings) wins; a tie
// loses. The arena clock never speeds the battle up.
TEST(ScenarioTest, ArenaTimeOverGoesToTheStrongerSideAndATieLoses) {
  struct Case {
    const char* name;
    std::vector<MapBuild> builds;
    bool win;
  };
  const std::vector<Case> cases = {
      {"two buildings against one",
       {{1, "Player", -20, -30}, {1, "Player", 20, -30}, {1, "Enemy", 0, 30}},
       true},
      {"one against two", {{1, "Player", 0, -30}, {1, "Enemy", -20, 30}, {1, "Enemy", 20, 30}}, false},
      {"one against one", {{1, "Player", 0, -30}, {1, "Enemy", 0, 30}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RuleAssets assets;
    // The arena draws one of its seven maps; every one is this map.
    for (int m = 1; m <= 7; ++m) assets.WriteMap(c.builds, {}, "1v1_level" + std::to_string(m));
    for (int id = 1; id <= 7; ++id)
      assets.SetCells("pvp关卡表.csv", {std::to_string(id)},
                      {{"time", "6"}, {"fight_time", "2"}, {"fight_mul", "2"}});
    ScenarioSetup setup;
    setup.type = SectionType::PVP;
    setup.maxSeconds = 20;
    for (int b = 0; b < static_cast<int>(c.builds.size()); ++b) setup.samples.push_back({5.9, b});
    ScenarioRun run = RunScenario(assets, setup);
    ASSERT_EQ(run.code, 0) << run.error;
    float player = 0, enemy = 0;
    for (const auto& s : run.probe.samples) (s.side == BuildBelong::Player ? player : enemy) += s.hp;
    ASSERT_GT(player, 0);
    EXPECT_EQ(player > enemy, c.win) << player << " against " << enemy;
    if (std::string(c.name) == "one against one") {
      EXPECT_FLOAT_EQ(player, enemy);
    }
    const json& result = run.lines.back();
    EXPECT_FALSE(result.contains("reason")) << run.out;
    EXPECT_EQ(result.at("win"), c.win) << run.out;
    EXPECT_NEAR(result.at("t").get<double>(), 6, 6 * kFrame);
    // The arena is never sped up, decisive moment or not.
    EXPECT_LT(run.probe.decisiveGame, 0);
    EXPECT_NEAR(run.probe.endReal, 6, 8 * kFrame);
  }
}

}  // namespace
}  // namespace siege::battle
