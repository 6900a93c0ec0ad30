/*
 * Stands in for the card shop so a test can decide when and how a purchase ends. BuyCard records
 * the title, callback and result cell, and Settle then finishes the most recent purchase by
 * changing what Poll returns and running the callback.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "progression/IRewardCardService.h"

namespace siege::progression::testing {

// A reward-card service whose purchases wait until the test settles them.
class FakeRewardCards : public IRewardCardService {
 public:
  struct Purchase : IRewardCardPurchase {
    // Shared with the results list, so Settle can still change the outcome after the caller owns
    // the purchase.
    std::shared_ptr<BuyResult> result = std::make_shared<BuyResult>(BuyResult::Waiting);
    BuyResult Poll() override { return *result; }
  };

  std::unique_ptr<IRewardCardPurchase> BuyCard(const std::string& cardTitle,
                                               std::function<void(bool)> onDecided) override {
    titles.push_back(cardTitle);
    decided.push_back(std::move(onDecided));
    auto purchase = std::make_unique<Purchase>();
    results.push_back(purchase->result);
    return purchase;
  }
  // Needs an earlier BuyCard, because back() on an empty vector is undefined.
  void Settle(BuyResult result) {
    *results.back() = result;
    if (auto done = std::move(decided.back())) done(result == BuyResult::Success);
  }

  std::vector<std::string> titles;
  std::vector<std::shared_ptr<BuyResult>> results;
  std::vector<std::function<void(bool)>> decided;
};

}  // namespace siege::progression::testing
