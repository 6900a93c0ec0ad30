/*
 * Sets up a small battle in which tests place buildings, join them with lanes and step time by
 * hand. Building rows come from memory, while released units, outcomes and sounds are recorded for
 * the test to read. The usual order is AddBuild and Link, then StartBattle, then SetStrength or
 * Garrison, because the first frame fills a building to its limit and would overwrite a strength
 * set earlier. The wall clock and the random seed are fixed so that runs can be repeated.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/IBuildingAI.h"
#include "battle/data/IBuildingStats.h"
#include "battle/routes/IDispatchSink.h"
#include "battle/data/IExpeditionScene.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/data/SectionData.h"
#include "battle/buildings/WorldTransform.h"
#include "core/CsvReader.h"
#include "core/EventName.h"
#include "engine/BezierPath.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/WallClock.h"

namespace siege::battle::testing {

// Building rows and powers the test writes itself.
class BuildTestStats : public IBuildingStats {
 public:
  // Writes the numbers as text cells and lets ExpeditionBuildData read them, so tests go through
  // the same row parsing as a table. A second call for the same kind and level replaces the row,
  // which lets a test change one of the constructor's rows.
  void AddRow(BuildKind kind, int level, int cost, float upgradetime, float recoveryspeed, int limit,
              float debuff) {
    core::RowMap cells{{"buildid", std::to_string(static_cast<int>(kind))},
                       {"level", std::to_string(level)},
                       {"cost", std::to_string(cost)},
                       {"Upgrade time", std::to_string(upgradetime)},
                       {"recoveryspeed", std::to_string(recoveryspeed)},
                       {"limit", std::to_string(limit)},
                       {"debuff", std::to_string(debuff)},
                       {"attackradius", "1"},
                       {"bulletspeed", "1"}};
    rows.insert_or_assign({static_cast<int>(kind), level}, ExpeditionBuildData(core::TableRow(cells)));
  }
  // The pointer leads into the map. Adding other rows leaves it valid, but AddRow for the same key
  // changes the row behind it.
  const ExpeditionBuildData* GetBuild(BuildKind kind, int level) const override {
    auto it = rows.find({static_cast<int>(kind), level});
    return it == rows.end() ? nullptr : &it->second;
  }
  // Gives 0 for a kind without rows. With the constructor's rows, LowBarracks ends at level 3 and
  // Turret at level 1.
  int GetBuildMaxLevel(BuildKind kind) const override {
    int max = 0;
    for (auto& [key, row] : rows)
      if (key.first == static_cast<int>(kind)) max = std::max(max, key.second);
    return max;
  }
  // A side without an entry has power 10, which is why the tests pair 10 soldiers with 100 hit
  // points. An entry of 0 is kept as 0 and does not fall back to the default.
  float SoldierPower(BuildKind, BuildBelong side, const SectionData*) const override {
    auto it = power.find(side);
    return it == power.end() ? 10.f : it->second;
  }
  progression::HeroPropertyData HeroExtra(BuildBelong side, const SectionData*) const override {
    auto it = heroExtra.find(side);
    return it == heroExtra.end() ? progression::HeroPropertyData{} : it->second;
  }
  float BuildExtra(BuildBelong, const SectionData*, BuildKind) const override { return buildExtra; }

  std::map<std::pair<int, int>, ExpeditionBuildData> rows;
  std::map<BuildBelong, float> power;
  std::map<BuildBelong, progression::HeroPropertyData> heroExtra;
  float buildExtra = 0;
};

// Records every released unit with the game time it left at.
class BuildTestSink : public IDispatchSink {
 public:
  // Heroes are stored with index and xOffset 0, so these two say something only when hero is
  // false.
  struct Release {
    double time;
    bool hero;
    int index;
    float xOffset;
    DispatchInfo info;
  };
  void OnReleaseHero(const DispatchInfo& info, const progression::Hero::HeroPropertyData&) override {
    releases.push_back({engine::Engine::Current().Time().Time(), true, 0, 0, info});
  }
  void OnReleaseSoldier(const DispatchInfo& info, int index, float xOffset) override {
    releases.push_back({engine::Engine::Current().Time().Time(), false, index, xOffset, info});
  }
  int Soldiers() const {
    int n = 0;
    for (auto& r : releases) n += r.hero ? 0 : 1;
    return n;
  }
  std::vector<Release> releases;
};

class BuildTestScene : public IExpeditionScene {
 public:
  // The stats above ignore the section they are given, so null is enough here.
  const SectionData* OnGetCurrentSectionData() const override { return nullptr; }
  bool IsShowGuide() const override { return false; }
  void OnCompleteGame(bool isWin) override { outcomes.push_back(isWin); }
  std::vector<bool> outcomes;
};

// A marching unit that only stands somewhere with a strength.
class BuildTestUnit : public ISoldierPathFinding {
 public:
  float power = 10;
  float GetPower() const override { return power; }
  void SetPosition(engine::Vec3 p) { SetPlace(p); }
};

// An AI loop that counts its cycles.
class BuildTestAI : public IBuildingAI {
 public:
  // Counts loops made, not cycles run, so a test can tell a resumed loop from a new one.
  engine::Routine CreateLoop(BuildBaseMgr&) override {
    ++created;
    return Loop(this);
  }
  // The coroutine keeps the raw pointer across frames, so the component must outlive the loop.
  static engine::Routine Loop(BuildTestAI* self) {
    // The loop has no end of its own: it counts once, then waits for the next frame. A count that
    // stands still therefore shows that the loop is no longer being run.
    while (true) {
      ++self->cycles;
      co_await engine::NextFrame();
    }
  }
  int created = 0;
  int cycles = 0;
};

class BuildBattleFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.0625;  // exact in binary, so waits end on known frames

  BuildBattleFixture() {
    // Starts from the current services and replaces only the clock and the random source; the
    // others stay as they were.
    engine::Services s = engine::Services::Current();
    s.wallClock = &clock;
    s.random = &random;
    scope = std::make_unique<engine::ScopedServices>(s);
    // Arguments after the level are cost, upgrade time, growth interval, soldier limit and decay
    // interval. An upgrade is paid from the row of the level being left: going from 1 to 2 costs
    // 10, not 15.
    stats.AddRow(BuildKind::LowBarracks, 1, 10, 2, 1, 20, 0.5f);
    stats.AddRow(BuildKind::LowBarracks, 2, 15, 2, 1, 30, 0.5f);
    stats.AddRow(BuildKind::LowBarracks, 3, 20, 2, 1, 40, 0.5f);
    stats.AddRow(BuildKind::HighBarracks, 1, 10, 2, 1, 20, 0.5f);
    stats.AddRow(BuildKind::Turret, 1, 10, 2, 1, 20, 0.5f);
    stats.AddRow(BuildKind::EmptyPoint, 1, 0, 0, 1, 0, 0.5f);
    root = engine.CreateObject("Battle");
    registry = root->AddComponent<ExpeditionBuildMgr>();
    // Rows and scene are handed over before any frame runs, since buildings read their row in
    // their first one.
    registry->SetStats(&stats);
    registry->SetScene(&scene);
    registry->playSound = [this](const std::string& name) { sounds.push_back(name); };
    paths = root->AddComponent<PathSelectionMgr>();
    paths->SetSink(&sink);
    builds = engine.CreateObject("Builds", root);
  }

  void UseSection(SectionType type, MissionType mission) {
    registry->SetSectionType(type);
    registry->SetMissionType(mission);
  }

  // Side, kind and level are written before the building's first frame and take effect there;
  // until then its strength is not filled. The engine's object owns the component, so the returned
  // pointer is good only until that object is destroyed.
  template <class T = BuildBaseMgr>
  T* AddBuild(BuildBelong side, BuildKind kind = BuildKind::LowBarracks, int level = 1,
              engine::Vec3 pos = {}) {
    auto* obj = engine.CreateObject("Build_" + std::to_string(builds->ChildCount()), builds);
    obj->AddComponent<WorldTransform>()->position = pos;
    auto* b = obj->AddComponent<T>();
    b->SetBuildBelong(side);
    b->m_Kind = kind;
    b->startLevel = level;
    return b;
  }

  // A lane of about the given length, listed on both ends; returns its curve.
  const engine::BezierPath* Link(BuildBaseMgr* a, BuildBaseMgr* b, float length) {
    // The curve runs from x = 0 to the given length and ignores where the two buildings stand.
    // Only its length matters to callers.
    lanes.push_back(
        std::make_unique<engine::BezierPath>(engine::BezierPath::FromPolyline({{0, 0, 0}, {length, 0, 0}})));
    return Link(a, b, lanes.back().get());
  }
  // Adds an entry at both ends without looking for an earlier one, so linking a pair twice lists
  // it twice. The caller keeps the path alive.
  const engine::BezierPath* Link(BuildBaseMgr* a, BuildBaseMgr* b, const engine::BezierPath* path) {
    a->m_NearbyBuild.push_back({b, path});
    b->m_NearbyBuild.push_back({a, path});
    return path;
  }
  const engine::BezierPath* Curve(float length) {
    lanes.push_back(
        std::make_unique<engine::BezierPath>(engine::BezierPath::FromPolyline({{0, 0, 0}, {length, 0, 0}})));
    return lanes.back().get();
  }

  // Runs the first frame (every Start) and raises "OnGameStart".
  void StartBattle() {
    // The frame comes first so that the buildings have started by the time the event is raised.
    engine.RunFrames(1, kStep);
    engine.Events().Raise(core::EventName::OnGameStart);
  }
  // Rounds to the nearest frame: 2.1 s is 33.6 frames, so 34 run, which is 2.125 s.
  void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds / kStep + 0.5), kStep); }

  // Writes both values as given, without matching them, so a test can set 1 soldier with 9.5 hit
  // points.
  static void SetStrength(BuildBaseMgr* b, int soldiers, float hp) {
    b->SoldierNum = soldiers;
    b->buildHp = hp;
  }
  // Heroes get full hit points and ids from 101 upwards. The count starts again on each call, so
  // two calls for one building repeat ids.
  static void Garrison(BuildBaseMgr* b, std::vector<float> hps) {
    if (!b->m_BuildHero) b->m_BuildHero = b->GetGameObject()->AddComponent<BuildHeroMgr>();
    int id = 100;
    for (float hp : hps) {
      progression::Hero::HeroPropertyData hero;
      hero.HeroId = ++id;
      hero.maxHp = hp;
      hero.currentHp = hp;
      b->m_BuildHero->AddHero(hero);
    }
  }

  engine::Engine engine;
  engine::FixedWallClock clock{1'700'000'000'000LL, 0};
  engine::Random random{1234};
  // Declared after clock and random, so it is destroyed before the two objects its services point
  // to.
  std::unique_ptr<engine::ScopedServices> scope;
  BuildTestStats stats;
  BuildTestScene scene;
  BuildTestSink sink;
  std::vector<std::string> sounds;
  // Held through pointers, so a growing vector does not move the curves that buildings refer to.
  std::vector<std::unique_ptr<engine::BezierPath>> lanes;
  engine::GameObject* root = nullptr;
  engine::GameObject* builds = nullptr;
  ExpeditionBuildMgr* registry = nullptr;
  PathSelectionMgr* paths = nullptr;
};

}  // namespace siege::battle::testing
