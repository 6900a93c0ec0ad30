#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/BuildBattleFixture.h"
#include "battle/TableFixture.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "battle/units/LancerPathFinding.h"
#include "battle_heroes/ai/BaseSkillAI.h"
#include "battle_heroes/ai/SkillAIManager.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "engine/AssetLocator.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes::testing {

// A detector that also remembers where it was put, and when.
class FakeDetector : public RangeSkillDetector {
 public:
  void SetDetrctorPos(float x, float y, float z) override {
    RangeSkillDetector::SetDetrctorPos(x, y, z);
    moves.push_back({engine::Engine::Current().Time().Time(), GetDetrctorPos()});
  }
  std::vector<std::pair<double, engine::Vec3>> moves;
};

struct CastRecord {
  double time;
  int skill;
  battle::BuildBaseMgr* build;
  std::optional<engine::Vec3> detectorAt;
};

// Executors that record their casts and confirm them as a real one that
// struck something: one that takes a building, one that does not.
template <class Base>
class RecordingExecutor : public Base {
 public:
  void SkillExecute(const progression::SkillPropertyData& data) override {
    battle::BuildBaseMgr* build = nullptr;
    if constexpr (std::is_base_of_v<TargetSkillImpact, Base>) build = this->BaseMgr;
    std::optional<engine::Vec3> at;
    if (detector) at = detector->GetDetrctorPos();
    casts.push_back({engine::Engine::Current().Time().Time(), data.SkillId, build, at});
    this->RangeSkillExecuteEvent(data);
  }
  FakeDetector* detector = nullptr;
  std::vector<CastRecord> casts;
};
using FakeBuildExecutor = RecordingExecutor<TargetSkillImpact>;

class FakeTapExecutor : public RecordingExecutor<BaseSkillExecute> {};

// A skill-AI table of levels 1 to 4 whose skill columns all hold the cell of
// their level ("9,100", never cast, where none is given).
inline std::string SkillAITable(const std::map<int, std::string>& cellsByLevel,
                                const std::string& columns = "1001,1002,2001,3001,3002,3003") {
  std::string text = "AILevel," + columns + "\n技能AI等级";
  int n = 1;
  for (char c : columns) n += c == ',';
  for (int i = 0; i < n; ++i) text += ",x";
  text += "\nint";
  for (int i = 0; i < n; ++i) text += ",string";
  text += "\n";
  for (int level = 1; level <= 4; ++level) {
    auto it = cellsByLevel.find(level);
    const std::string cell = it == cellsByLevel.end() ? "9,100" : it->second;
    text += std::to_string(level);
    for (int i = 0; i < n; ++i) text += ",\"" + cell + "\"";
    text += "\n";
  }
  return text;
}

// A battle registry with buildings the test adds, the shipped hero and skill
// tables, skill-AI tables the test writes, and executors and detectors of
// the test's own. The level's heroes go into `section`.
class SkillAIFixture : public battle::testing::BuildBattleFixture {
 protected:
  SkillAIFixture() {
    engine::Services s = engine::Services::Current();
    s.assets = &locator;
    assetScope = std::make_unique<engine::ScopedServices>(s);
    ResetTables();
    detectorMgr = engine.CreateObject("Detectors", root)->AddComponent<SkillDetectorMgr>();
  }
  ~SkillAIFixture() override { ResetTables(); }

 public:
  static void ResetTables() {
    battle::ExpeditionConfig::ResetForTests();
    progression::HeroConfig::ResetForTests();
    progression::SkillConfig::ResetForTests();
  }

 protected:
  // Both skill-AI tables (the arena's may differ), then the battle tables.
  void LoadSkillAI(const std::string& main, const std::string& pvp = {}) {
    tables.Write("主线AI技能表.csv", main);
    tables.Write("AI技能表PVP（1v1）.csv", pvp.empty() ? main : pvp);
    battle::ExpeditionConfig::LoadFrom(tables.Tables());
    section.emplace(*battle::ExpeditionConfig::GetSection(5, battle::SectionType::Main));
    section->EnemyHeros.clear();
    SetSkillAI(battle::BuildBelong::Enemy, 1, 0.5f);
    SetSkillAI(battle::BuildBelong::YellowEnemy, 1, 0.5f);
  }
  void SetSkillAI(battle::BuildBelong side, int level, float rate) {
    auto& entries = section->enemyAIDatas;
    std::erase_if(entries, [side](const battle::EnemyAIData& e) { return e.BuildBelong == side; });
    entries.emplace_back(side, std::vector<float>{0, 0, 0, 0}, 5.f, 1, 1, 1, 1, 1, level, rate, 1);
  }
  void AddHero(int heroId, battle::BuildBelong side = battle::BuildBelong::Enemy, int grade = 1) {
    section->EnemyHeros.emplace_back(heroId, grade, 1, side);
  }
  SkillAIManager* MakeManager(battle::SectionType type = battle::SectionType::Main) {
    manager = SkillAIManager::InitEnemySkill(*root, *section, type);
    if (manager) manager->WatchHeroDeaths(*registry);
    return manager;
  }
  BaseSkillAI& Caster(std::size_t i = 0) { return *manager->skillAIs.at(i); }

  template <class T>
  T* AddExecutor(battle::BuildBelong side, std::vector<int> skills) {
    auto* e = engine.CreateObject("Executor", root)->AddComponent<T>();
    e->buildBelong = side;
    e->SkillIds = std::move(skills);
    return e;
  }
  FakeDetector* AddDetector(battle::BuildBelong side, int skill) {
    auto* d = engine.CreateObject("Detector", root)->AddComponent<FakeDetector>();
    detectorMgr->detectorDatas.push_back({side, {{skill}, d}});
    return d;
  }

  // A marching unit held in place at `at`, sent to target.
  battle::SoldierPathFinding* Unit(battle::BuildBelong side, battle::BuildBaseMgr* target,
                                   const std::string& team, engine::Vec3 at,
                                   battle::OperationType op = battle::OperationType::Attack) {
    auto* unit = engine.CreateObject("soldier", root)->AddComponent<battle::LancerPathFinding>();
    unit->OnSetTargetPos(target, {Curve(1000)}, side, nullptr, 0, op, 10);
    unit->SetPosition(at);
    unit->TeamId = team;
    unit->isFrozen = true;
    registry->OnAddSoldiers(unit);
    return unit;
  }

  battle::testing::TableFolder tables;
  engine::AssetLocator locator{tables.Root()};
  std::unique_ptr<engine::ScopedServices> assetScope;
  std::optional<battle::SectionData> section;
  SkillAIManager* manager = nullptr;
  SkillDetectorMgr* detectorMgr = nullptr;
};

}  // namespace siege::battle_heroes::testing
