#pragma once

#include <functional>

#include "battle/IDispatchSink.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"

namespace siege::battle {

class BaseSoldierPathFinding;
class BattleObjectPool;
class IMarchContext;

// Turns the route search's releases into marching soldiers: an object of the
// side's unit template from the pool, a fresh infantry or cavalry component
// on it, registered with the referee. It plugs itself into the battle's route
// search when that exists.
class UnitDispatchSink : public engine::Component, public IDispatchSink {
 public:
  static constexpr const char* kPlayerTemplate = "Map/SoldierPlayer";
  static constexpr const char* kEnemyTemplate = "Map/SoldierEnemy";
  static constexpr const char* kYellowEnemyTemplate = "Map/SoldierYellowEnemy";
  static const char* TemplateFor(BuildBelong side);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void SetContext(IMarchContext* context) { context_ = context; }
  // Unit objects made up front (the battle warms 10 of the player's and 10 of
  // the computer side's at its start).
  void Warm(BuildBelong side, int count);

  void OnReleaseHero(const DispatchInfo& info, const progression::Hero::HeroPropertyData& hero) override;
  void OnReleaseSoldier(const DispatchInfo& info, int index, float xOffset) override;

  // The marching hero's set-up. Without one the hero stays in its building.
  std::function<void(const DispatchInfo&, const progression::Hero::HeroPropertyData&)> releaseHero;
  // The last soldier released, for whoever wants to follow it.
  BaseSoldierPathFinding* lastSoldier = nullptr;
  int releasedCount = 0;
  bool isEnd = false;

 private:
  void Install();
  BattleObjectPool& Pool();

  IMarchContext* context_ = nullptr;
  engine::Subscription completedSub_;
};

}  // namespace siege::battle
