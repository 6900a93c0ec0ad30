#pragma once

#include <string>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec3.h"

namespace siege::battle {

class SoldierPathFinding;

// One arrow in flight: it homes in on its unit, nose up while far and level
// near the end, and hits when closer than min_distance. A unit that jumps or
// whose object now serves another dispatch ends the flight at once.
class TurretBullet : public engine::Component {
 public:
  // The arrow's sprite for the side that shot it: "P_B", "E_B", "N_B", "Y_B".
  static const char* GetIcon(BuildBelong side);

  float speed = 25;
  BuildBelong m_type = BuildBelong::None;
  BuildBelong soliderBelong = BuildBelong::None;
  float min_distance = 2;
  float distanceToTarget = 0;
  bool move_flag = true;
  engine::Handle<SoldierPathFinding> m_soldier;
  float hurtNum = 1;
  const char* icon = nullptr;
  engine::StoreString teamid;
  engine::Vec3 oldPos{};

  // Where it is and where its nose points; roll is about its own forward.
  engine::Vec3 position{};
  engine::Vec3 forward{0, 0, 1};
  float pitch = 0;
  float roll = 0;

  void OnSetType(BuildBelong _ty, SoldierPathFinding& _soldier, float hurt, float _speed);
  void LookAt(engine::Vec3 point);
  void ResetState();
  // Back to a new arrow's state, keeping the team id's buffer: the pool's kept arrows serve later shots.
  void ResetForReuse();
  bool IsDone() const { return done_; }

  void Start() override;
  void Update() override;

 private:
  void Hit();

  bool hitNext_ = false;
  bool done_ = false;
};

}  // namespace siege::battle
