/*
 * Draws a battle's buff offers, keeps the open one, and turns the answer into an owned buff or
 * into the start of the battle. ShowOffer draws and Open publishes; Take then records the buff
 * through OnSelectBuff, closes through OnHidePanel and raises OnBuffGet. showBuff doubles as the
 * progress marker: while it holds only the first offer, a taken buff schedules the second. Popup
 * taps go through Buy first and reach Take or ReRoll from the purchase's callback.
 */
#include "battle_heroes/buffs/ExpeditionBuffMgr.h"

#include <exception>
#include <stdexcept>

#include "battle_heroes/buffs/BuffIconItem.h"
#include "battle_heroes/buffs/BuffPoolManager.h"
#include "core/EventName.h"
#include "engine/EventBus.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "progression/IRewardCardService.h"

namespace siege::battle_heroes {

using core::EventName;

ExpeditionBuffMgr* ExpeditionBuffMgr::Instance = nullptr;
std::map<int, BuffOffer> ExpeditionBuffMgr::showBuff;

namespace {

// Copies the drawn rows, so an offer does not depend on the pointers it came from; a null draw
// becomes an empty place and keeps its position.
BuffOffer ToOffer(const std::vector<const ExpeditionBuffData*>& drawn) {
  BuffOffer offer;
  for (const ExpeditionBuffData* b : drawn)
    offer.push_back(b ? std::optional<ExpeditionBuffData>(*b) : std::nullopt);
  return offer;
}

void RaiseShowMission() { engine::EventBus::Current().Raise(EventName::OnShowMission); }

}  // namespace

void ExpeditionBuffMgr::Awake() {
  Instance = this;
  IBuffChoice::SetCurrent(this);
  showBuff.clear();
}

void ExpeditionBuffMgr::OnDestroy() {
  // An open popup is hidden directly rather than through OnHidePanel, which would raise
  // OnShowMission for a scene that is going away.
  if (open_ && hidePopup) hidePopup();
  open_ = false;
  // Another manager may have taken these two slots in its Awake; they are reset only while they
  // still point here.
  if (Instance == this) Instance = nullptr;
  if (IBuffChoice::Current() == this) IBuffChoice::SetCurrent(nullptr);
  m_CurrentBuff.clear();
  showBuff.clear();
}

// An injected generator wins over the services' one; the static fallback is shared by all calls,
// so its sequence goes on instead of restarting at each draw.
engine::Random& ExpeditionBuffMgr::Rng() const {
  if (random) return *random;
  if (auto* services = engine::Services::Current().random) return *services;
  static engine::Random fallback;
  return fallback;
}

void ExpeditionBuffMgr::ShowFirstBuffShow() {
  ShowOffer(1, [this] { return BuffPoolManager::GetFirstBuff(Rng()); });
}

void ExpeditionBuffMgr::ShowSecondBuffShow() {
  ShowOffer(2, [this] {
    // ShowOffer runs this inside its try block, so a missing first buff is logged and the battle
    // starts.
    if (m_CurrentBuff.empty()) throw std::logic_error("no first buff");
    return BuffPoolManager::GetSecondBuff(m_CurrentBuff.front(), Rng());
  });
}

void ExpeditionBuffMgr::ShowOffer(int times,
                                  const std::function<std::vector<const ExpeditionBuffData*>()>& draw) {
  BuffOffer offer;
  try {
    offer = ToOffer(draw());
  } catch (const std::exception& e) {
    // Without the buff tables the battle starts without buffs.
    engine::Log::Error(std::string("buff表读取错误：") + e.what());
    RaiseShowMission();
    return;
  }
  // Recorded before the offer opens, because OnSelectBuff counts these entries when the answer
  // comes.
  showBuff[times] = offer;
  Open(std::move(offer), times);
}

void ExpeditionBuffMgr::Open(BuffOffer offer, int times) {
  offer_ = std::move(offer);
  times_ = times;
  open_ = true;
  // The fields are set by now, so a listener that asks IsOpen or PickNumber sees this offer.
  if (IBuffChoice::onOffer) IBuffChoice::onOffer(times_, OfferedIds());
  if (showPopup) showPopup(offer_, times_);
}

void ExpeditionBuffMgr::OnSelectBuff(const ExpeditionBuffData& bf) {
  选择的buff.push_back(bf);
  bool replaced = false;
  // A second pick of an owned type replaces it in place: quality 1 followed by quality 3 of one
  // type leaves a single entry of quality 3 here, while 选择的buff keeps both.
  for (ExpeditionBuffData& owned : m_CurrentBuff) {
    if (owned.type != bf.type) continue;
    owned = bf;
    replaced = true;
    // Only one icon exists before the second pick: it is this type's.
    if (buffItem) buffItem->OnSetBuff(bf);
    break;
  }
  if (!replaced) {
    m_CurrentBuff.push_back(bf);
    if (content && buffPrefab) {
      buffItem = buffPrefab(content.Get());
      if (buffItem) buffItem->OnSetBuff(bf);
    }
  }
  // After the first offer the size is 1 and the second pick is scheduled; after the second it is 2
  // and nothing follows. A re-roll overwrites entry 2, so it does not change the count.
  if (showBuff.size() <= 1) StartRoutine(SecondPickLater());
}

engine::Routine ExpeditionBuffMgr::SecondPickLater() {
  co_await engine::WaitGameSeconds(kSecondPickDelay);
  ShowSecondBuffShow();
}

void ExpeditionBuffMgr::OnHidePanel(bool isSelectBuff) {
  const bool startsBattle = !isSelectBuff || times_ > 1;
  // Closed before the event goes out, so its handlers find no open choice.
  open_ = false;
  if (startsBattle) RaiseShowMission();
  if (hidePopup) hidePopup();
}

std::vector<int> ExpeditionBuffMgr::OfferedIds() const {
  std::vector<int> ids;
  // 0 marks an empty place, so the id at index i still belongs to answer i + 1 of Take.
  for (const auto& b : offer_) ids.push_back(b ? b->skill_uid : 0);
  return ids;
}

bool ExpeditionBuffMgr::Take(int n, std::string& error) {
  if (!open_) {
    error = "no buff choice is open";
    return false;
  }
  if (n < 1 || n > static_cast<int>(offer_.size())) {
    error = "offer " + std::to_string(n) + " is not one of 1.." + std::to_string(offer_.size());
    return false;
  }
  if (!offer_[static_cast<size_t>(n - 1)]) {
    error = "offer " + std::to_string(n) + " is empty";
    return false;
  }
  // A copy, so the event at the end still carries the right buff if a callback in between replaces
  // offer_.
  const ExpeditionBuffData info = *offer_[static_cast<size_t>(n - 1)];
  OnSelectBuff(info);
  OnHidePanel(true);
  engine::EventBus::Current().Raise<ExpeditionBuffData>(EventName::OnBuffGet, info);
  return true;
}

bool ExpeditionBuffMgr::ReRoll(std::string& error) {
  if (!open_ || times_ < 2) {
    error = "only the second pick can be re-rolled";
    return false;
  }
  BuffOffer offer;
  try {
    // Drawn into a local first: if the tables fail, the open offer and showBuff stay as they were.
    offer = ToOffer(BuffPoolManager::GetSecondRandomBuff(Rng()));
  } catch (const std::exception& e) {
    error = std::string("buff表读取错误：") + e.what();
    return false;
  }
  showBuff[2] = offer;
  Open(std::move(offer), 2);
  return true;
}

void ExpeditionBuffMgr::Close() {
  if (open_) OnHidePanel(false);
}

// True means that a purchase was started, not that the buff was taken; that waits for the
// callback.
bool ExpeditionBuffMgr::BuyOffer(int n) {
  if (!open_ || buying_ || n < 1 || n > static_cast<int>(offer_.size()) ||
      !offer_[static_cast<size_t>(n - 1)])
    return false;
  const int times = times_;
  Buy(times == 1 ? k远征Buff选择 : k远征Buff加倍, [this, n, times] {
    std::string error;
    // The pick the card was bought for must still be the open one.
    if (open_ && times_ == times && !Take(n, error)) engine::Log::Error(error);
  });
  return true;
}

bool ExpeditionBuffMgr::BuyReRoll() {
  if (!open_ || times_ < 2 || buying_) return false;
  Buy(k远征Buff更换, [this] {
    std::string error;
    if (!ReRoll(error)) engine::Log::Error(error);
  });
  return true;
}

void ExpeditionBuffMgr::Buy(const std::string& card, std::function<void()> onSuccess) {
  // Set before BuyCard, so a callback that ran inside the call would still leave it false
  // afterwards.
  buying_ = true;
  // Taken on the purchase's decision, whatever became of the panel that
  // asked; the choice belongs to this battle, so it needs the manager alive.
  engine::Handle<ExpeditionBuffMgr> self(this);
  purchase_ = progression::IRewardCardService::Current().BuyCard(
      card, [self, onSuccess = std::move(onSuccess)](bool watched) {
        ExpeditionBuffMgr* mgr = self.Get();
        if (mgr == nullptr) return;
        mgr->buying_ = false;
        // An ad not watched to the end, or a card still cooling down, leaves the offer.
        if (watched) onSuccess();
      });
}

// Lists a pick even if a later one replaced it in m_CurrentBuff; a buff of quality 2 gives its
// name followed by 2.
std::vector<std::string> ExpeditionBuffMgr::LuckyTexts() {
  std::vector<std::string> out;
  if (Instance != nullptr)
    for (const ExpeditionBuffData& b : Instance->选择的buff)
      out.push_back(b.name + std::to_string(b.quality));
  return out;
}

float ExpeditionBuffMgr::FirstValueOf(BuffType type, battle::BuildBelong side) const {
  if (side != battle::BuildBelong::Player) return 0;
  // With at most one buff per type the first match is the only one, so values are not summed.
  for (const ExpeditionBuffData& b : m_CurrentBuff)
    if (b.type == type) return b.value;
  return 0;
}

float ExpeditionBuffMgr::OnGetExtraMoveSpeed(battle::BuildBelong ty) const {
  return FirstValueOf(BuffType::士气高涨, ty);
}

float ExpeditionBuffMgr::OnGetExtraAttack(battle::BuildBelong ty) const {
  return FirstValueOf(BuffType::全副武装, ty);
}

bool ExpeditionBuffMgr::isGetWeiJingSoldier() const {
  for (const ExpeditionBuffData& b : m_CurrentBuff)
    if (b.type == BuffType::维京勇士) return true;
  return false;
}

}  // namespace siege::battle_heroes
