#include "battle_heroes/skills/SkillDetectorMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/WorldTransform.h"
#include "battle/scene/BattleMap.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/units/BaseSoldierPathFinding.h"
#include "battle/units/UnitDispatchSink.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "progression/SkillType.h"

namespace siege::battle_heroes {

using battle::BaseSoldierPathFinding;
using battle::BuildBaseMgr;
using battle::BuildBelong;
using progression::SkillType;

// ---- RangeSkillDetector ----

namespace {

// Refresh's lists, shared by the detectors: a refresh never calls another.
struct RefreshScratch {
  std::vector<engine::Collider*> touching;
  std::vector<engine::GameObject*> inside;
};

RefreshScratch& Scratch() {
  thread_local RefreshScratch scratch;
  return scratch;
}

}  // namespace

std::size_t RangeSkillDetector::BuildRoom(const engine::Engine& world) {
  // The map lists its buildings; without one, every building of the scene.
  if (const auto* scene = battle::ExpeditionSceneMgr::Instance; scene && scene->map)
    return scene->map->Builds().size();
  return world.FindObjectsOfType<BuildBaseMgr>(true).size();
}

std::size_t RangeSkillDetector::SoldierRoom() { return battle::UnitDispatchSink::kReservedUnits; }

void RangeSkillDetector::Reserve(std::size_t builds) {
  buildBases.reserve(builds);
  soldierPathFindingMgrs.reserve(SoldierRoom());
  soldierHandles_.reserve(SoldierRoom());
  // The sphere also touches the other colliders standing now (the ground,
  // the detectors, the effects' triggers) and the heroes.
  const std::size_t colliders =
      static_cast<std::size_t>(engine::PhysicsWorld::Of(GetEngine()).ColliderCount()) + builds +
      SoldierRoom();
  RefreshScratch& scratch = Scratch();
  scratch.touching.reserve(colliders);
  scratch.inside.reserve(colliders);
}

void RangeSkillDetector::Awake() {
  if (!GetComponent<battle::WorldTransform>()) GetGameObject()->AddComponent<battle::WorldTransform>();
  Box();
  GetGameObject()->SetActive(false);
}

engine::BoxCollider* RangeSkillDetector::Box() {
  if (auto* box = GetComponent<engine::BoxCollider>()) return box;
  auto* box = GetGameObject()->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  return box;
}

void RangeSkillDetector::SetSize(engine::Vec3 size) {
  // Centred on the aim point, which stands 5 above the ground: 10 high, the
  // box reaches from the ground to as far up.
  Box()->size = size;
}

engine::Vec3 RangeSkillDetector::GetSize() const {
  auto* box = GetComponent<engine::BoxCollider>();
  return box ? box->size : engine::Vec3{};
}

bool RangeSkillDetector::IsOn() const { return GetGameObject()->ActiveSelf(); }

void RangeSkillDetector::SetEnabled(bool enabled) {
  if (enabled) {
    GetGameObject()->SetActive(true);
    return;
  }
  buildBases.clear();
  soldierPathFindingMgrs.clear();
  soldierHandles_.clear();
  GetGameObject()->SetActive(false);
}

void RangeSkillDetector::SetDetrctorPos(float x, float y, float z) {
  if (auto* t = GetComponent<battle::WorldTransform>()) t->position = {x, y, z};
}

engine::Vec3 RangeSkillDetector::GetDetrctorPos() const {
  auto* t = GetComponent<battle::WorldTransform>();
  return t ? t->position : engine::Vec3{};
}

void RangeSkillDetector::OnTriggerEnter(engine::Collider* other) {
  if (other) Enter(other->GetGameObject());
}

void RangeSkillDetector::OnTriggerExit(engine::Collider* other) {
  if (other) Leave(other->GetGameObject());
}

void RangeSkillDetector::Enter(engine::GameObject* object) {
  if (!object) return;
  if (auto* build = object->GetComponent<BuildBaseMgr>()) {
    if (std::find(buildBases.begin(), buildBases.end(), build) == buildBases.end())
      buildBases.push_back(build);
    return;
  }
  if (auto* soldier = object->GetComponent<BaseSoldierPathFinding>()) {
    if (std::find(soldierPathFindingMgrs.begin(), soldierPathFindingMgrs.end(), soldier) !=
        soldierPathFindingMgrs.end())
      return;
    soldierPathFindingMgrs.push_back(soldier);
    soldierHandles_.emplace_back(soldier);
  }
}

void RangeSkillDetector::Leave(engine::GameObject* object) {
  if (!object) return;
  if (auto* build = object->GetComponent<BuildBaseMgr>()) {
    if (auto it = std::find(buildBases.begin(), buildBases.end(), build); it != buildBases.end())
      buildBases.erase(it);
    return;
  }
  if (auto* soldier = object->GetComponent<BaseSoldierPathFinding>()) {
    auto it = std::find(soldierPathFindingMgrs.begin(), soldierPathFindingMgrs.end(), soldier);
    if (it == soldierPathFindingMgrs.end()) return;
    soldierHandles_.erase(soldierHandles_.begin() + (it - soldierPathFindingMgrs.begin()));
    soldierPathFindingMgrs.erase(it);
  }
}

void RangeSkillDetector::Refresh() {
  auto* box = GetComponent<engine::BoxCollider>();
  if (!box || !box->World() || !IsActiveAndEnabled()) return;
  // Gone soldiers first: their pointers must not be read.
  for (std::size_t i = soldierHandles_.size(); i-- > 0;)
    if (!soldierHandles_[i]) {
      soldierHandles_.erase(soldierHandles_.begin() + static_cast<std::ptrdiff_t>(i));
      soldierPathFindingMgrs.erase(soldierPathFindingMgrs.begin() + static_cast<std::ptrdiff_t>(i));
    }
  const engine::Vec3 half = box->size * 0.5f;
  const float radius = std::sqrt(half.LengthSquared());
  RefreshScratch& scratch = Scratch();
  std::vector<engine::GameObject*>& inside = scratch.inside;
  inside.clear();
  box->World()->OverlapSphere(box->WorldCenter(), radius, scratch.touching);
  for (engine::Collider* c : scratch.touching)
    if (c != box && engine::Collider::Overlap(*box, *c)) inside.push_back(c->GetGameObject());
  const auto isInside = [&inside](const engine::Component* c) {
    return std::find(inside.begin(), inside.end(), c->GetGameObject()) != inside.end();
  };
  std::erase_if(buildBases, [&](BuildBaseMgr* b) { return !isInside(b); });
  for (std::size_t i = soldierPathFindingMgrs.size(); i-- > 0;)
    if (!isInside(soldierPathFindingMgrs[i])) {
      soldierHandles_.erase(soldierHandles_.begin() + static_cast<std::ptrdiff_t>(i));
      soldierPathFindingMgrs.erase(soldierPathFindingMgrs.begin() + static_cast<std::ptrdiff_t>(i));
    }
  for (engine::GameObject* object : inside) Enter(object);
}

bool RangeSkillDetector::IsLive(const BaseSoldierPathFinding& s) {
  return !s.IsDead() && !s.IsReleased() && !s.IsDestroying();
}

std::vector<BaseSoldierPathFinding*> RangeSkillDetector::LiveSoldiers() const {
  std::vector<BaseSoldierPathFinding*> out;
  ForEachLiveSoldier([&](BaseSoldierPathFinding* s) { out.push_back(s); });
  return out;
}

// ---- SkillDetectorMgr ----

SkillDetectorMgr* SkillDetectorMgr::Instance = nullptr;

void SkillDetectorMgr::Awake() { Instance = this; }

void SkillDetectorMgr::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

RangeSkillDetector* SkillDetectorMgr::GetDetector(BuildBelong side, int skillType) const {
  for (const DetectorData& d : detectorDatas) {
    if (d.BuildBelong != side) continue;
    const auto& skills = d.Config.SkillTypes;
    if (std::find(skills.begin(), skills.end(), skillType) != skills.end()) return d.Config.Detector;
  }
  return nullptr;
}

namespace {

template <class T>
T* MakeDetector(engine::GameObject& parent, BuildBelong side, SkillType skill, engine::Vec3 size,
                std::size_t builds) {
  auto* object = parent.GetEngine().CreateObject(
      std::string("Detector_") + battle::ToString(side) + "_" + progression::ToString(skill), &parent);
  auto* detector = object->AddComponent<T>();
  detector->SetSize(size);
  detector->Reserve(builds);
  return detector;
}

}  // namespace

SkillDetectorMgr& SkillDetectorMgr::Create(engine::GameObject& parent, std::optional<std::size_t> room) {
  auto* mgr = parent.AddComponent<SkillDetectorMgr>();
  struct Shape {
    SkillType skill;
    engine::Vec3 size;
  };
  // Lightning and ice strike a round of about eight units; the charm a little
  // less; the dragon's strip runs across the map.
  constexpr Shape kShapes[] = {
      {SkillType::落雷, {16, 10, 16}},
      {SkillType::美丽冻人, {16, 10, 16}},
      {SkillType::魅惑, {14, 10, 14}},
  };
  const std::size_t builds = room ? *room : RangeSkillDetector::BuildRoom(parent.GetEngine());
  for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy}) {
    for (const Shape& s : kShapes)
      mgr->detectorDatas.push_back(
          {side,
           {{static_cast<int>(s.skill)},
            MakeDetector<RangeSkillDetector>(parent, side, s.skill, s.size, builds)}});
    mgr->detectorDatas.push_back(
        {side,
         {{static_cast<int>(SkillType::枪出如龙)},
          MakeDetector<赵云技能指引器>(parent, side, SkillType::枪出如龙, {60, 10, 6}, builds)}});
  }
  return *mgr;
}

}  // namespace siege::battle_heroes
