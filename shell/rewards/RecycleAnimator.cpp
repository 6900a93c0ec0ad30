/*
 * Throws reward icons from a start point to the counters when a reward popup closes. Counters
 * announce themselves over the event bus, and the animator remembers where each target is. The
 * close event starts FlyAll, which starts one Throw per reward, a frame apart; Throw turns the
 * amount into a number of icons and creates them at short random intervals. Each icon then moves,
 * shrinks and destroys itself. Positions stay in canvas pixels until Throw converts them to this
 * object's anchored space.
 */
#include "shell/rewards/RecycleAnimator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/EventName.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/ReferenceCanvas.h"
#include "engine/Services.h"

namespace siege::shell {

namespace {

using economy::BonusResult;
using economy::BonusType;
using engine::Vec2;

engine::Random& CurrentRandom() {
  // The generator in Services comes first, so the draws follow whichever one is installed. The
  // static one is shared by all calls made without it.
  if (engine::Random* random = engine::Services::Current().random) return *random;
  static engine::Random fallback;
  return fallback;
}

// t is not clamped: OutBack passes 1 before settling, which carries an icon a little beyond the
// end point and back.
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// One thrown icon: pops out to its scatter point, then flies to the end point
// while shrinking, and goes at the end of its life. Driven by game time.
class FlyingIcon : public engine::Component {
 public:
  Vec2 start, scatter, end;  // the animator's anchored space
  float popup = 0.3f, move = 1, shrink = 1, life = 1;

  void Update() override {
    t_ += GetEngine().Time().DeltaTime();
    auto* rt = GetComponent<engine::RectTransform>();
    // The ratio is taken only while t_ is below popup, so a popup of 0 goes straight to the flight
    // without dividing by zero.
    if (t_ < popup) {
      const float e = engine::EaseValue(engine::Ease::OutCubic, t_ / popup);
      rt->anchoredPosition = Lerp(start, scatter, e);
      rt->localScale = {e, e};
    } else {
      // With popup 0.3, move 0.8 and shrink 1, at 0.7 seconds u is 0.4: half the move time has
      // passed and the scale is 0.6. The caps at 1 hold the icon at the end point, and at scale 0,
      // until its life runs out.
      const float u = t_ - popup;
      rt->anchoredPosition =
          Lerp(scatter, end, engine::EaseValue(engine::Ease::OutBack, std::min(1.0f, u / move)));
      const float s = 1 - std::min(1.0f, u / shrink);
      rt->localScale = {s, s};
    }
    if (t_ >= life) GetEngine().Destroy(GetGameObject());
  }

