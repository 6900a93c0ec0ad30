#pragma once

#include <cstdint>
#include <vector>

#include "economy/BonusResult.h"
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"

namespace siege::engine {
class RectTransform;
}

namespace siege::shell {

// A counter or tab the reward icons fly to; it announces itself when it starts.
class RecycleAnimatorTarget : public engine::Component {
 public:
  enum class Target { CurrencyGold = 0, CurrencyDiamon = 1, MenuHero = 2 };
  Target target = Target::CurrencyGold;

  void Start() override;
};

// The home scene's fly-in: once a reward popup has hidden, small icons of
// each reward pop out around the start point and fly to the gold counter,
// the diamond counter or the hero tab. Rewards start one a frame, in order.
class RecycleAnimator : public engine::Component {
 public:
  static constexpr const char* ItemName = "Item";

  engine::Vec2 m_startPosition{540, 960};  // reference pixels, y down
  float m_radius = 150;
  float m_PopupDuration = 0.35f, m_HoldDuration = 0.9f, m_MaxDuration = 1.1f;
  engine::Vec2 iconSize{96, 96};
  engine::Handle<engine::RectTransform> m_GoldPosition, m_DiamondPosition, m_FragmentPosition;

  // How many icons a reward of that amount throws: the amount itself up to 4,
  // then a slowly growing number, 25 from 1000 on.
  static int Stairs(int64_t count);
  // Icons flying now.
  int FlyingCount() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRewardPopupClose(const std::vector<economy::BonusResult>& rewards);
  engine::Routine FlyAll(std::vector<economy::BonusResult> rewards);
  engine::Routine Throw(economy::BonusResult reward, engine::Vec2 end);
  engine::Subscription closeSub_, targetSub_;
};

}  // namespace siege::shell
