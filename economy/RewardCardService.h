#pragma once

#include <functional>
#include <memory>
#include <string>

#include "progression/IRewardCardService.h"

namespace siege::engine {
class RoutineOwner;
}

namespace siege::economy {

// The reward cards behind the seam the screens below the economy buy through.
// Each purchase runs on a routine host that outlives the views (the engine's
// own by default), so closing the view that asked stops nothing.
class RewardCardService : public progression::IRewardCardService {
 public:
  // host: where purchases run; nullptr for the current engine's host.
  explicit RewardCardService(engine::RoutineOwner* host = nullptr) : host_(host) {}

  // A card named by no card fails at once (and logs it).
  std::unique_ptr<progression::IRewardCardPurchase> BuyCard(const std::string& card,
                                                            std::function<void(bool)> onDecided) override;

  // Registers the process's service (start-up; further calls do nothing).
  static void Install();

 private:
  engine::RoutineOwner* host_;
};

}  // namespace siege::economy