 private:
  float t_ = 0;
};

}  // namespace

void RecycleAnimatorTarget::Start() {
  engine::EventBus::Current().Raise<RecycleAnimatorTarget*>(
      core::EventName::event_RegisterRecycleAnimatorTarget, this);
}

// Maps an amount to a number of icons that grows far more slowly. Up to 4 it is the amount itself,
// with negatives giving 0; 5 gives 5 * log10(10) = 5, 99 and 100 give 10, 999 gives 14, and 1000
// or more gives 25.
int RecycleAnimator::Stairs(int64_t count) {
  if (count <= 4) return static_cast<int>(std::max<int64_t>(count, 0));
  if (count < 100) return static_cast<int>(5 * std::log10(static_cast<double>(count + 5)));
  if (count < 1000) return static_cast<int>(10 * std::log10(static_cast<double>(count)) / 2);
  return 25;
}

// Icons already being destroyed are left out, though they may still be among the children.
int RecycleAnimator::FlyingCount() const {
  int n = 0;
  for (int i = 0; i < GetGameObject()->ChildCount(); ++i)
    if (engine::GameObject* c = GetGameObject()->GetChild(i); c->Name() == ItemName && !c->IsDestroying())
      ++n;
  return n;
}

void RecycleAnimator::Awake() {
  // Listening from Awake, not Start: counters built alongside it start in the same frame.
  engine::EventBus& bus = engine::EventBus::Current();
  engine::Handle<RecycleAnimator> self(this);
  closeSub_ = bus.AddListener<std::vector<BonusResult>>(core::EventName::event_rewardPopupClose,
                                                        [self](const std::vector<BonusResult>& rewards) {
                                                          if (RecycleAnimator* a = self.Get())
                                                            a->OnRewardPopupClose(rewards);
                                                        });
  targetSub_ = bus.AddListener<RecycleAnimatorTarget*>(
      core::EventName::event_RegisterRecycleAnimatorTarget, [self](RecycleAnimatorTarget* target) {
        RecycleAnimator* a = self.Get();
        if (!a || !target) return;
        auto* rt = target->GetComponent<engine::RectTransform>();
        // Only the counter's RectTransform is kept, in a Handle that FlyAll tests before use. A
        // counter registered later replaces an earlier one with the same target.
        switch (target->target) {
          case RecycleAnimatorTarget::Target::CurrencyGold:
            a->m_GoldPosition = rt;
            break;
          case RecycleAnimatorTarget::Target::CurrencyDiamon:
            a->m_DiamondPosition = rt;
            break;
          case RecycleAnimatorTarget::Target::MenuHero:
            a->m_FragmentPosition = rt;
            break;
        }
      });
}

void RecycleAnimator::OnDestroy() {
  engine::EventBus& bus = engine::EventBus::Current();
  // Ends both subscriptions made in Awake, so the bus does not keep listeners for a destroyed
  // animator.
  bus.RemoveListener(closeSub_);
  bus.RemoveListener(targetSub_);
}

void RecycleAnimator::OnRewardPopupClose(const std::vector<BonusResult>& rewards) {
  if (IsActiveAndEnabled()) StartRoutine(FlyAll(rewards));
}

// Takes the rewards by value: the routine runs on over several frames, when the list passed with
// the event may be gone. Throw copies its reward for the same reason.
engine::Routine RecycleAnimator::FlyAll(std::vector<BonusResult> rewards) {
  for (size_t i = 0; i < rewards.size(); ++i) {
    const BonusResult& reward = rewards[i];
    const engine::Handle<engine::RectTransform>& to =
        reward.GetBonusType() == BonusType::HeroFragment ? m_FragmentPosition
        : reward.GetBonusType() == BonusType::Diamond    ? m_DiamondPosition
                                                         : m_GoldPosition;
    // A counter not on screen: the icons fly back into the start point.
    Vec2 end = to ? to->CanvasBounds().Center() : m_startPosition;
    StartRoutine(Throw(reward, end));
    if (i + 1 < rewards.size()) co_await engine::NextFrame();
  }
}

engine::Routine RecycleAnimator::Throw(BonusResult reward, Vec2 end) {
  int64_t count = 0;
  std::optional<std::string> sprite;
  economy::PlayerAssetsManager& assets = economy::PlayerAssetsManager::Instance();
  switch (reward.GetBonusType()) {
    case BonusType::Gold:
      count = reward.GetGold();
      sprite = assets.GetIcon(economy::Currency::Gold);
      break;
    case BonusType::Diamond:
      count = reward.GetDiamond();
      sprite = assets.GetIcon(economy::Currency::Diamond);
      break;
    case BonusType::HeroFragment:
      if (!reward.GetHeroFragments().empty()) {
        const economy::HeroFragment& f = reward.GetSingleHeroFragment();
        count = f.Count;
        sprite = assets.GetHeroIcon(f.HeroId, economy::HeroIconType::Fragment);
      }
      break;
    default:
      break;
  }
  // A type not handled above, or an empty fragment list, leaves count at 0, so no icon is made.
  const int icons = Stairs(count);
  engine::Random& random = CurrentRandom();
  // Canvas pixels (y down) to this full-screen object's anchored space (y up from its bottom-left).
  const engine::RectF bounds = GetComponent<engine::RectTransform>()->CanvasBounds();
  // With bounds at 0, 0 and a height of 1920, the canvas point (540, 500) becomes (540, 1420).
  auto local = [&](Vec2 p) { return Vec2{p.x - bounds.x, bounds.h - (p.y - bounds.y)}; };
  const Vec2 start = local(m_startPosition), target = local(end);
  for (int i = 0; i < icons; ++i) {
    engine::GameObject* item = GetEngine().CreateObject(ItemName, GetGameObject());
    auto* rt = item->AddComponent<engine::RectTransform>();
    rt->Place({0, 0}, start, iconSize);
    // Starts at scale 0 so the icon is not seen at full size before its first Update.
    rt->localScale = {0, 0};
    auto* image = item->AddComponent<engine::Image>();
    image->sprite = sprite.value_or("");
    image->raycastTarget = false;
    // A point inside the unit circle, drawn by rejection so the scatter is even.
    Vec2 offset{};
    // For example (0.9, 0.9) has a squared length of 1.62 and is drawn again, while (0.6, 0.6)
    // with 0.72 is kept.
    do {
      offset = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    } while (offset.x * offset.x + offset.y * offset.y > 1);
    auto* fly = item->AddComponent<FlyingIcon>();
    fly->start = start;
    fly->scatter = start + offset * m_radius;
    fly->end = target;
    const Vec2 d = target - start;
    // Flight time grows with distance up to m_MaxDuration. A target half the reference height away
    // makes k half of that, and move then falls between 0.3 and 0.5 of it, so icons of one throw
    // arrive spread out.
    const float k =
        m_MaxDuration * std::min(1.0f, std::sqrt(d.x * d.x + d.y * d.y) / engine::ReferenceCanvas::kHeight);
    fly->popup = m_PopupDuration;
    // The floor keeps FlyingIcon from dividing by zero when start and target coincide and k is 0,
    // as when the counter is not on screen.
    fly->move = std::max(0.01f, random.Range(0.6f * k, k));
    fly->shrink = std::max(0.01f, k);
    // Life counts from the icon's creation, so the pop-out is added. Taking the larger of the hold
    // time and k lets a flight of k seconds finish first.
    fly->life = m_PopupDuration + std::max(m_HoldDuration, k);
    // The gaps turn the icons into a stream: 25 of them take between 0.25 and 1 second to leave.
    co_await engine::WaitGameSeconds(random.Range(0.01f, 0.04f));
  }
}

}  // namespace siege::shell
