#pragma once

#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "progression/Hero/HeroPropertyData.h"

namespace siege::engine {
class BezierPath;
}

namespace siege::battle {

class BuildBaseMgr;

// One dispatch on its way: every unit of it shares these values.
struct DispatchInfo {
  std::string teamId;
  BuildBaseMgr* start = nullptr;
  BuildBaseMgr* target = nullptr;
  std::vector<const engine::BezierPath*> lanes;
  BuildBelong side = BuildBelong::None;
  OperationType op = OperationType::Move;
  int num = 0;      // soldiers taken out of the start building
  float power = 0;  // strength of each soldier
};

// Where the route search releases units. The marching units plug in here;
// the route search owns only the timing of the waves.
class IDispatchSink {
 public:
  virtual ~IDispatchSink() = default;
  // The start building's garrisoned hero walks first; it has already left
  // the building's garrison when this is called.
  virtual void OnReleaseHero(const DispatchInfo& info, const progression::Hero::HeroPropertyData& hero) = 0;
  // Soldier index of its wave walks at xOffset beside the lane.
  virtual void OnReleaseSoldier(const DispatchInfo& info, int index, float xOffset) = 0;
};

}  // namespace siege::battle
