#pragma once

#include <functional>

#include "battle/units/SoldierPathFinding.h"

namespace siege::battle {

class BattleObjectPool;

// A marching soldier: it hands its strength to the target on arrival, dies
// when its power runs out and carries its side's march bonuses.
class BaseSoldierPathFinding : public SoldierPathFinding {
 public:
  // Told when a soldier reaches its target, before it hands over its power;
  // the simulator reports arrivals through it.
  static inline std::function<void(BaseSoldierPathFinding& unit, BuildBaseMgr& target)> onArrive;

  // Set-up by the dispatch.
  void OnSetTargetPos(BuildBaseMgr* target, const LaneList& lanes, BuildBelong side, BuildBaseMgr* start,
                      float x_offset, OperationType op, float power);
  // Room for count soldiers' buffers, listeners and boxes.
  static void ReserveRoom(engine::BlockStore::Reservation& room, std::size_t count);
  // Where the object goes back at the unit's end.
  void SetPool(BattleObjectPool* pool, const char* key) {
    pool_ = pool;
    poolKey_ = key;
  }

  // Soldiers a skill's volume can touch: a box on the object, kept by the
  // pooled object for its next soldier. Ray casts pass through it.
  static constexpr float kBoxSize = 1.2f;
  static constexpr float kBoxHeight = 2;
  void Awake() override;

  // Soldiers update a run at a time (see MarchTogether), so the steps stay those of SoldierPathFinding.
  void Update() final { SoldierPathFinding::Update(); }
  static void UpdateTogether(engine::UpdateRun& run) { MarchTogether(run); }

  void OnApplyDamage(float hurtNum, bool removeForce) override;
  void UpdatePatrol() override;
  void OnSetBuff() override;
  void OnDeadEvent() override;

  bool IsReleased() const { return released_; }
  void ResetForReuse() override;

 protected:
  void OnStep() final { SoldierPathFinding::OnStep(); }
  // The model's scale before any attack bonus.
  float baseModelScale_ = 1;

 private:
  // The attack factor already in power and scale, so a new application
  // replaces it instead of multiplying on top.
  float appliedAttack_ = 1;
  bool released_ = false;
  BattleObjectPool* pool_ = nullptr;
  const char* poolKey_ = nullptr;
};

}  // namespace siege::battle
