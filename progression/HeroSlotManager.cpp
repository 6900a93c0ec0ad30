/*
 * Decides whether a line-up slot is open, either for good by game level or for a time through a
 * stored ad flag and its timer. TryAdUnlock starts a card purchase, and Update must be called
 * regularly to collect its result, set the flag and later clear it when the timer ends. Listeners
 * are called after slots have lost their flag.
 */
#include "progression/HeroSlotManager.h"

#include <string>
#include <vector>

#include "core/ValueControl.h"

namespace siege::progression {

namespace {

using core::ValueControl;

std::unique_ptr<HeroSlotManager>& Holder() {
  static std::unique_ptr<HeroSlotManager> instance;
  return instance;
}

std::map<int, std::function<void()>>& Listeners() {
  static std::map<int, std::function<void()>> listeners;
  return listeners;
}
// Not reset with the listeners, so an old id can never remove a newer listener.
int g_nextListener = 1;

constexpr int kSlotCount = static_cast<int>(ValueControl::HeroSlotUnlocks.size());

bool HasAdFlag(int index) {
  // One reader per slot, keyed once: a battle asks on every arrival.
  static const auto slots = [] {
    const core::PrefBool& flag = HeroSlotManager::广告武将位解锁;
    std::vector<core::PrefBool> each;
    // The key built here must match the one that Set writes for the same slot number, or the flag
    // would never be seen.
    for (int i = 0; i < kSlotCount; ++i) each.emplace_back(flag.key + "_" + std::to_string(i), flag.defaultValue);
    return each;
  }();
  if (index >= 0 && index < kSlotCount) return slots[static_cast<std::size_t>(index)].Get();
  return HeroSlotManager::广告武将位解锁.Get(std::to_string(index));
}

bool OpenByLevel(int index) {
  // The comparison is strict: a slot with unlock level 5 opens at game level 6.
  return index >= 0 && index < kSlotCount && ValueControl::HeroSlotUnlocks[index] < ValueControl::GameLevel();
}

}  // namespace

const core::PrefBool HeroSlotManager::广告武将位解锁("广告武将位解锁", false);

HeroSlotManager& HeroSlotManager::Instance() {
  auto& instance = Holder();
  if (!instance) instance = std::make_unique<HeroSlotManager>();
  return *instance;
}

HeroSlotManager::SlotState HeroSlotManager::GetSlotStateNew(int index) {
  if (HasAdFlag(index)) return SlotState::Unlocked;
  if (index >= kSlotCount || index < 0) return SlotState::Hidden;
  if (OpenByLevel(index)) return SlotState::Unlocked;
  // Only the slot right after one opened by level can be had by ad. If slot 1 is open by level and
  // slot 2 is not, slot 2 offers the ad and slot 3 stays locked, even while slot 2 is open by ad.
  if (OpenByLevel(index - 1)) return SlotState::UnlockWhenReachLevelAndLockByAd;
  return SlotState::UnlockWhenReachLevel;
}

bool HeroSlotManager::TryGetSlotUnlockRemaining(int index, int& cd) {
  cd = 0;
  // A slot that its level has opened shows no countdown, even if its ad flag is still set.
  if (OpenByLevel(index) || !HasAdFlag(index)) return false;
  cd = static_cast<int>(GetOrNewTimer(index, UnlockCd).GetRemaining());
  return true;
}

void HeroSlotManager::UnlockAdSlot(int index) {
  广告武将位解锁.Set(std::to_string(index), true);
  // Flag and timer go together, since Update clears the flag of a slot whose timer is not running.
  GetOrNewTimer(index, UnlockCd).MarkStart();
}

void HeroSlotManager::UnlockAdSlot() {
  for (int i = 1; i < kSlotCount; ++i) {
    if (!HasAdFlag(i)) {
      UnlockAdSlot(i);
      return;
    }
  }
}

core::PersistCdTimer& HeroSlotManager::GetOrNewTimer(int index, int seconds) {
  auto& timer = _timerPool[index];
  if (!timer) timer = std::make_unique<core::PersistCdTimer>(TimerKeyPrefix + std::to_string(index));
  timer->SetCd(seconds);
  return *timer;
}

bool HeroSlotManager::TryAdUnlock(int index, std::function<void(bool)> done) {
  // One purchase runs at a time. When this returns false, done is dropped without being called.
  if (purchase_ || GetSlotStateNew(index) != SlotState::UnlockWhenReachLevelAndLockByAd) return false;
  purchase_ = IRewardCardService::Current().BuyCard(RewardCards::解锁英雄槽位);
  purchaseSlot_ = index;
  purchaseDone_ = std::move(done);
  return true;
}

void HeroSlotManager::Update() {
  if (purchase_) {
    const BuyResult result = purchase_->Poll();
    if (result != BuyResult::Waiting) {
      purchase_.reset();
      if (result == BuyResult::Success) UnlockAdSlot(purchaseSlot_);
      // The purchase and its callback are cleared before the call, so done may start another
      // TryAdUnlock.
      auto done = std::move(purchaseDone_);
      purchaseDone_ = nullptr;
      if (done) done(result == BuyResult::Success);
    }
  }
  bool cleared = false;
  // Slot 0 is left out, so its flag is never cleared here. Listeners run once after the loop, even
  // when several slots lock together.
  for (int i = 1; i < kSlotCount; ++i) {
    if (HasAdFlag(i) && !GetOrNewTimer(i, UnlockCd).UnderCd()) {
      广告武将位解锁.Set(std::to_string(i), false);
      cleared = true;
    }
  }
  if (cleared) {
    // Copy: a listener may remove itself.
    auto listeners = Listeners();
    for (auto& [id, listener] : listeners) listener();
  }
}

int HeroSlotManager::AddSlotLockedListener(std::function<void()> listener) {
  const int id = g_nextListener++;
  Listeners()[id] = std::move(listener);
  return id;
}

void HeroSlotManager::RemoveSlotLockedListener(int id) { Listeners().erase(id); }

void HeroSlotManager::ResetForTests() {
  Holder().reset();
  Listeners().clear();
}

}  // namespace siege::progression
