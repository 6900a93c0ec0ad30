#include "battle/units/UnitDispatchSink.h"

#include <string>

#include "battle/BuildBaseMgr.h"
#include "battle/BuildHeroMgr.h"
#include "battle/ExpeditionBuildMgr.h"
#include "battle/PathSelectionMgr.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/CavalryPathFinding.h"
#include "battle/units/LancerPathFinding.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::battle {

namespace {

engine::GameObject* MakeUnitObject(engine::GameObject* parent) {
  return engine::Engine::Current().CreateObject("soldier", parent);
}

}  // namespace

const char* UnitDispatchSink::TemplateFor(BuildBelong side) {
  switch (side) {
    case BuildBelong::Player:
      return kPlayerTemplate;
    case BuildBelong::Enemy:
      return kEnemyTemplate;
    default:
      return kYellowEnemyTemplate;
  }
}

void UnitDispatchSink::Awake() { Install(); }

void UnitDispatchSink::Start() {
  Install();
  Warm(BuildBelong::Player, 10);
  Warm(BuildBelong::Enemy, 10);
}

void UnitDispatchSink::Install() {
  if (auto* paths = PathSelectionMgr::Instance) paths->SetSink(this);
}

void UnitDispatchSink::OnEnable() {
  completedSub_ = engine::EventBus::Current().AddListener<bool>(core::EventName::OnCompletedGame,
                                                                [this](bool) { isEnd = true; });
}

void UnitDispatchSink::OnDisable() {
  if (auto* bus = engine::Services::Current().events) bus->RemoveListener(completedSub_);
}

BattleObjectPool& UnitDispatchSink::Pool() { return BattleObjectPool::Current(); }

void UnitDispatchSink::Warm(BuildBelong side, int count) {
  Pool().Warm(TemplateFor(side), count, MakeUnitObject);
}

void UnitDispatchSink::OnReleaseHero(const DispatchInfo& info,
                                     const progression::Hero::HeroPropertyData& hero) {
  if (releaseHero) {
    releaseHero(info, hero);
    return;
  }
  // Nobody walks heroes in this battle: the hero is not lost, it stays home.
  if (info.start) {
    if (!info.start->m_BuildHero)
      info.start->m_BuildHero = info.start->GetGameObject()->AddComponent<BuildHeroMgr>();
    info.start->m_BuildHero->AddHero(hero);
  }
  engine::Log::Warning("No marching hero in this battle; the hero stays in its building");
}

void UnitDispatchSink::OnReleaseSoldier(const DispatchInfo& info, int, float xOffset) {
  if (!info.start) return;
  BattleObjectPool& pool = Pool();
  const char* key = TemplateFor(info.side);
  engine::GameObject* object = pool.Get(key, MakeUnitObject);
  object->SetName("soldier" + std::to_string(info.num));
  BaseSoldierPathFinding* unit = nullptr;
  if (info.start->GetSoldierType() == SoldierTypeNew::Lancer)
    unit = object->AddComponent<LancerPathFinding>();
  else
    unit = object->AddComponent<CavalryPathFinding>();
  unit->SetContext(context_);
  unit->SetPool(&pool, key);
  unit->isEnd = isEnd;
  unit->OnSetTargetPos(info.target, info.lanes, info.side, info.start, xOffset, info.op, info.power);
  unit->TeamId = info.teamId;
  if (auto* registry = ExpeditionBuildMgr::Instance) registry->OnAddSoldiers(unit);
  lastSoldier = unit;
  ++releasedCount;
}

}  // namespace siege::battle
