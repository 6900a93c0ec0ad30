#pragma once

#include <cstddef>
#include <string>

#include "battle/data/BattleTypes.h"
#include "battle/data/UnitGrid.h"
#include "engine/BlockStore.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::battle {

class BuildBaseMgr;

// What the registry and its queries need of a marching unit, soldier or hero.
// The marching units themselves build on this.
class ISoldierPathFinding : public engine::Component {
 public:
  ~ISoldierPathFinding() override {
    if (filed_.grid) filed_.grid->Forget(*this);
  }

  // One id per dispatch. In the block store, where the battle reserves room
  // for the ids of its units (of the route search's length). First: the side
  // and the place after it share a cache line, which every step reads.
  engine::StoreString TeamId;
  static constexpr std::size_t kTeamIdLength = 36;
  BuildBelong m_BelongType = BuildBelong::None;
  OperationType m_OperationType = OperationType::Move;

  virtual float GetPower() const = 0;
  // Where it stands. Kept as a value, not asked of the unit kind: the
  // garrisons' boxes read it for every unit every frame.
  engine::Vec3 GetPosition() const { return place_; }
  // The building it marches on; none for a unit kind that marches on none.
  virtual BuildBaseMgr* GetTargetBuild() const { return nullptr; }
  // Carries an attack order against a hostile target.
  virtual bool IsAttackEnemy() const { return m_OperationType == OperationType::Attack; }
  // Damage and skill entries of towers and skills; a unit kind that cannot
  // be hurt leaves them empty.
  virtual void OnApplyDamage(float /*hurtNum*/, bool /*removeForce*/) {}
  virtual void 美丽冻人(float /*time*/) {}
  virtual void 魅惑(BuildBelong /*buildBelong*/) {}

 protected:
  // Every move comes through here; the registry's grid hears of those that
  // leave the unit's square.
  void SetPlace(engine::Vec3 p) {
    place_ = p;
    if (filed_.grid && !filed_.Holds(p)) filed_.grid->Moved(*this);
  }

 private:
  friend class UnitGrid;
  // Where the unit is filed in a grid: its entries there and the bounds of
  // the square it stands on. A copy is a different unit, filed nowhere.
  struct Filing {
    UnitGrid* grid = nullptr;
    int head = -1;  // first of its entries
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    Filing() = default;
    Filing(const Filing&) {}
    Filing& operator=(const Filing&) { return *this; }
    void Reset() {
      grid = nullptr;
      head = -1;
    }
    bool Holds(engine::Vec3 p) const { return p.x >= minX && p.x < maxX && p.z >= minZ && p.z < maxZ; }
  };
  engine::Vec3 place_{};
  Filing filed_;
};

}  // namespace siege::battle
