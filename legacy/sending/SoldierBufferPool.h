#pragma once

#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec3.h"
#include "legacy/soldiers/Soldier.h"

namespace siege::legacy {

// A side's reserve at its base: it grows while playing, holds up to a cap,
// spaces releases, and never runs more than one release ahead of the soldiers
// grown so far. The pool is the side's soldiers in release order, as handles:
// one that is gone is skipped, and an empty pool sends nothing.
class SoldierBufferPool : public engine::Component {
 public:
  CountryType countryType = CountryType::Human;
  std::vector<engine::Handle<Soldier>> soldiersPool;
  std::vector<engine::Vec3> TransformSoldierPoint;  // stand points of grown computer soldiers
  std::deque<engine::Handle<Soldier>> heros;

  void Init(float soldierCount, float soldierAddSpeed, float soldierCache, float invasionSpeedTime);
  void Update() override;

  float SoldierCount() const { return soldierCount_; }
  float SoldierCountUi() const { return soldierCache_ > 0 ? soldierCount_ / soldierCache_ : 0; }
  // Grants one release (and takes it from the reserve), or refuses.
  bool CanSendSoldier();
  bool CanSendHero() const { return !heros.empty(); }
  Soldier* PopHero();
  int PoolSize() const { return static_cast<int>(soldiersPool.size()); }
  // Pool soldier index, or null when out of range or gone.
  Soldier* PoolSoldier(int index) const;
  // The first count soldiers stand ready: the reserve holds count.
  void SetSoldierActivationCount(int count);
  void SetSoldierActivationSpeed(float speed) { soldierAddSpeed_ = speed; }
  bool IsPlaying() const { return isPlaying_; }

 private:
  void ShowGrown();

  int sentSoldierCount_ = 0;
  float soldierCount_ = 0;
  float soldierAddSpeed_ = 4;
  float soldierCache_ = 30;
  float invasionSpeedTime_ = 0.06f;
  bool isPlaying_ = false;
  bool isSoldierRise_ = false;
  bool invasionWaiting_ = false;
  float invasionWaitTime_ = 0;
  float showSoldierIndex_ = 0;
  int showIndex_ = 0;
};

}  // namespace siege::legacy
