#pragma once

#include <string>

#include "battle/routes/IDispatchSink.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"

namespace siege::battle {

class BaseSoldierPathFinding;
class BattleObjectPool;
class HeroPathFindingMgr;
class IMarchContext;

// Turns the route search's releases into marching units: an object of the
// side's unit template from the pool, a fresh infantry or cavalry component
// on it, registered with the referee; a hero gets an object of its model
// template and a marching-hero component, and the referee does not list it.
// It plugs itself into the battle's route search when that exists.
class UnitDispatchSink : public engine::Component, public IDispatchSink {
 public:
  static constexpr const char* kPlayerTemplate = "Map/SoldierPlayer";
  static constexpr const char* kEnemyTemplate = "Map/SoldierEnemy";
  static constexpr const char* kYellowEnemyTemplate = "Map/SoldierYellowEnemy";
  static const char* TemplateFor(BuildBelong side);
  // The hero's model template ("Hero/..."), or one named after its id when
  // the asset list has none.
  static std::string HeroTemplateFor(int heroId);
  static constexpr float kHeroScale = 1.7f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void SetContext(IMarchContext* context) { context_ = context; }
  // Unit objects made up front (the battle warms 10 of the player's and 10 of
  // the computer side's at its start).
  void Warm(BuildBelong side, int count);
  // Soldiers the battle keeps room for in the thread's block store from its
  // start: making them never calls the heap mid-battle. More are made from
  // the heap. Units cannot be made ahead: that would change their order.
  static constexpr std::size_t kReservedUnits = 256;
  // Room beside them for the routine frames their fights start (a building's
  // damage look per hit, sounds, skills: several hundred at once) and the
  // lists that grow with the crowd. Untouched until used.
  static constexpr std::size_t kRoutineRoomBytes = 1024 * 1024;
  static constexpr std::size_t kReservedRoutines = 2048;

  void OnReleaseHero(const DispatchInfo& info, const progression::Hero::HeroPropertyData& hero) override;
  void OnReleaseSoldier(const DispatchInfo& info, int index, float xOffset) override;

  // The last soldier and hero released, for whoever wants to follow them.
  BaseSoldierPathFinding* lastSoldier = nullptr;
  HeroPathFindingMgr* lastHero = nullptr;
  int releasedCount = 0;
  bool isEnd = false;

 private:
  void Install();
  void ReserveRoom();
  BattleObjectPool& Pool();

  IMarchContext* context_ = nullptr;
  engine::Subscription completedSub_;
};

}  // namespace siege::battle
