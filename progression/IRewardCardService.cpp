/*
 * Holds one process-wide service pointer and substitutes a failing service while it is null, so
 * Current can return a reference without callers testing for null.
 */
#include "progression/IRewardCardService.h"

namespace siege::progression {

namespace {

IRewardCardService* g_service = nullptr;

class FailedPurchase : public IRewardCardPurchase {
 public:
  BuyResult Poll() override { return BuyResult::Fail; }
};

}  // namespace

IRewardCardService& IRewardCardService::Current() {
  static FailingRewardCardService failing;
  return g_service != nullptr ? *g_service : failing;
}

void IRewardCardService::SetCurrent(IRewardCardService* service) { g_service = service; }

std::unique_ptr<IRewardCardPurchase> FailingRewardCardService::BuyCard(const std::string&,
                                                                      std::function<void(bool)> onDecided) {
  // Runs before the handle exists for the caller, so onDecided must not depend on it.
  if (onDecided) onDecided(false);
  return std::make_unique<FailedPurchase>();
}

ScopedRewardCardService::ScopedRewardCardService(IRewardCardService& service) : previous_(g_service) {
  g_service = &service;
}

// Nested scopes must end in reverse order.
ScopedRewardCardService::~ScopedRewardCardService() { g_service = previous_; }

}  // namespace siege::progression
