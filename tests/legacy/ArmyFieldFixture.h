#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform3D.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/soldiers/SoldierList.h"

namespace siege::legacy::testing {

// A bare army field: the registry and the combat model on one object, and
// soldiers made on it by hand. Outcomes and reports are collected.
class ArmyField : public ::testing::Test {
 protected:
  void SetUp() override {
    CombatValue::Reset();
    CombatModels::MitigationRating = 1;
    engine::GameObject* root = engine.CreateObject("CombatMain");
    list = root->AddComponent<SoldierList>();
    models = root->AddComponent<CombatModels>();
    models->TransformSoldierParent = engine.CreateObject("Soldiers", root);
    models->onComplete = [this](bool won) { outcomes.push_back(won); };
    list->onDeath = [this](const Soldier& v, const Soldier*) { deaths.push_back(v.Id); };
  }
  void TearDown() override {
    CombatValue::Reset();
    CombatModels::MitigationRating = 1;
  }

  // A soldier (or a special kind) standing in the reserve (not yet sent).
  template <class Kind = Soldier>
  Kind* Reserve(CountryType side, engine::Vec3 at, int blood, int attack,
                   SoldierType kind = SoldierType::SoldierTypeA) {
    engine::GameObject* o = engine.CreateObject("Soldier_" + std::to_string(++nextId_));
    o->AddComponent<engine::Transform3D>(at);
    o->AddComponent<engine::BoxCollider>(engine::Vec3{0, 0.5f, 0}, engine::Vec3{1, 1, 1})->SetLayer(8);
    auto* s = o->AddComponent<Kind>();
    s->Id = nextId_;
    s->m_CountryType = side;
    s->m_SoldierType = kind;
    s->MilitaryStrength = {Unit::FromInt(blood), Unit::FromInt(attack)};
    return s;
  }
  // A soldier sent and on the field, registered.
  template <class Kind = Soldier>
  Kind* Field(CountryType side, engine::Vec3 at, int blood, int attack,
                 SoldierType kind = SoldierType::SoldierTypeA) {
    Kind* s = Reserve<Kind>(side, at, blood, attack, kind);
    s->SendSoldierCombat();
    s->SetCombatParent();
    return s;
  }
  void Frames(int n) { engine.RunFrames(n, 1.0 / 60.0); }

  engine::Engine engine;
  SoldierList* list = nullptr;
  CombatModels* models = nullptr;
  std::vector<bool> outcomes;
  std::vector<int> deaths;

 private:
  int nextId_ = 0;
};

}  // namespace siege::legacy::testing
