/*
 * Answers the route search's releases with marching units. Install makes this the search's sink;
 * from then on OnReleaseSoldier and OnReleaseHero take an object from the pool, put a unit
 * component on it, give it the march context, the pool key and the end flag, and last its march
 * order and team id. SetContext has to come before the first release, as each unit gets the
 * pointer held at that moment. Start reserves memory and warms the pool beforehand.
 */
#include "battle/units/UnitDispatchSink.h"

#include <memory>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/CavalryPathFinding.h"
#include "battle/units/ExpeditionTurretMgr.h"
#include "battle/units/HeroPathFindingMgr.h"
#include "battle/units/LancerPathFinding.h"
#include "core/EventName.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/BlockStore.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"

namespace siege::battle {

namespace {

engine::GameObject* MakeUnitObject(engine::GameObject* parent) {
  return engine::Engine::Current().CreateObject("soldier", parent);
}

// A hero model template: the model under "Offset" and the effect children a
// unit template carries.
engine::GameObject* MakeHeroObject(engine::GameObject* parent, const std::string& templateName) {
  auto& world = engine::Engine::Current();
  engine::GameObject* hero = world.CreateObject("hero", parent);
  engine::GameObject* offset = world.CreateObject("Offset", hero);
  // "Hero/Hero101" gives a model child named "Hero101"; a name without a slash is used whole.
  const auto slash = templateName.rfind('/');
  world.CreateObject(slash == std::string::npos ? templateName : templateName.substr(slash + 1), offset);
  for (const char* effect : {"Attack", "Speed", "魅惑特效", "shuilao"}) world.CreateObject(effect, hero);
  return hero;
}

// A soldier of kind T on object: one the pool kept from an earlier use, reset,
// or a new one; either goes back to the pool when it leaves.
template <class T>
T* AttachSoldier(engine::GameObject& object, BattleObjectPool& pool) {
  T* unit = nullptr;
  if (std::unique_ptr<T> kept = pool.TakeShelved<T>()) {
    // The reset comes before the object takes the component, so nothing of its last march is left
    // when it is attached.
    kept->ResetForReuse();
    unit = object.Reattach(std::move(kept));
  } else {
    unit = object.AddComponent<T>();
  }
  unit->KeepOnDestroy(&pool, &pool);
  return unit;
}

}  // namespace

const char* UnitDispatchSink::TemplateFor(BuildBelong side) {
  switch (side) {
    case BuildBelong::Player:
      return kPlayerTemplate;
    case BuildBelong::Enemy:
      return kEnemyTemplate;
    default:
      // Sides other than the player and the enemy, neutral included, get the yellow template.
      return kYellowEnemyTemplate;
  }
}

void UnitDispatchSink::Awake() { Install(); }

void UnitDispatchSink::Start() {
  // Awake's call does nothing when the route search has no instance yet; this one catches that
  // case.
  Install();
  ReserveRoom();
  Warm(BuildBelong::Player, 10);
  Warm(BuildBelong::Enemy, 10);
}

void UnitDispatchSink::ReserveRoom() {
  engine::BlockStore::Reservation room;
  engine::GameObject::ReserveRoom(room, kReservedUnits);
  // Either kind may make up the whole crowd.
  room.Add(sizeof(LancerPathFinding), kReservedUnits);
  room.Add(sizeof(CavalryPathFinding), kReservedUnits);
  BaseSoldierPathFinding::ReserveRoom(room, kReservedUnits);
  room.AddBytes(kRoutineRoomBytes);
  GetEngine().Reserve(kReservedUnits * engine::GameObject::kComponentRoom, kReservedRoutines);
  engine::PhysicsWorld::Of(GetEngine()).Reserve(2 * kReservedUnits);  // a body and a range each, at most
  engine::GameObject* shelf = Pool().GetGameObject();
  // The room is for 256 units on top of the children the shelf holds already.
  shelf->ReserveChildren(static_cast<std::size_t>(shelf->ChildCount()) + kReservedUnits);
  // One side may field the whole crowd, so each template gets the full count.
  for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
    Pool().Reserve(TemplateFor(side), static_cast<int>(kReservedUnits));
  Pool().Reserve(ExpeditionTurretMgr::kBulletTemplate, static_cast<int>(ExpeditionTurretMgr::kReservedBullets));
  if (auto* registry = ExpeditionBuildMgr::Instance) registry->ReserveSoldiers(kReservedUnits);
}

void UnitDispatchSink::Install() {
  if (auto* paths = PathSelectionMgr::Instance) paths->SetSink(this);
}

void UnitDispatchSink::OnEnable() {
  // Whatever the result, units released from now on start with isEnd set.
  completedSub_ = engine::EventBus::Current().AddListener<bool>(core::EventName::OnCompletedGame,
                                                                [this](bool) { isEnd = true; });
}

// The listener holds this, so it is dropped before the component can go.
void UnitDispatchSink::OnDisable() { completedSub_.Reset(); }

BattleObjectPool& UnitDispatchSink::Pool() { return BattleObjectPool::Current(); }

void UnitDispatchSink::Warm(BuildBelong side, int count) {
  Pool().Warm(TemplateFor(side), count, MakeUnitObject);
}

std::string UnitDispatchSink::HeroTemplateFor(int heroId) {
  // A missing and an empty entry both fall back to the name made from the id, as "Hero/Hero101"
  // for 101.
  if (auto mode = economy::PlayerAssetsManager::Instance().GetHeroMode(heroId); mode && !mode->empty())
    return *mode;
  return "Hero/Hero" + std::to_string(heroId);
}

void UnitDispatchSink::OnReleaseHero(const DispatchInfo& info,
                                     const progression::Hero::HeroPropertyData& hero) {
  // A release without a start building makes no unit.
  if (!info.start) return;
  BattleObjectPool& pool = Pool();
  const std::string key = HeroTemplateFor(hero.HeroId);
  engine::GameObject* object =
      pool.Get(key, [&key](engine::GameObject* parent) { return MakeHeroObject(parent, key); });
  object->SetName("hero" + std::to_string(hero.HeroId));
  // A hero's component is made new each time, while a soldier's may come off the pool's shelf.
  auto* unit = object->AddComponent<HeroPathFindingMgr>();
  unit->modelScale = kHeroScale;
  unit->SetContext(context_);
  unit->SetPool(&pool, key);
  unit->isEnd = isEnd;
  unit->OnSetTargetPos(info.target, info.lanes, info.side, info.start, hero);
  unit->TeamId = info.teamId;
  // Not listed with the referee: towers and area skills leave heroes alone.
  lastHero = unit;
}

void UnitDispatchSink::OnReleaseSoldier(const DispatchInfo& info, int, float xOffset) {
  if (!info.start) return;
  BattleObjectPool& pool = Pool();
  const char* key = TemplateFor(info.side);
  engine::GameObject* object = pool.Get(key, MakeUnitObject);
  object->SetName("soldier" + std::to_string(info.num));
  BaseSoldierPathFinding* unit = nullptr;
  // The start building decides the kind; whatever is not Lancer marches as cavalry.
  if (info.start->GetSoldierType() == SoldierTypeNew::Lancer)
    unit = AttachSoldier<LancerPathFinding>(*object, pool);
  else
    unit = AttachSoldier<CavalryPathFinding>(*object, pool);
  unit->SetContext(context_);
  unit->SetPool(&pool, key);
  unit->isEnd = isEnd;
  unit->OnSetTargetPos(info.target, info.lanes, info.side, info.start, xOffset, info.op, info.power);
  // Set before the soldier is listed, so the referee gets it with its team id in place.
  unit->TeamId = info.teamId;
  if (auto* registry = ExpeditionBuildMgr::Instance) registry->OnAddSoldiers(unit);
  lastSoldier = unit;
  // Heroes are not counted.
  ++releasedCount;
}

}  // namespace siege::battle
