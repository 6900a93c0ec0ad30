#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/BuildBattleFixture.h"
#include "battle/data/BattleFeedback.h"
#include "battle_heroes/heroes/ExpeditionHeroPanel.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "battle_heroes/skills/HeroSkillCastItem.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/InMemoryServices.h"
#include "progression/HeroManager.h"

namespace siege::battle_heroes::testing {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::BuildKind;

// One cast an executor took.
struct TakenCast {
  int skill = 0;
  BuildBaseMgr* target = nullptr;
  BuildBelong side = BuildBelong::None;
};

// Stands in for an executor of one kind: notes the cast and, when it strikes,
// answers as the real ones do (the confirmation; for a tap skill also the
// effect event).
template <class Kind>
class FakeExecutor : public Kind {
 public:
  std::vector<TakenCast>* log = nullptr;
  bool strikes = true;
  void SkillExecute(const progression::SkillPropertyData& data) override {
    TakenCast cast{data.SkillId, nullptr, this->buildBelong};
    if constexpr (std::is_base_of_v<TargetSkillImpact, Kind>) cast.target = this->BaseMgr;
    if (log) log->push_back(cast);
    if (!strikes) return;
    auto& bus = engine::EventBus::Current();
    bus.Raise<int, BuildBelong>(core::EventName::OnConfirmExecuteSkill, static_cast<int>(data.ElementId),
                                this->buildBelong);
    if constexpr (std::is_base_of_v<AutoSkillExecute, Kind>)
      bus.Raise<progression::SkillPropertyData, BuildBelong>(core::EventName::OnExecuteSkill, data,
                                                             this->buildBelong);
  }
};

// Services in memory made before the battle fixture takes them over.
struct MemoryServices {
  engine::InMemoryServices memory{7, std::filesystem::path(SIEGE_SOURCE_DIR) / "assets"};
};

// The battle fixture's registry and buildings, with the shipped hero and skill
// tables, fake executors for every side and the stored main level set.
class HeroBarFixture : protected MemoryServices, public battle::testing::BuildBattleFixture {
 protected:
  HeroBarFixture() {
    core::ValueControl::ResetForTests();
    progression::HeroManager::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    battle::BattleFeedback::ResetForTests();
    battle::BattleFeedback::SetSoundPlayer([this](const std::string& name) { played.push_back(name); });
    saved_ = ExpeditionHeroSkillPanel::addExecutors;
    ExpeditionHeroSkillPanel::addExecutors = [this](engine::GameObject& o, BuildBelong side) {
      Add<FakeExecutor<ExecutorOfArea>>(o, side, {1001, 2002, 2003, 3008});
      Add<FakeExecutor<TargetSkillImpact>>(o, side, {1002, 1003, 1004, 2001, 2005, 3002, 3004});
      Add<FakeExecutor<AutoSkillExecute>>(o, side, {3001, 3003, 9999});
    };
  }
  ~HeroBarFixture() override {
    ExpeditionHeroSkillPanel::addExecutors = saved_;
    battle::BattleFeedback::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    progression::HeroManager::ResetForTests();
    core::ValueControl::ResetForTests();
  }

  // The area executors have no kind class of their own.
  class ExecutorOfArea : public BaseSkillExecute {};

  template <class T>
  void Add(engine::GameObject& o, BuildBelong side, std::vector<int> ids) {
    auto* e = o.AddComponent<T>();
    e->buildBelong = side;
    e->SkillIds = std::move(ids);
    e->log = &casts;
  }

  static void SetGameLevel(int level) { core::ValueControl::GMGameLevel(level); }

  battle::testing::BuildTestUnit* AddUnit(BuildBelong side, engine::Vec3 pos = {}) {
    auto* u = engine.CreateObject("unit", root)->AddComponent<battle::testing::BuildTestUnit>();
    u->m_BelongType = side;
    u->SetPosition(pos);
    registry->OnAddSoldiers(u);
    return u;
  }

  // The skill bar and the hero panel of the line-up, as the battle builds them.
  void MakeBar(std::vector<LineUpHero> lineUp) {
    engine::GameObject* bar = engine.CreateObject("HeroBar", root);
    heroPanel = engine.CreateObject("ExpeditionHeroPanel", bar)->AddComponent<ExpeditionHeroPanel>(lineUp);
    skillPanel = engine.CreateObject("ExpeditionHeroSkillPanel", bar)->AddComponent<ExpeditionHeroSkillPanel>(lineUp);
  }
  static std::vector<LineUpHero> Heroes(std::initializer_list<int> ids) {
    std::vector<LineUpHero> out;
    for (int id : ids) out.push_back({id, progression::HeroLevel::One});
    return out;
  }
  HeroSkillCastItem* Button(int skill) const { return skillPanel->FindButton(skill); }
  std::vector<int> CastSkills() const {
    std::vector<int> ids;
    for (const auto& c : casts) ids.push_back(c.skill);
    return ids;
  }

  std::vector<TakenCast> casts;
  std::vector<std::string> played;
  ExpeditionHeroPanel* heroPanel = nullptr;
  ExpeditionHeroSkillPanel* skillPanel = nullptr;

 private:
  decltype(ExpeditionHeroSkillPanel::addExecutors) saved_;
};

}  // namespace siege::battle_heroes::testing
