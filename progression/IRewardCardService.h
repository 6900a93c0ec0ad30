#pragma once

#include <functional>
#include <memory>
#include <string>

namespace siege::progression {

// Result of a reward-card purchase, as the economy reports it.
enum class BuyResult { Waiting = 0, Fail = 1, Success = 2 };

// Reward cards the progression screens buy with a rewarded ad (by card title).
struct RewardCards {
  static constexpr const char* 英雄突破 = "英雄突破";
  static constexpr const char* 解锁英雄槽位 = "解锁英雄槽位";
  static constexpr const char* 建筑突破 = "建筑突破";
  static constexpr const char* 士兵突破 = "士兵突破";
};

// One running purchase: polled once a frame until it leaves Waiting; then it
// keeps answering its result. Dropping it does not stop the purchase.
class IRewardCardPurchase {
 public:
  virtual ~IRewardCardPurchase() = default;
  virtual BuyResult Poll() = 0;
};

// The economy's reward-card service (a rewarded ad on the card's cooldown),
// seen from below the economy. The economy registers the real one at start-up.
class IRewardCardService {
 public:
  virtual ~IRewardCardService() = default;
  // card: the card's field name (or its title). onDecided(success), when
  // given, runs once when the purchase is decided, even if the handle and the
  // view that asked are gone by then: grant through it what was watched for.
  virtual std::unique_ptr<IRewardCardPurchase> BuyCard(const std::string& card,
                                                       std::function<void(bool)> onDecided = {}) = 0;

  // The registered service, or a FailingRewardCardService when none is.
  static IRewardCardService& Current();
  // Not owned; nullptr goes back to the failing stand-in.
  static void SetCurrent(IRewardCardService* service);
};

// Stand-in until the economy registers its service: every purchase fails at once.
class FailingRewardCardService : public IRewardCardService {
 public:
  std::unique_ptr<IRewardCardPurchase> BuyCard(const std::string& card,
                                               std::function<void(bool)> onDecided) override;
};

// Registers a service for its lifetime (tests).
class ScopedRewardCardService {
 public:
  explicit ScopedRewardCardService(IRewardCardService& service);
  ~ScopedRewardCardService();
  ScopedRewardCardService(const ScopedRewardCardService&) = delete;
  ScopedRewardCardService& operator=(const ScopedRewardCardService&) = delete;

 private:
  IRewardCardService* previous_;
};

}  // namespace siege::progression
