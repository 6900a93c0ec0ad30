/*
 * Starts a card purchase by name and hands back an object the caller polls for the outcome. A
 * known card runs as a routine on a host; an unknown name yields a purchase that has already
 * failed.
 */
#include "economy/RewardCardService.h"

#include <utility>

#include "economy/ShopManager.h"
#include "engine/Log.h"
#include "engine/RoutineHost.h"

namespace siege::economy {

namespace {

class RunningPurchase : public progression::IRewardCardPurchase {
 public:
  explicit RunningPurchase(engine::ValueRoutine<BuyResult> routine) : routine_(std::move(routine)) {}

  BuyResult Poll() override {
    // The value is read before IsDone, so a routine that finished with a decision reports it and
    // not Fail.
    const auto& value = routine_.Value();
    if (value && *value != BuyResult::Waiting) return *value;
    // Ended without a decision: its host went away.
    return routine_.IsDone() ? BuyResult::Fail : BuyResult::Waiting;
  }

 private:
  engine::ValueRoutine<BuyResult> routine_;
};

class RefusedPurchase : public progression::IRewardCardPurchase {
 public:
  BuyResult Poll() override { return BuyResult::Fail; }
};

}  // namespace

std::unique_ptr<progression::IRewardCardPurchase> RewardCardService::BuyCard(
    const std::string& name, std::function<void(bool)> onDecided) {
  const Card* card = Cards::Find(name);
  if (card == nullptr) {
    engine::Log::Error("没有这个奖励卡: " + name);
    // Runs before BuyCard returns, so the callback must not rely on the caller holding the
    // purchase yet.
    if (onDecided) onDecided(false);
    return std::make_unique<RefusedPurchase>();
  }
  engine::RoutineOwner& host = host_ != nullptr ? *host_ : engine::RoutineHost::Global();
  engine::ValueRoutine<BuyResult> routine = ShopManager::BuyCard(*card, std::move(onDecided));
  // Started before the move below, which gives the routine to the purchase.
  host.StartRoutine(routine);
  return std::make_unique<RunningPurchase>(std::move(routine));
}

void RewardCardService::Install() {
  // Static because SetCurrent receives its address, which must outlive this call.
  static RewardCardService service;
  ShopManager::InstallCardLookup();
  progression::IRewardCardService::SetCurrent(&service);
}

}  // namespace siege::economy
