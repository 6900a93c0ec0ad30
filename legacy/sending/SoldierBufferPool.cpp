/*
 * Tracks two amounts: the reserve that releases spend, and the total grown so far, which releases
 * leave alone. Update raises both by the same step while the reserve is below its cap, and also
 * ends the wait between releases. CanSendSoldier tests the wait and both amounts, then spends one.
 * On computer sides, growth also brings waiting soldiers into view.
 */
#include "legacy/sending/SoldierBufferPool.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace siege::legacy {

void SoldierBufferPool::Init(float soldierCount, float soldierAddSpeed, float soldierCache, float invasionSpeedTime) {
  soldierCount_ = soldierCount;
  soldierAddSpeed_ = soldierAddSpeed;
  soldierCache_ = soldierCache;
  invasionSpeedTime_ = invasionSpeedTime;
  isPlaying_ = isSoldierRise_ = true;
  invasionWaiting_ = false;
  showSoldierIndex_ = 0;
  showIndex_ = 0;
}

void SoldierBufferPool::Update() {
  if (!isPlaying_) return;
  const float dt = static_cast<float>(GetEngine().Time().DeltaTime());
  if ((isSoldierRise_ || soldierCount_ < 1) && soldierCount_ < soldierCache_) {
    soldierCount_ += dt * soldierAddSpeed_;
    showSoldierIndex_ += dt * soldierAddSpeed_;
    ShowGrown();
  }
  if (invasionWaiting_) {
    invasionWaitTime_ += dt;
    if (invasionWaitTime_ >= invasionSpeedTime_) {
      invasionWaitTime_ = 0;
      invasionWaiting_ = false;
    }
  }
}

void SoldierBufferPool::ShowGrown() {
  const int grown = static_cast<int>(showSoldierIndex_);
  if (countryType == CountryType::Human) {
    // The player's soldiers stand at the base from the start; a grown one is ready.
    if (grown > showIndex_) showIndex_ = grown;
    return;
  }
  if (showSoldierIndex_ >= static_cast<float>(PoolSize()) || grown <= showIndex_) return;
  showIndex_ = grown;
  // The grown total is one ahead of the index: at 3.2 grown, the cast gives 3 and pool soldier 2
  // appears at stand point 2, if there are that many points.
  Soldier* s = PoolSoldier(showIndex_ - 1);
  if (!s || s->GetGameObject()->ActiveSelf()) return;
  s->GetGameObject()->SetActive(true);
  if (!TransformSoldierPoint.empty())
    s->SetPosition(TransformSoldierPoint[static_cast<std::size_t>(showIndex_ - 1) % TransformSoldierPoint.size()]);
}

bool SoldierBufferPool::CanSendSoldier() {
  if (invasionWaiting_) return false;
  if (showSoldierIndex_ + 1 < static_cast<float>(sentSoldierCount_)) return false;
  // Any positive fraction is enough: 0.2 grants a release and leaves -0.8, which at 4 per second
  // takes 0.2 seconds to grow back to zero.
  if (soldierCount_ <= 0) return false;
  invasionWaitTime_ = 0;
  invasionWaiting_ = true;
  ++sentSoldierCount_;
  soldierCount_ -= 1;
  return true;
}

Soldier* SoldierBufferPool::PopHero() {
  while (!heros.empty()) {
    Soldier* h = heros.front().Get();
    heros.pop_front();
    // Dead handles are dropped on the way, so a queue that was not empty can still give null.
    if (h) return h;
  }
  return nullptr;
}

Soldier* SoldierBufferPool::PoolSoldier(int index) const {
  if (index < 0 || index >= PoolSize()) return nullptr;
  return soldiersPool[static_cast<std::size_t>(index)].Get();
}

void SoldierBufferPool::SetSoldierActivationCount(int count) {
  for (int i = 0; i < count && i < PoolSize(); ++i)
    if (Soldier* s = PoolSoldier(i)) s->GetGameObject()->SetActive(true);
  showSoldierIndex_ = soldierCount_ = static_cast<float>(count);
}

}  // namespace siege::legacy
