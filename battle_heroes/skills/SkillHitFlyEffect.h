#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"

namespace siege::battle {
class ISoldierPathFinding;
class BaseSoldierPathFinding;
}  // namespace siege::battle

namespace siege::battle_heroes {

// Throws the soldiers a skill killed in one frame apart from their common
// centre, at the end of that frame; a soldier killed alone is not pushed.
// The thrown bodies slide out while their death plays.
class SkillHitFlyEffect : public engine::Component {
 public:
  // The push of each body: a force of 80 for a tenth of a second on a body
  // of mass 1.
  static constexpr float kForce = 80;
  static constexpr float kPushSeconds = 0.1f;
  // The slide dies out at this rate per second.
  static constexpr float kDrag = 3;

  struct Flight {
    engine::Handle<battle::BaseSoldierPathFinding> soldier;
    engine::Vec3 velocity{};
  };

  // The effect of the current engine, made on first use.
  static SkillHitFlyEffect& Instance();

  bool canFly = false;
  // From the block store: the effect is made at its first strike, mid-battle.
  std::vector<engine::Handle<battle::BaseSoldierPathFinding>,
              engine::StoreAllocator<engine::Handle<battle::BaseSoldierPathFinding>>>
      beHitFlyObjs;

  // A soldier killed by a skill hit; the first of a frame starts the throw.
  void AddBeHitFlyObj(battle::ISoldierPathFinding& obj);
  using FlightList = std::vector<Flight, engine::StoreAllocator<Flight>>;
  const FlightList& Flights() const { return flights_; }

  void Awake() override;
  void Update() override;

 private:
  engine::Routine Throw();
  FlightList flights_;
};

}  // namespace siege::battle_heroes
