#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/PersistCdTimer.h"
#include "core/PrefBool.h"
#include "progression/IRewardCardService.h"

namespace siege::progression {

// States of the four campaign line-up slots. Slot 0 is always open; slots 1-3
// open for good once the main level passes their unlock level, and the next
// closed slot can be opened for two hours by a rewarded ad.
class HeroSlotManager {
 public:
  enum class SlotState {
    Unlocked = 0,
    LockByAd = 1,
    UnlockWhenReachLevel = 2,
    Hidden = 3,
    UnlockWhenReachLevelAndLockByAd = 4
  };

  static constexpr int UnlockCd = 7200;
  static constexpr const char* TimerKeyPrefix = "HeroSlotManager_";
  // Stored as "广告武将位解锁_" + slot index, 1 while an ad unlock runs.
  static const core::PrefBool 广告武将位解锁;

  static HeroSlotManager& Instance();

  static SlotState GetSlotStateNew(int index);

  // False (cd 0) when the slot is open by level or has no running ad unlock.
  bool TryGetSlotUnlockRemaining(int index, int& cd);
  void UnlockAdSlot(int index);
  // The first of slots 1-3 without an ad flag; nothing when all three have one.
  void UnlockAdSlot();
  core::PersistCdTimer& GetOrNewTimer(int index, int seconds);

  // Asks the reward-card service for the card 解锁英雄槽位 to open a slot whose
  // state is UnlockWhenReachLevelAndLockByAd. False (and no request) for any
  // other slot or while a request runs. done(true) after a watched ad, once the
  // slot is open; done(false) otherwise. Driven by Update.
  bool TryAdUnlock(int index, std::function<void(bool)> done = {});
  bool IsAdUnlockRunning() const { return purchase_ != nullptr; }

  // Once a frame: finishes a running ad request, then clears ad unlocks whose
  // two hours are over and raises OnSlotLocked once when any was cleared.
  void Update();

  // OnSlotLocked: raised when at least one ad unlock ran out.
  static int AddSlotLockedListener(std::function<void()> listener);
  static void RemoveSlotLockedListener(int id);

  // Drops the manager (timers, running request) and every OnSlotLocked listener.
  static void ResetForTests();

 private:
  std::map<int, std::unique_ptr<core::PersistCdTimer>> _timerPool;
  std::unique_ptr<IRewardCardPurchase> purchase_;
  int purchaseSlot_ = -1;
  std::function<void(bool)> purchaseDone_;
};

}  // namespace siege::progression
