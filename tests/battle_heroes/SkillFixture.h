#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/BuildBattleFixture.h"
#include "battle/buildings/SkillResultMgr.h"
#include "battle/units/LancerPathFinding.h"
#include "battle_heroes/BattleMarchContext.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillCast.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "core/EventName.h"
#include "engine/InMemoryServices.h"
#include "progression/SkillPropertyData.h"

namespace siege::battle_heroes::testing {

// The shipped tables and an empty store, made before the battle fixture
// takes the services over.
class SkillServices {
 protected:
  engine::InMemoryServices services{7, std::filesystem::path(SIEGE_SOURCE_DIR) / "assets"};
};

// A battle with the executors of the player and the enemy, every side's
// detectors, and soldiers pinned where a test puts them. Soldier power is 10
// for every side, so a skill of strength n has a budget of 10 n.
class SkillBattle : public SkillServices, public battle::testing::BuildBattleFixture {
 protected:
  using BuildBelong = battle::BuildBelong;

  SkillBattle() {
    engine::GameObject* casters = engine.CreateObject("Skills", root);
    detectors = &SkillDetectorMgr::Create(*casters);
    AddSkillExecutors(*engine.CreateObject("PlayerSkills", casters), BuildBelong::Player);
    AddSkillExecutors(*engine.CreateObject("EnemySkills", casters), BuildBelong::Enemy);
    march = casters->AddComponent<BattleMarchContext>();
    // Far from every test's area, and no side's own building.
    home = AddBuild(BuildBelong::Neutrality, battle::BuildKind::LowBarracks, 1, {0, 0, -80});
    auto& bus = engine.Events();
    subs.push_back(bus.AddListener<int, BuildBelong>(
        core::EventName::OnConfirmExecuteSkill,
        [this](int id, BuildBelong side) { events.push_back("confirm " + Name(id, side)); }));
    subs.push_back(bus.AddListener<int, BuildBelong>(
        core::EventName::OnExecuteSkillTips,
        [this](int id, BuildBelong side) { events.push_back("tips " + Name(id, side)); }));
    subs.push_back(bus.AddListener<progression::SkillPropertyData, BuildBelong>(
        core::EventName::OnExecuteSkill, [this](const progression::SkillPropertyData& d, BuildBelong side) {
          events.push_back("execute " + Name(d.SkillId, side));
        }));
  }
  ~SkillBattle() override {
    for (auto& s : subs) engine.Events().RemoveListener(s);
  }

  static std::string Name(int id, BuildBelong side) {
    return std::to_string(id) + " " + battle::ToString(side);
  }

  // A skill record of the given strength (the cooldown is not read here).
  static progression::SkillPropertyData Skill(int id, int para1) {
    progression::SkillPropertyData d;
    d.SkillId = id;
    d.ElementId = static_cast<progression::SkillType>(id);
    d.para1 = para1;
    d.Cd = 10;
    d.Level = 1;
    return d;
  }

  // A soldier standing still at the point until the test moves it.
  battle::BaseSoldierPathFinding* Soldier(BuildBelong side, float power, engine::Vec3 at) {
    auto* object = engine.CreateObject("soldier", root);
    auto* unit = object->AddComponent<battle::LancerPathFinding>();
    unit->SetContext(march);
    unit->OnSetTargetPos(home, {Curve(50)}, side, home, 0, battle::OperationType::Attack, power);
    unit->SetPosition(at);
    unit->isSkillTime = true;
    registry->OnAddSoldiers(unit);
    return unit;
  }

  // Everything made so far starts (buildings, soldiers, their boxes).
  void Settle() { engine.RunFrames(1, kStep); }

  SkillDetectorMgr* detectors = nullptr;
  BattleMarchContext* march = nullptr;
  battle::BuildBaseMgr* home = nullptr;
  std::vector<std::string> events;
  std::vector<engine::Subscription> subs;
};

}  // namespace siege::battle_heroes::testing
